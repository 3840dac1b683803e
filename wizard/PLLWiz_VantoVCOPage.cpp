// Layout of the maker's module page in dialog units: the module list, the divider arrangement and the chip
// limit.
#include "wizard/PLLWiz_VantoVCOPage.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "controls/CXHyperLink.h"
#include "controls/ELDblEdit.h"
#include "design/PLLContext.h"
#include "library/VCOSelectorGuide.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/ListCtrlEx.h"
#include "wizard/DialogItems.h"

namespace {

// Builds the page's controls at fixed dialog-unit positions and ties them to rules_, which holds
// the choices and the divider. A click writes its value into the rules and then refreshes what
// depends on it; UpdateControls goes the other way, refilling the list from the rules and
// restoring the selection. Clicks in the list and selections made by the page both pass through
// SelectRow, and ShowDivider ends these paths by enabling the divider controls and renewing the
// chip frequency text. The filling_ flag keeps list changes made by the page from being taken for
// clicks.
constexpr int kUseId = 3507;
constexpr int kLaterId = 3508;
constexpr int kFundamentalId = 3560;
constexpr int kDividedId = 3561;

// The texts as the system has them; a radio shows a line break without the carriage return.
QString Shown(const char* text) {
  return QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

PLLWiz_VantoVCOPage::PLLWiz_VantoVCOPage(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent), design_(design), rules_(design) {
  setWindowTitle(QStringLiteral("Vanto VCO Selection"));
  auto* intro =
      new QLabel(QStringLiteral("Vanto has GaAs VCO modules that may suit your design. Press Help to "
                                "find out how to interface them to Vanto PLLs."),
                 this);
  intro->setWordWrap(true);
  Place(intro, 7, 4, 200, 18);
  link_ = new CXHyperLink(QStringLiteral("Vanto VCO modules on the web"), this, kModulesPage);
  SetDialogItemId(link_, 3535);
  link_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Place(link_, 210, 4, 110, 9);
  link_->SizeToText();

  use_ = new QButtonGroup(this);
  const char* uses[] = {"Use an Vanto VCO",
                        "Choose VCO Later (for all other VCOs), injcluding chips with \r\nintegrated VCOs"};
  // The id within the group is the useLater value itself, 0 or 1, while the dialog item id is
  // kUseId + i, so the second radio gets 3508, which is kLaterId.
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(Shown(uses[i]), this);
    SetDialogItemId(radio, kUseId + i);
    Place(radio, 7, i == 0 ? 26 : 160, 250, i == 0 ? 10 : 18);
    use_->addButton(radio, i);
  }
  list_ = new platform::gui::CListCtrlEx(this);
  SetDialogItemId(list_, 3503);
  Place(list_, 18, 38, 302, 76);

  feedback_ = new QButtonGroup(this);
  const char* feeds[] = {" Fundamental VCO Output ", " VCO Output divided by:  "};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(feeds[i]), this);
    SetDialogItemId(radio, kFundamentalId + i);
    Place(radio, 18, 118 + 13 * i, 110, 10);
    feedback_->addButton(radio, i);
  }
  edit_ = new ELDblEdit(this);
  SetDialogItemId(edit_, 3493);
  Place(edit_, 130, 130, 30, 12);
  spin_ = AddSpinArrows(3384, 161, 130, [this](bool up) { rules_.Divider().Step(up ? 1 : 0); });
  const platform::gui::DialogUnits du(font());
  chipText_ = new QLabel(QStringLiteral("Max Frequency to Chip:  "), this);
  SetDialogItemId(chipText_, 3562);
  Place(chipText_, 180, 124, 140, 20);
  chipText_->setWordWrap(true);
  setMinimumSize(du.Size(327, 182));

  rules_.onChange = [this] { ShowDivider(); };
  // idClicked comes from a user's click and not from setChecked, so DoDataExchange can set the
  // radios without running these handlers.
  connect(use_, &QButtonGroup::idClicked, this, [this](int id) {
    rules_.useLater = id;
    ShowChoice();
  });
  connect(feedback_, &QButtonGroup::idClicked, this, [this](int id) {
    rules_.feedbackFromDivided = id;
    ShowDivider();
  });
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!filling_) SelectRow(list_->Table().SelectionMark());
  });
}

// Left to Qt, the edit would be deleted by the QWidget base destructor, which runs after the
// member rules_ and its divider are gone.
PLLWiz_VantoVCOPage::~PLLWiz_VantoVCOPage() {
  // The edit is a view of the divider and must go before it.
  delete edit_;
}

// The cast is unchecked, so controlId must be the item id of one of the page's radio buttons.
QRadioButton* PLLWiz_VantoVCOPage::Radio(int controlId) const {
  return static_cast<QRadioButton*>(GetDialogItem(const_cast<PLLWiz_VantoVCOPage*>(this), controlId));
}

QToolButton* PLLWiz_VantoVCOPage::Arrow(bool up) const { return SpinArrow(spin_, up); }

// The edit is attached before the base step, because that step loads the design and fills the
// controls.
void PLLWiz_VantoVCOPage::OnInitDialog() {
  rules_.Divider().AttachView(edit_);
  WizardPage::OnInitDialog();
}

bool PLLWiz_VantoVCOPage::DoDataExchange(bool save) {
  if (save) {
    // checkedId is -1 while no radio is checked; the rules then keep the value they had.
    if (use_->checkedId() >= 0) rules_.useLater = use_->checkedId();
    if (feedback_->checkedId() >= 0) rules_.feedbackFromDivided = feedback_->checkedId();
    return true;
  }
  if (QAbstractButton* b = use_->button(rules_.useLater ? 1 : 0)) b->setChecked(true);
  if (QAbstractButton* b = feedback_->button(rules_.feedbackFromDivided ? 1 : 0)) b->setChecked(true);
  return true;
}

void PLLWiz_VantoVCOPage::FillList() {
  // Clearing and refilling can change the list's selection, and the handler would then call
  // SelectRow on a half-filled table.
  filling_ = true;
  int positions[kVCOColumnKinds];
  int count = 0;
  BuildVCOColumns(columns_, positions, &count, 1,
                  kVCOColumnsNoLibrary | kVCOColumnsOutput | kVCOColumnsPN100k);
  list_->SetColumns(columns_);
  list_->SetTwoLineHeader(true);
  platform::ListTable& table = list_->Table();
  table.DeleteAllItems();
  int index = 0;
  for (VCOShortform* row : rules_.Rows()) AddVCOToList(*row, index++, table, columns_, positions);
  list_->AutoSizeColumns(1);
  filling_ = false;
}

// The list must be filled before the row is looked up, since the row is found by comparing item
// data pointers. If no item carries it, item stays -1 and SelectRow clears the choice.
void PLLWiz_VantoVCOPage::UpdateControls() {
  DoDataExchange(false);
  FillList();
  VCOShortform* row = rules_.RowToSelect();
  int item = -1;
  for (int i = 0; i < list_->Table().ItemCount(); ++i)
    if (list_->Table().ItemData(i) == row) item = i;
  SelectRow(item);
  ShowChoice();
}

void PLLWiz_VantoVCOPage::SelectRow(int item) {
  platform::ListTable& table = list_->Table();
  auto* row = item >= 0 ? dynamic_cast<VCOShortform*>(table.ItemData(item)) : nullptr;
  // After a click the mark already equals item, so the table is left alone; a call from code moves
  // the mark here with the selection handler held off.
  if (table.SelectionMark() != item) {
    filling_ = true;
    table.Select(item);
    list_->Refresh();
    filling_ = false;
  }
  rules_.Select(row);
  // The radios are set again because choosing a row may change what the rules hold.
  DoDataExchange(false);
  ShowDivider();
}

void PLLWiz_VantoVCOPage::ShowChoice() {
  const bool use = rules_.useLater == 0;
  list_->setEnabled(use);
  chipText_->setVisible(use);
  ShowDivider();
}

void PLLWiz_VantoVCOPage::ShowDivider() {
  const bool use = rules_.useLater == 0;
  Radio(kFundamentalId)->setEnabled(use);
  Radio(kDividedId)->setEnabled(use && rules_.hasDividers);
  // The value can be edited when a module is to be used and moduleDivider is zero. With useLater
  // 1, both feedback radios, the edit and the arrows are all disabled.
  const bool free = use && !rules_.moduleDivider;
  edit_->setEnabled(free);
  spin_->setEnabled(free);
  chipText_->setText(QString::fromStdString(rules_.ChipFrequencyText()));
}
