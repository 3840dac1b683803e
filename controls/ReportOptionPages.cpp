// Layout, enabling rules and data exchange of the report option pages.
#include "controls/ReportOptionPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "controls/ELDblEdit.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/GroupBoxControls.h"
#include "platform/gui/RadioGroup.h"

namespace {

// Heights in dialog units, like all coordinates given to the Add functions; they become pixels
// through the page's font.
constexpr int kEditHeight = 12;
constexpr int kCheckHeight = 10;
constexpr int kLabelHeight = 8;

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

// ---- common

QWidget* ReportOptionPageWidget::Control(int id) const {
  // Each page has its own map, so an id need be unique within its page alone: 3116 is the carrier
  // loop bandwidth on the jitter page and a check box on the adjacent channel page.
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// Null both for an unknown id and for a control of another kind, because qobject_cast passes null
// through and rejects a wrong type.
QCheckBox* ReportOptionPageWidget::Check(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }

QLineEdit* ReportOptionPageWidget::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

// The position counts from the corner of the widget's parent. The units come from the page's font,
// so a larger font scales positions and sizes alike and the layout keeps its proportions.
void ReportOptionPageWidget::Place(QWidget* w, int x, int y, int width, int height) {
  const platform::gui::DialogUnits du(font());
  w->setGeometry(du.X(x), du.Y(y), du.X(width), du.Y(height));
}

// Sets the minimum as well as the size, because controls placed by fixed coordinates would be cut
// off in a smaller page.
void ReportOptionPageWidget::SetPageSize(int w, int h) {
  const platform::gui::DialogUnits du(font());
  setMinimumSize(du.Size(w, h));
  resize(du.Size(w, h));
}

QCheckBox* ReportOptionPageWidget::AddCheck(int id, const char* text, int x, int y, int w) {
  auto* box = new QCheckBox(QString::fromUtf8(text), this);
  Place(box, x, y, w, kCheckHeight);
  controls_[id] = box;
  return box;
}

QLineEdit* ReportOptionPageWidget::AddEdit(int id, int x, int y, int w) {
  auto* edit = new QLineEdit(this);
  Place(edit, x, y, w, kEditHeight);
  controls_[id] = edit;
  return edit;
}

// Joins the field to the model's parameter and lists it in paramEdits_, so CommitEdits() covers
// it. Fields from AddEdit() are not in that list; the page moves their text itself.
ELDblEdit* ReportOptionPageWidget::AddParamEdit(int id, ELDouble& param, int x, int y, int w) {
  auto* edit = new ELDblEdit(this);
  Place(edit, x, y, w, kEditHeight);
  controls_[id] = edit;
  param.AttachView(edit);
  paramEdits_.push_back(edit);
  return edit;
}

void ReportOptionPageWidget::AddLabel(const char* text, int x, int y, int w, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent ? parent : this);
  if (parent) {
    const platform::gui::DialogUnits du(font());
    label->setGeometry(du.X(x), du.Y(y), du.X(w), du.Y(kLabelHeight));
  } else {
    Place(label, x, y, w, kLabelHeight);
  }
}

// The frame is made a child of the page and returned, but most controls drawn inside it are its
// siblings, placed in page coordinates. Create the frame before them, since later siblings lie on
// top.
QWidget* ReportOptionPageWidget::AddFrame(const char* title, int x, int y, int w, int h) {
  auto* frame = new QGroupBox(QString::fromUtf8(title), this);
  Place(frame, x, y, w, h);
  return frame;
}

// The buttons get a row widget of their own because Qt makes radio buttons exclusive among
// siblings; two groups under one parent would clear each other. `widths` needs an entry for every
// button. With widths 90 and 140 the buttons start at 0 and 90 and the row is 230 units wide.
QWidget* ReportOptionPageWidget::AddRadios(const std::vector<std::pair<int, const char*>>& buttons,
                                           QWidget* parent, int x, int y, const std::vector<int>& widths) {
  const platform::gui::DialogUnits du(font());
  auto* row = new QWidget(parent ? parent : this);
  int left = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(buttons[i].second), row);
    radio->setGeometry(du.X(left), 0, du.X(widths[i]), du.Y(kCheckHeight));
    left += widths[i];
    // The first button marks the start of the group, and it is also the one handed to
    // ExchangeRadioGroup later.
    if (i == 0) platform::gui::StartGroup(radio);
    controls_[buttons[i].first] = radio;
  }
  row->setGeometry(du.X(x), du.Y(y), du.X(left), du.Y(kCheckHeight));
  return row;
}

// The clicked signal comes from the user and not from setChecked(), so a page that loads its
// values must call the handler itself once. The check box has to be added before this call.
void ReportOptionPageWidget::OnClick(int id, std::function<void()> handler) {
  connect(Check(id), &QCheckBox::clicked, this, std::move(handler));
}

// The id must be one this page has added, as the pointer is used without a test. Checked() has the
// same condition and needs a check box.
void ReportOptionPageWidget::Enable(int id, bool on) { Control(id)->setEnabled(on); }

bool ReportOptionPageWidget::Checked(int id) const { return Check(id)->isChecked(); }

// Commits in the order the fields were added and stops at the first that refuses. Fields before it
// have been committed by then, so false does not mean that nothing changed.
bool ReportOptionPageWidget::CommitEdits() {
  for (ELDblEdit* edit : paramEdits_)
    if (!edit->Commit()) return false;
  return true;
}

// An unknown id is ignored, so a page can pass on whatever control the model names. Selecting the
// text lets the user type over the refused value.
void ReportOptionPageWidget::FocusControl(int id) {
  QWidget* w = Control(id);
  if (!w) return;
  w->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
}

// ---- Phase Noise

PPPhaseNoiseReport::PPPhaseNoiseReport(PLLReport* report, QWidget* parent)
    : ReportOptionPageWidget(parent), model_(report) {
  AddCheck(3103, "Include Phase Noise Table in report", 7, 7, 230);
  AddLabel("Entries at:", 17, 23, 42);
  AddEdit(3104, 60, 21, 150);
  AddLabel("Hz", 214, 23, 16);
  AddLabel("Example:  10, 100, 1k, 12.5k, 100k, 1M", 60, 36, 170);
  AddCheck(3525, "Include margin relative to Mask on Phase Noise plot", 7, 51, 230);
  AddCheck(3218, "Include Reference Spur Levels in report", 7, 66, 230);
  AddCheck(3219, "Include estimate of Fractional Spurs in report", 7, 81, 230);
  AddCheck(3483, "Show Fractional-N Spurs on Phase Noise Plot", 7, 96, 230);
  AddLabel("Number of Fractional-N Spurs to estimate ( < 10 )", 17, 113, 190);
  AddEdit(3484, 210, 111, 24);
  AddCheck(3610, "Include estimate of Integer Boundary Spur in report", 7, 128, 230);
  AddCheck(3609, "Show Integer Boundary Spur on Phase Noise Plot", 7, 143, 230);
  SetPageSize(250, 160);
  OnClick(3103, [this] { OnTable(); });
  // The values are loaded first because OnTable() reads the check box to decide whether the offset
  // list is enabled.
  Exchange(false);
  OnTable();
  EnableFractionalSpurOption(model_.fractionalSpurOptionEnabled);
}

// The model keeps the flag along with the control's state, and the constructor passes the stored
// flag back through here to set up the control.
void PPPhaseNoiseReport::EnableFractionalSpurOption(int on) {
  model_.fractionalSpurOptionEnabled = on;
  Enable(3219, on != 0);
}

// A disabled list keeps its text, and Exchange() still carries it, so turning the table off and on
// again loses nothing.
void PPPhaseNoiseReport::OnTable() { Enable(3104, Checked(3103)); }

void PPPhaseNoiseReport::Exchange(bool save) {
  PhaseNoiseReportPage& m = model_;
  // One table serves both directions, so a check box added here is loaded and saved alike and the
  // two cannot drift apart.
  const std::pair<int, int*> checks[] = {{3103, &m.phaseNoiseTable},
                                         {3525, &m.marginColumn},
                                         {3218, &m.refSpurs},
                                         {3219, &m.fracSpurs},
                                         {3483, &m.fracSpursOnPlot},
                                         {3610, &m.integerBoundarySpur},
                                         {3609, &m.integerBoundaryOnPlot}};
  for (const auto& [id, value] : checks) {
    if (save)
      *value = Checked(id) ? 1 : 0;
    else
      Check(id)->setChecked(*value != 0);
  }
  if (save) {
    // The texts go over as typed, without parsing; it is Save() in KillActive() that accepts or
    // refuses them.
    m.offsetListText = Text(Edit(3104));
    m.fracSpurCountText = Text(Edit(3484));
  } else {
    Edit(3104)->setText(QString::fromStdString(m.offsetListText));
    Edit(3484)->setText(QString::fromStdString(m.fracSpurCountText));
  }
}

// Save() works on the model, so the page is copied there first. False means the page should stay:
// the focus goes to the control the model names, and the offset list gets special handling for its
// caret.
bool PPPhaseNoiseReport::KillActive() {
  Exchange(true);
  int caret = -1;
  if (model_.Save(&caret)) return true;
  if (model_.failedControl != 3104) {
    FocusControl(model_.failedControl);
    return false;
  }
  // The caret goes to the offset list's error, where the parser found one.
  QLineEdit* edit = Edit(3104);
  edit->setFocus(Qt::OtherFocusReason);
  // The caret starts as -1, which stands for no known position; the cursor is then left where it
  // was.
  if (caret >= 0) edit->setCursorPosition(caret);
  return false;
}

// ---- Phase Jitter

PPPhaseJitterReport::PPPhaseJitterReport(PLLReport* report, QWidget* parent)
    : ReportOptionPageWidget(parent), model_(report) {
  // The check box sits on the frame's top edge, so the frame's enabling leaves it alone.
  frame_ = AddFrame("", 7, 9, 266, 64);
  // The box starts at y 4, above the frame's top at 9, and is a child of the page. It must stay
  // usable when the frame's controls are off, or the user could not turn them on again.
  AddCheck(3112, "Calculate integrated Phase Jitter", 12, 4, 150);
  filterRadios_ = AddRadios({{3557, "Brick Wall Filter"}, {3558, "Single pole rolloff at each end "}},
                            nullptr, 15, 22, {90, 140});
  AddLabel("Low Freq", 15, 40, 44);
  AddParamEdit(3114, model_.Param(1), 62, 38, 70);
  AddLabel("High Freq", 15, 56, 44);
  AddParamEdit(3115, model_.Param(2), 62, 54, 70);

  AddCheck(3113, "Phase Jitter with Carrier Recovery loop and symbol filter", 7, 80, 266);
  AddFrame("Carrier Loop", 7, 93, 131, 50);
  AddLabel("Bandwidth", 13, 109, 58);
  AddParamEdit(3116, model_.Param(3), 74, 107, 58);
  AddLabel("Damping Factor", 13, 125, 58);
  AddEdit(3117, 74, 123, 58);
  AddFrame("Symbol Filter", 142, 93, 131, 50);
  AddLabel("-3dB Frequency", 148, 109, 64);
  AddParamEdit(3118, model_.Param(4), 214, 107, 53);
  AddLabel("Butterworth Order", 148, 125, 66);
  AddEdit(3119, 214, 123, 53);

  QWidget* units = AddFrame("Display Jitter in:", 7, 148, 266, 28);
  // This row is a child of its frame, so 6, 13 counts from the frame's corner at 7, 148 and lands
  // at 13, 161 on the page. The filter row above has no such parent and uses page coordinates
  // directly.
  unitRadios_ = AddRadios({{3255, "Degrees"}, {3079, "Seconds"}, {3051, "Error Vector Mag."}, {3352, "dBc"}},
                          units, 6, 13, {50, 50, 90, 40});
  SetPageSize(280, 182);

  OnClick(3112, [this] { OnJitter(); });
  OnClick(3113, [this] { OnCarrierRecovery(); });
  Exchange(false);
  OnCarrierRecovery();
  OnJitter();
}

void PPPhaseJitterReport::OnJitter() { platform::gui::EnableGroupBoxControls(frame_, Checked(3112)); }

// The four fields belong to both the carrier loop and the symbol filter frames, and one check box
// governs them all.
void PPPhaseJitterReport::OnCarrierRecovery() {
  for (int id : {3116, 3118, 3117, 3119}) Enable(id, Checked(3113));
}

void PPPhaseJitterReport::Exchange(bool save) {
  PhaseJitterReportPage& m = model_;
  // Children are listed in the order they were made, so the first one in each row is the button
  // that started the group.
  QWidget* firstFilter = filterRadios_->findChildren<QWidget*>().value(0);
  QWidget* firstUnit = unitRadios_->findChildren<QWidget*>().value(0);
  if (save) {
    m.jitter = Checked(3112);
    m.carrierRecovery = Checked(3113);
    m.dampingText = Text(Edit(3117));
    m.orderText = Text(Edit(3119));
  } else {
    Check(3112)->setChecked(m.jitter != 0);
    Check(3113)->setChecked(m.carrierRecovery != 0);
    Edit(3117)->setText(QString::fromStdString(m.dampingText));
    Edit(3119)->setText(QString::fromStdString(m.orderText));
  }
  // The same call loads or saves depending on `save`, so both radio choices stay outside the
  // branches above.
  platform::gui::ExchangeRadioGroup(firstFilter, &m.filter, save);
  platform::gui::ExchangeRadioGroup(firstUnit, &m.units, save);
}

// The parameter fields are committed first, and a refusal there returns before the check boxes,
// texts and radios are copied. Save() then judges the model as a whole and names the control to
// focus if it fails.
bool PPPhaseJitterReport::KillActive() {
  if (!CommitEdits()) return false;
  Exchange(true);
  if (model_.Save()) return true;
  FocusControl(model_.failedControl);
  return false;
}

// ---- FM Mod

PPFMModReport::PPFMModReport(PLLReport* report, QWidget* parent)
    : ReportOptionPageWidget(parent), model_(report) {
  AddCheck(3107, "Include Residual FM Calculation", 7, 7, 230);
  AddLabel("Compute Residual FM over the following modulation frequency range:", 17, 22, 240);
  AddLabel("Start Freq", 17, 38, 44);
  AddParamEdit(3111, model_.Param(1), 64, 36, 70);
  AddLabel("Stop Freq", 17, 54, 44);
  AddParamEdit(3108, model_.Param(2), 64, 52, 70);
  AddCheck(3109, "Calculate FM S/N Ratio for single tone modulation", 7, 74, 230);
  AddLabel("Peak Deviation", 17, 91, 56);
  AddParamEdit(3110, model_.Param(3), 76, 89, 70);
  SetPageSize(262, 110);
  Check(3107)->setChecked(model_.residualFm != 0);
  Check(3109)->setChecked(model_.fmSnr != 0);
  OnClick(3107, [this] { OnResidualFm(); });
  OnClick(3109, [this] { OnSnr(); });
  // One call is enough for both check boxes, because OnResidualFm() ends in OnSnr().
  OnResidualFm();
}

// The loop gives all four controls the state of 3107, and OnSnr() then corrects 3110. With 3107 on
// and 3109 off, the deviation field is enabled for a moment and disabled again, so the order
// matters.
void PPFMModReport::OnResidualFm() {
  for (int id : {3111, 3108, 3110, 3109}) Enable(id, Checked(3107));
  OnSnr();
}

// The deviation field needs 3109 to be both enabled and checked. Its enabled state carries the
// answer of 3107, so a box that is checked but greyed out does not open the field.
void PPFMModReport::OnSnr() { Enable(3110, Control(3109)->isEnabled() && Checked(3109)); }

// The flags are copied from the check boxes even when those are disabled, so a greyed-out choice
// is kept with the rest.
bool PPFMModReport::KillActive() {
  if (!CommitEdits()) return false;
  model_.residualFm = Checked(3107);
  model_.fmSnr = Checked(3109);
  if (model_.Save()) return true;
  FocusControl(model_.failedControl);
  return false;
}

// ---- ACR/ACI

PPACIReport::PPACIReport(PLLReport* report, QWidget* parent)
    : ReportOptionPageWidget(parent), model_(report) {
  AddCheck(3116, "Calculate Power in  Adjacent Channel 1", 7, 7, 230);
  AddLabel("Channel Center spacing from Carrier", 17, 23, 140);
  AddParamEdit(3119, model_.Param(1), 160, 21, 70);
  AddLabel("Adjacent Channel Bandwidth", 17, 39, 140);
  AddParamEdit(3123, model_.Param(2), 160, 37, 70);
  AddCheck(3120, "Calculate Power in  Adjacent Channel 2", 7, 60, 230);
  AddLabel("Channel Center spacing from Carrier", 17, 76, 140);
  AddParamEdit(3121, model_.Param(3), 160, 74, 70);
  AddLabel("Adjacent Channel Bandwidth", 17, 92, 140);
  AddParamEdit(3122, model_.Param(4), 160, 90, 70);
  SetPageSize(240, 110);
  Check(3116)->setChecked(model_.channel1 != 0);
  Check(3120)->setChecked(model_.channel2 != 0);
  OnClick(3116, [this] { OnChannel1(); });
  OnClick(3120, [this] { OnChannel2(); });
  // Setting the boxes above did not run the handlers, so both are called here to bring the fields
  // in line with the loaded flags.
  OnChannel1();
  OnChannel2();
}

// Channel 1 governs its own spacing and bandwidth fields, independently of channel 2. Disabled
// fields are still committed by KillActive(), as CommitEdits() does not look at their state.
void PPACIReport::OnChannel1() {
  Enable(3119, Checked(3116));
  Enable(3123, Checked(3116));
}

void PPACIReport::OnChannel2() {
  Enable(3121, Checked(3120));
  Enable(3122, Checked(3120));
}

// A refused field returns before either channel flag is written. After that the decision lies with
// Save(), and a failure moves the focus to the control it names.
bool PPACIReport::KillActive() {
  if (!CommitEdits()) return false;
  model_.channel1 = Checked(3116);
  model_.channel2 = Checked(3120);
  if (model_.Save()) return true;
  FocusControl(model_.failedControl);
  return false;
}

// ---- Lock Times

PPLockTimeReport::PPLockTimeReport(PLLReport* report, QWidget* parent)
    : ReportOptionPageWidget(parent), model_(report) {
  AddCheck(3143, "Calculate Frequency Lock Time", 7, 7, 230);
  AddLabel("Frequency Tolerance 1", 17, 23, 90);
  AddParamEdit(3144, model_.Param(1), 110, 21, 70);
  AddLabel("Frequency Tolerance 2", 17, 39, 90);
  AddParamEdit(3145, model_.Param(2), 110, 37, 70);
  AddCheck(3146, "Calculate Phase Lock Time", 7, 58, 230);
  AddLabel("Phase Tolerance 1", 17, 74, 90);
  AddParamEdit(3147, model_.Param(3), 110, 72, 70);
  AddLabel("Phase Tolerance 2", 17, 90, 90);
  AddParamEdit(3148, model_.Param(4), 110, 88, 70);
  AddCheck(3149, "Calculate Lock Detect Trigger Time", 7, 109, 230);
  AddLabel("Threshold", 17, 125, 90);
  AddParamEdit(3150, model_.Param(5), 110, 123, 70);
  SetPageSize(240, 142);
  Check(3143)->setChecked(model_.freqLock != 0);
  Check(3146)->setChecked(model_.phaseLock != 0);
  Check(3149)->setChecked(model_.lockDetect != 0);
  OnClick(3143, [this] { OnFreqLock(); });
  OnClick(3146, [this] { OnPhaseLock(); });
  OnClick(3149, [this] { OnLockDetect(); });
  // The three groups share no fields, so these calls may run in any order, but they must follow
  // the loading of the check boxes.
  OnPhaseLock();
  OnFreqLock();
  OnLockDetect();
}

// Both tolerance fields follow the one check box; the phase pair and the lock detect threshold
// have their own handlers in the same pattern.
void PPLockTimeReport::OnFreqLock() {
  Enable(3144, Checked(3143));
  Enable(3145, Checked(3143));
}

void PPLockTimeReport::OnPhaseLock() {
  Enable(3147, Checked(3146));
  Enable(3148, Checked(3146));
}

void PPLockTimeReport::OnLockDetect() { Enable(3150, Checked(3149)); }

// The flags are written after every parameter field has been accepted, and Save() must come last
// because it works on what the model holds by then. Its answer decides whether the page may be
// left.
bool PPLockTimeReport::KillActive() {
  if (!CommitEdits()) return false;
  model_.freqLock = Checked(3143);
  model_.phaseLock = Checked(3146);
  model_.lockDetect = Checked(3149);
  return model_.Save();
}
