// Building the two pages in code, filling them from the sheet's data and reading them back on OK.
#include "controls/ELDoublePropertySheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "controls/ELDblEdit.h"
#include "platform/core/NumberText.h"
#include "platform/gui/DialogFields.h"
#include "platform/gui/DialogUnits.h"

namespace {

// Shows a numeric parameter's settings on two tabs and stores them on OK. Each page keeps a
// reference to its part of the caller's data, fills its widgets from it and writes straight back
// in Read(), so the data must outlive the sheet. The sheet's accept() calls Read() on the Edit
// page and then on the Format page, and closes only if both succeed. DesktopPropertiesRunner wraps
// this in a modal call, and InstallPropertiesSheet owns the runner it registers.
QRadioButton* AddRadio(QButtonGroup* group, int id, const char* text, QWidget* parent) {
  auto* b = new QRadioButton(QString::fromLatin1(text), parent);
  group->addButton(b, id);
  return b;
}

void CheckButton(QButtonGroup* group, int id) {
  if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

}  // namespace

ELDoubleEditPPage::ELDoubleEditPPage(ELDoubleEditPageData& data, QWidget* parent)
    : QWidget(parent), data_(data) {
  const platform::gui::DialogUnits du(font());
  auto* box = new QGroupBox(QStringLiteral("Increment Method"), this);
  modes_ = new QButtonGroup(this);
  increment_ = new ELDblEdit(box);
  ratio_ = new QLineEdit(box);
  auto* grid = new QGridLayout(box);
  grid->addWidget(AddRadio(modes_, ELStepMode::None, "None", box), 0, 0);
  grid->addWidget(AddRadio(modes_, ELStepMode::Increment, "Add", box), 1, 0);
  grid->addWidget(increment_, 1, 1);
  grid->addWidget(AddRadio(modes_, ELStepMode::Ratio, "Multiply by", box), 2, 0);
  grid->addWidget(ratio_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Use Series:"), box), 3, 0, 1, 2);
  const char* series[] = {"1, 2, 5 ..", "E12", "E24", "E48", "E96"};
  // The ids count up from ELStepMode::Series125, so the step modes must run in the order of these
  // captions: i = 2 pairs "E24" with Series125 + 2. The buttons fill grid rows 4 to 8.
  for (int i = 0; i < 5; ++i) {
    auto* b = AddRadio(modes_, ELStepMode::Series125 + i, series[i], box);
    grid->addWidget(b, 4 + i, 0, 1, 2);
    grid->setAlignment(b, Qt::AlignLeft);
  }
  grid->setColumnStretch(1, 1);
  smart_ = new QCheckBox(QStringLiteral("Use Smart Exponents"), this);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  page->addWidget(box);
  page->addWidget(smart_);
  page->addStretch(1);
  setMinimumSize(du.Size(170, 160));

  CheckButton(modes_, data_.stepMode);
  // increment_ is attached to the data as a view and gets no copied text, which is why Read()
  // commits it where ratio_ is parsed.
  data_.increment.AttachView(increment_);
  ratio_->setText(QString::fromStdString(platform::FormatC("%g", static_cast<double>(data_.ratio))));
  smart_->setChecked(data_.smartExponents != 0);
}

// Stops at the first refusal: a bad increment leaves the ratio unread, and either one leaves the
// step mode and smart exponents unwritten.
bool ELDoubleEditPPage::Read() {
  if (!increment_->Commit()) return false;
  if (!platform::gui::ReadFloatField(ratio_, ELDoubleEditPageData::kRatioMin, ELDoubleEditPageData::kRatioMax,
                                     &data_.ratio))
    return false;
  data_.stepMode = modes_->checkedId();
  data_.smartExponents = smart_->isChecked() ? 1 : 0;
  return true;
}

ELDoubleFormatPPage::ELDoubleFormatPPage(ELDoubleFormatPageData& data, QWidget* parent)
    : QWidget(parent), data_(data) {
  const platform::gui::DialogUnits du(font());
  styles_ = new QButtonGroup(this);
  digits_ = new QLineEdit(this);
  units_ = new QLineEdit(this);
  disable_ = new QCheckBox(QStringLiteral("Disable"), this);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  grid->addWidget(AddRadio(styles_, ELDoubleFormatPageData::kInteger, "Integer", this), 0, 0, 1, 3);
  grid->addWidget(AddRadio(styles_, ELDoubleFormatPageData::kScientific, "Scientific Notation", this), 1, 0,
                  1, 3);
  grid->addWidget(
      AddRadio(styles_, ELDoubleFormatPageData::kEngineering, "Engineering Multipliers (k, M, G  etc)", this),
      2, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Significant Digits"), this), 3, 0);
  grid->addWidget(digits_, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Units"), this), 4, 0);
  grid->addWidget(units_, 4, 1);
  grid->addWidget(disable_, 4, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(5, 1);
  digits_->setMaximumWidth(du.X(30));
  setMinimumSize(du.Size(170, 160));

  CheckButton(styles_, data_.style);
  digits_->setText(QString::number(data_.digits));
  units_->setText(QString::fromStdString(data_.units));
  disable_->setChecked(data_.disableUnits != 0);
}

// Only the digits can be refused, and they are read first, so a failure leaves style, units and
// the disable flag unwritten. The units text is stored even while Disable is checked.
bool ELDoubleFormatPPage::Read() {
  if (!platform::gui::ReadIntField(digits_, ELDoubleFormatPageData::kDigitsMin,
                                   ELDoubleFormatPageData::kDigitsMax, &data_.digits))
    return false;
  data_.style = styles_->checkedId();
  data_.units = units_->text().toStdString();
  data_.disableUnits = disable_->isChecked() ? 1 : 0;
  return true;
}

ELDoublePropertySheet::ELDoublePropertySheet(ELDoublePropertiesData& data, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Properties"));
  tabs_ = new QTabWidget(this);
  edit_ = new ELDoubleEditPPage(data.edit, tabs_);
  format_ = new ELDoubleFormatPPage(data.format, tabs_);
  tabs_->addTab(edit_, QStringLiteral("Edit"));
  tabs_->addTab(format_, QStringLiteral("Format"));
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons_);
}

void ELDoublePropertySheet::accept() {
  // A page that refuses keeps the sheet open, shown with the focus in its bad field.
  auto pass = [this](QWidget* page, bool ok) {
    if (ok) return true;
    // Taken before the tab changes, since showing a page can move the focus. The field may be on
    // the hidden tab, where it cannot take the keyboard until its page is current, hence the
    // setFocus() afterwards.
    QWidget* field = page->focusWidget();
    tabs_->setCurrentWidget(page);
    if (field) field->setFocus(Qt::OtherFocusReason);
    return false;
  };
  // The || short-circuits, so a refusal on Edit keeps the Format page from being read and only one
  // bad field is shown.
  if (!pass(edit_, edit_->Read()) || !pass(format_, format_->Read())) return;
  QDialog::accept();
}

int DesktopPropertiesRunner::Run(ELDoublePropertiesData& sheet) {
  ELDoublePropertySheet dialog(sheet, parent_);
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

void InstallPropertiesSheet(QWidget* parent) {
  // The installed runner is a plain pointer; this one lives as long as it is installed.
  static std::unique_ptr<DesktopPropertiesRunner> installed;
  if (!parent) {
    // Clears the registration only if it is still this runner, so one set by other code stays. It
    // comes before reset() so that the registered pointer does not outlast the object.
    if (GetPropertiesRunner() == installed.get()) SetPropertiesRunner(nullptr);
    installed.reset();
    return;
  }
  auto runner = std::make_unique<DesktopPropertiesRunner>(parent);
  // Registered before the move for two reasons: runner.get() would be null after it, and the
  // assignment below destroys the previous runner, which must no longer be registered by then.
  SetPropertiesRunner(runner.get());
  installed = std::move(runner);
}
