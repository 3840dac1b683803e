// Layout of the axis-scale page in dialog units, its buttons and spin arrows, and the sheet of axis pages.
#include "controls/AxisScalePPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/ELDblEdit.h"
#include "platform/core/HelpSink.h"
#include "platform/gui/DialogUnits.h"
#include "presentation/PlotPeripheryCommands.h"

// Builds the axis page from numbered controls around a model that holds the values and decides
// what is enabled. A click on a radio button or spin arrow goes to the model first, and ShowState
// then copies the model's choices and enabled states back to the widgets. Edit boxes are instead
// attached to the model's values. The sheet stacks one such page per axis and calls KillActive on
// the page being left, or on the current page at OK; a false result keeps the user there.
AxisScalePPage::AxisScalePPage(AxisSettings* settings, const std::string& title, QWidget* parent)
    : QWidget(parent) {
  model_.settings = settings;
  model_.SetPageTitle(title);
  rangeMode_ = new QButtonGroup(this);
  scaleKind_ = new QButtonGroup(this);
  divisionMode_ = new QButtonGroup(this);
  using P = AxisScalePage;

  // The index given to each radio button, 0 or 1, is the value its model choice takes, because
  // ShowState looks the button up by that number.
  AddRadio(3167, "Start / Stop", rangeMode_, 0, 7, 7, 70);
  AddRadio(3182, "Centre / Span", rangeMode_, 1, 112, 7, 70);
  AddLabel("Start", 7, 24, 24);
  AddEdit(3168, P::kStart, 32, 22, 58);
  AddSpin(P::kStartSpin, 90, 22);
  AddLabel("Stop", 7, 40, 24);
  AddEdit(3169, P::kStop, 32, 38, 58);
  AddSpin(P::kStopSpin, 90, 38);
  AddLabel("Centre", 112, 24, 28);
  AddEdit(3170, P::kCentre, 142, 22, 58);
  AddSpin(P::kCentreSpin, 200, 22);
  AddLabel("Span", 112, 40, 28);
  AddEdit(3171, P::kSpan, 142, 38, 58);
  AddSpin(P::kSpanSpin, 200, 38);

  AddRadio(3183, "Linear Scale", scaleKind_, 0, 7, 60, 80);
  AddRadio(3176, "Logarithmic Scale", scaleKind_, 1, 112, 60, 90);

  auto* specify = new QGroupBox(QStringLiteral("Specify"), this);
  Place(specify, 7, 76, 202, 48);
  AddRadio(3173, "Scale / Division", divisionMode_, 0, 14, 90, 80);
  AddEdit(3174, P::kScale, 100, 89, 58);
  AddSpin(P::kScaleSpin, 158, 89);
  AddLabel("or", 14, 102, 16);
  AddRadio(3172, "Number of Divisions", divisionMode_, 1, 14, 108, 84);
  AddEdit(3175, P::kDivisions, 100, 107, 58);
  AddSpin(P::kDivisionsSpin, 158, 107);

  auto* minor = new QGroupBox(QStringLiteral("Specify"), this);
  Place(minor, 7, 128, 202, 28);
  AddLabel("Minor Tics / Decade (0,3 or 9)", 14, 141, 110);
  AddEdit(3177, P::kMinorTics, 126, 139, 32);
  AddSpin(P::kMinorSpin, 158, 139);

  QCheckBox* autoScale = AddCheck(3187, "Autoscale on new data", 7, 164, 200);
  QCheckBox* eng = AddCheck(3188, "Eng Multipliers (k, M, G etc)", 7, 178, 200);
  const platform::gui::DialogUnits du(font());
  setMinimumSize(du.Size(216, 195));

  // Open comes before the attaching and before the two check marks are read, since both take what
  // the model holds once it is open.
  model_.Open();
  // The edit boxes attach after the values are defined, as the page opens.
  for (auto& [id, w] : controls_)
    if (auto* edit = dynamic_cast<ELDblEdit*>(w))
      model_.Param(edit->property("valueId").toInt()).AttachView(edit);
  autoScale->setChecked(model_.autoScaleCheck != 0);
  eng->setChecked(model_.engCheck != 0);

  // idClicked and clicked fire for the user's clicks, not for setChecked, so ShowState can set the
  // buttons without calling these handlers again.
  connect(rangeMode_, &QButtonGroup::idClicked, this, [this](int id) {
    id ? model_.OnCentreSpan() : model_.OnStartStop();
    ShowState();
  });
  connect(scaleKind_, &QButtonGroup::idClicked, this, [this](int id) {
    if (id)
      model_.OnLog();
    else
      model_.OnLinear();
    ShowState();
  });
  connect(divisionMode_, &QButtonGroup::idClicked, this, [this](int id) {
    id ? model_.OnDivisionsChoice() : model_.OnScaleChoice();
    ShowState();
  });
  connect(autoScale, &QCheckBox::clicked, this, [this](bool on) { model_.autoScaleCheck = on ? 1 : 0; });
  connect(eng, &QCheckBox::clicked, this, [this](bool on) { model_.OnEngineering(on); });
  ShowState();
}

// An id that was never added gives null, whereas Arrow throws std::out_of_range for an unknown
// pair.
QWidget* AxisScalePPage::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

QToolButton* AxisScalePPage::Arrow(int spinId, bool up) const { return arrows_.at({spinId, up}); }

void AxisScalePPage::Place(QWidget* w, int x, int y, int width, int height) {
  const platform::gui::DialogUnits du(font());
  w->setGeometry(du.X(x), du.Y(y), du.X(width), du.Y(height));
}

void AxisScalePPage::AddLabel(const char* text, int x, int y, int w) {
  Place(new QLabel(QString::fromUtf8(text), this), x, y, w, 8);
}

void AxisScalePPage::AddEdit(int id, int value, int x, int y, int w) {
  auto* edit = new ELDblEdit(this);
  // The value's number travels with the widget as a property, because the edit can be attached
  // only after the model opens. The control id and the value number are separate: the id finds the
  // widget, the number finds the model's value.
  edit->setProperty("valueId", value);
  Place(edit, x, y, w, 12);
  controls_[id] = edit;
}

// Splits a box of 9 by 12 units into two arrows 6 units high, the up arrow at 0 and the down arrow
// at 6. The box is what is stored under the id, so disabling it disables both arrows, which are
// its children.
void AxisScalePPage::AddSpin(int id, int x, int y) {
  auto* box = new QWidget(this);
  Place(box, x, y, 9, 12);
  const platform::gui::DialogUnits du(font());
  for (bool up : {true, false}) {
    auto* arrow = new QToolButton(box);
    arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    // A held arrow repeats its clicked signal, and each repeat spins the value one more time.
    arrow->setAutoRepeat(true);
    arrow->setGeometry(0, up ? 0 : du.Y(6), du.X(9), du.Y(6));
    connect(arrow, &QToolButton::clicked, this, [this, id, up] {
      model_.Spin(id, up);
      ShowState();
    });
    arrows_[{id, up}] = arrow;
  }
  controls_[id] = box;
}

QWidget* AxisScalePPage::AddRadio(int id, const char* text, QButtonGroup* group, int index, int x, int y,
                                  int w) {
  auto* radio = new QRadioButton(QString::fromUtf8(text), this);
  Place(radio, x, y, w, 10);
  group->addButton(radio, index);
  controls_[id] = radio;
  return radio;
}

QCheckBox* AxisScalePPage::AddCheck(int id, const char* text, int x, int y, int w) {
  auto* box = new QCheckBox(QString::fromUtf8(text), this);
  Place(box, x, y, w, 10);
  controls_[id] = box;
  return box;
}

void AxisScalePPage::ShowState() {
  // A choice with no matching button yields null and leaves the group as it was. Checking one
  // button of an exclusive group clears the other.
  if (QAbstractButton* b = rangeMode_->button(model_.centreSpanChoice)) b->setChecked(true);
  if (QAbstractButton* b = scaleKind_->button(model_.logChoice)) b->setChecked(true);
  if (QAbstractButton* b = divisionMode_->button(model_.byDivisionsChoice)) b->setChecked(true);
  static_cast<QCheckBox*>(controls_[3187])->setChecked(model_.autoScaleCheck != 0);
  using P = AxisScalePage;
  // Each id listed here must have been added by the constructor: operator[] would insert a null
  // pointer for a missing one, and the call would go through it.
  for (int id : {P::kCentreSpanRadio, P::kScaleRadio, P::kDivisionsRadio, P::kStartSpin, P::kStopSpin,
                 P::kCentreSpin, P::kSpanSpin, P::kScaleSpin, P::kDivisionsSpin, P::kMinorSpin, P::kMinorEdit,
                 P::kScaleEdit, P::kDivisionsEdit, P::kCentreEdit, P::kSpanEdit})
    controls_[id]->setEnabled(model_.Enabled(id));
}

AxisScaleSheet::AxisScaleSheet(const std::vector<std::pair<std::string, AxisSettings*>>& axes,
                               QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Axes"));
  tabs_ = new QTabWidget(this);
  for (const auto& [title, settings] : axes) {
    auto* page = new AxisScalePPage(settings, title);
    pages_.push_back(page);
    // addTab gives the page to the tab widget, which then owns it; pages_ only points to it. Tab
    // order and pages_ order are the same, so a tab index also selects the page.
    tabs_->addTab(page, QString::fromStdString(title));
  }
  buttons_ =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons_, &QDialogButtonBox::helpRequested, this,
          [] { platform::CurrentHelpSink().ShowHelp(0x30000 + AxisScalePage::kTemplate); });
  // Connected after the tabs are added, because adding the first one already changes the current
  // index.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    // Going back to the refused page emits currentChanged again. If page 0 refuses a move to tab
    // 1, setCurrentIndex(0) re-enters here with index 0, and the flag stops it from asking page 0
    // a second time.
    if (reverting_) return;
    if (!pages_[current_]->KillActive()) {
      reverting_ = true;
      tabs_->setCurrentIndex(current_);
      reverting_ = false;
      return;
    }
    current_ = index;
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons_);
}

void AxisScaleSheet::accept() {
  // Only the current page is asked, since the others were accepted when they were left or were
  // never opened. A sheet with no pages closes at once.
  if (!pages_.empty() && !pages_[current_]->KillActive()) return;
  QDialog::accept();
}

void InstallAxesSheetRunner(QWidget* parent) {
  // The runner keeps the bare parent pointer, so the parent must outlive it or the runner must be
  // replaced first.
  SetAxesSheetRunner([parent](const std::vector<std::pair<std::string, AxisSettings*>>& axes) {
    AxisScaleSheet sheet(axes, parent);
    return sheet.exec() == QDialog::Accepted;
  });
}
