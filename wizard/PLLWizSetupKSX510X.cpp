// The two-amplifier chips' reference set-up page: the signal description, each amplifier's FOM, the link.
#include "wizard/PLLWizSetupKSX510X.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "controls/CXHyperLink.h"
#include "controls/ELDblEdit.h"
#include "controls/ELModelEdit.h"
#include "design/PLLContext.h"
#include "platform/gui/DialogUnits.h"
#include "wizard/DialogItems.h"

namespace {

constexpr int kReferenceId = 3672;
constexpr int kSpecifyEditId = 3538;
constexpr int kSlewEditId = 3684;
constexpr int kAmplitudeEditId = 3673;
constexpr int kAmplitudeLabelId = 3685;
constexpr int kAmplitudeHintId = 3678;
constexpr int kRiseEditId = 3683;
constexpr int kRiseLabelId = 3686;
constexpr int kRiseHintId = 3679;
constexpr int kLimitNoteId = 3688;
// The two ids must stay consecutive and in this order: the constructor numbers the radio buttons
// kDMAId + i, and DoDataExchange names the group by its first id.
constexpr int kDMAId = 3676;
constexpr int kLNAId = 3677;
constexpr int kLoopFilterId = 3687;
constexpr int kLinkId = 3675;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Only builds and places the controls. OnInitDialog attaches the edits to the rules, and
// UpdateControls fills the reference and limit texts that start blank here.
PLLWizSetupKSX510X::PLLWizSetupKSX510X(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent), design_(design), rules_(design) {
  setWindowTitle(QStringLiteral("KSX510x Custom Setup"));
  const platform::gui::DialogUnits du(font());
  // An id of 0 marks a fixed text that gets no dialog item id.
  auto label = [this](const char* text, int id, int x, int y, int w) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    if (id) SetDialogItemId(l, id);
    Place(l, x, y, w, 10);
    return l;
  };
  reference_ = label("", kReferenceId, 7, 6, 303);
  reference_->setAlignment(Qt::AlignCenter);

  auto* signal = new QGroupBox(QStringLiteral("Reference Signal"), this);
  Place(signal, 7, 20, 303, 92);
  label("Specify: ", 0, 14, 34, 60);
  specifyEdit_ = new ELModelEdit(this);
  SetDialogItemId(specifyEdit_, kSpecifyEditId);
  Place(specifyEdit_, 76, 32, 110, 12);
  label("Slew Rate = ", 0, 14, 52, 60);
  slewEdit_ = new ELDblEdit(this);
  SetDialogItemId(slewEdit_, kSlewEditId);
  Place(slewEdit_, 76, 50, 80, 12);
  amplitudeLabel_ = label(" Amplitude: ", kAmplitudeLabelId, 14, 70, 60);
  amplitudeEdit_ = new ELDblEdit(this);
  SetDialogItemId(amplitudeEdit_, kAmplitudeEditId);
  Place(amplitudeEdit_, 76, 68, 80, 12);
  amplitudeHint_ = label("Voltage peak-to-peak", kAmplitudeHintId, 162, 70, 140);
  riseLabel_ = label("Rise/Fall Time: ", kRiseLabelId, 14, 88, 60);
  riseEdit_ = new ELDblEdit(this);
  SetDialogItemId(riseEdit_, kRiseEditId);
  Place(riseEdit_, 76, 86, 80, 12);
  riseHint_ = label("", kRiseHintId, 162, 88, 140);
  limitNote_ = label("", kLimitNoteId, 14, 100, 290);

  auto* amplifiers = new QGroupBox(QStringLiteral("Reference Input Amplifier"), this);
  Place(amplifiers, 7, 116, 303, 40);
  amplifier_ = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(this);
    SetDialogItemId(radio, kDMAId + i);
    Place(radio, 14, 128 + 13 * i, 200, 10);
    // The group id i is the amplifier index, so idClicked hands ChooseAmplifier the index
    // directly.
    amplifier_->addButton(radio, i);
  }
  loopFilter_ = new QCheckBox(this);
  SetDialogItemId(loopFilter_, kLoopFilterId);
  Place(loopFilter_, 7, 160, 303, 10);
  link_ = new CXHyperLink(QString(), this);
  SetDialogItemId(link_, kLinkId);
  link_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  Place(link_, 7, 176, 303, 10);
  setMinimumSize(du.Size(317, 192));

  // CheckUpdate in the rules calls this after recomputing, so an accepted edit brings the page's
  // texts and visible fields up to date.
  rules_.onChanged = [this] { Refresh(); };
  // idClicked comes from a click and not from setChecked, so checking a button from code does not
  // run ChooseAmplifier.
  connect(amplifier_, &QButtonGroup::idClicked, this, [this](int id) { ChooseAmplifier(id); });
}

PLLWizSetupKSX510X::~PLLWizSetupKSX510X() {
  // The edit boxes are views of the rules' parameters and must go before them.
  delete specifyEdit_;
  delete slewEdit_;
  delete amplitudeEdit_;
  delete riseEdit_;
  // The callback holds this page's pointer, and rules_ is destroyed only after this body.
  rules_.onChanged = nullptr;
}


void PLLWizSetupKSX510X::OnInitDialog() {
  rules_.SlewRate().AttachView(slewEdit_);
  rules_.Specify().AttachView(specifyEdit_);
  rules_.Amplitude().AttachView(amplitudeEdit_);
  rules_.RiseTime().AttachView(riseEdit_);
  // The base call comes last, so that whatever it does finds the four edits attached.
  WizardPage::OnInitDialog();
}

void PLLWizSetupKSX510X::LoadFromDesign() {
  rules_.LoadFromDesign();
  // The page keeps its own copy because the radio group is exchanged through a plain int.
  amplifierIndex_ = rules_.AmplifierIndex();
}

// Without save the index goes to the radio buttons. With save it comes back from them, and the
// rules must take it before StoreAmplifier, which writes the rules' amplifier into the chip.
// Nothing is refused here.
bool PLLWizSetupKSX510X::DoDataExchange(bool save) {
  ExchangeRadioGroup(this, kDMAId, &amplifierIndex_, save);
  if (save) {
    rules_.ChooseAmplifier(amplifierIndex_);
    rules_.StoreAmplifier();
  }
  return true;
}

void PLLWizSetupKSX510X::UpdateControls() {
  // Bit 1 is moving forward, 2 not reconfiguring, 4 a preselected chip. The rules start afresh at
  // a slew rate of 2e9 for 3 and 7, that is, going forward in a new design; otherwise they take
  // the chip's stored signal, if there is a chip.
  const int situation = (IsMovingForward() ? 1 : 0) + (design_.IsReconfiguring() ? 0 : 2) +
                        (design_.IsChipPreselected() ? 4 : 0);
  rules_.UpdateControls(situation);
  const std::string shown = rules_.LinkText();
  link_->SetLinkText(Q(shown));
  link_->SetURL(PLLWizSetupKSX510XRules::LinkTarget(shown));
  // Back to the full row before sizing, so that each call starts from the same rectangle and not
  // from the one the previous text left.
  Place(link_, 7, 176, 303, 10);
  link_->SizeToText();
  title = rules_.TabText();
  setWindowTitle(Q(title));
  reference_->setText(Q(rules_.ReferenceText()));
  limitNote_->setText(Q(rules_.LimitNote()));
  Refresh();
}

// Makes the controls follow the chosen description: "Slew Rate" shows neither amplitude nor rise
// time, a sine shows the amplitude, and a rise/fall choice shows both.
void PLLWizSetupKSX510X::Refresh() {
  const PLLWizSetupKSX510XRules::Visibility v = rules_.FieldVisibility();
  // For the other choices the slew rate is a result, and Recompute would overwrite a typed one.
  rules_.SlewRate().SetEditable(v.slewEditable ? 1 : 0);
  for (QWidget* w : {static_cast<QWidget*>(amplitudeEdit_), static_cast<QWidget*>(amplitudeLabel_),
                     static_cast<QWidget*>(amplitudeHint_)})
    w->setVisible(v.amplitudeShown);
  for (QWidget* w : {static_cast<QWidget*>(riseEdit_), static_cast<QWidget*>(riseLabel_),
                     static_cast<QWidget*>(riseHint_)})
    w->setVisible(v.riseShown);
  amplitudeLabel_->setText(Q(rules_.AmplitudeLabel()));
  amplitudeHint_->setText(Q(rules_.AmplitudeHint()));
  amplifier_->button(0)->setText(Q(rules_.AmplifierText(PLLWizSetupKSX510XRules::kDMA)));
  amplifier_->button(1)->setText(Q(rules_.AmplifierText(PLLWizSetupKSX510XRules::kLNA)));
  // Depends on the amplifier as well as the design: DMA recommends CPP_3CR and LNA CPP_3CLR, so
  // choosing the other amplifier can enable or disable the box.
  const PLLWizSetupKSX510XRules::LoopFilterCheck check = rules_.ShowLoopFilterCheck();
  loopFilter_->setText(Q(check.text));
  loopFilter_->setEnabled(check.enabled);
}

void PLLWizSetupKSX510X::ChooseAmplifier(int index) {
  amplifierIndex_ = index;
  rules_.ChooseAmplifier(index);
  // The rules' ChooseAmplifier does not itself call onChanged, so the page refreshes here.
  Refresh();
}

int PLLWizSetupKSX510X::Validate() {
  // Disabling the box does not clear its tick, so both states are tested. The rules then store the
  // signal in the chip and change the loop filter only if asked to and if the recommended type is
  // found.
  rules_.Validate(loopFilter_->isEnabled() && loopFilter_->isChecked());
  return 1;
}
