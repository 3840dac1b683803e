// Layout of the mask editor in dialog units, its control exchange and its commands.
#include "controls/EditPlotMaskDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/core/HelpSink.h"
#include "platform/gui/ChooseName.h"
#include "platform/gui/ColourBox.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/EditNameDialog.h"

namespace {

// Connects the mask editor's controls to a plain model that holds the values and carries out the
// commands. Most commands follow one path: ReadControls copies what was typed into the model, the
// model acts, and ShowValues or ShowLists copies the outcome back. Numbered controls are kept in a
// map, through which they are enabled or disabled by mode. While the lists are being refilled, a
// flag stops their change signals from reaching the model as choices. OK closes the dialog only if
// the model agrees.
QColor ToColor(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF. Alpha is dropped, and
// ToColor reverses the packing.
std::uint32_t ToBgr(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

// The polylines travel with carriage returns, as the mask reads them; the edit shows plain lines.
QString ToEditText(const std::string& crlf) {
  QString text = QString::fromStdString(crlf);
  text.remove(QLatin1Char('\r'));
  return text;
}

// Expects text with bare line feeds, as the edit returns it; a carriage return already present
// would be doubled. "0,0" and "1,1" on two lines come out joined by "\r\n".
std::string FromEditText(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return out.toStdString();
}

}  // namespace

EditPlotMaskDialog::EditPlotMaskDialog(PlotMask& mask, QWidget* parent) : QDialog(parent), data_(mask) {
  setWindowTitle(QString::fromUtf8(EditPlotMaskData::kCaption));
  modes_ = new QButtonGroup(this);
  thickness_ = new QButtonGroup(this);

  auto* fromLibrary = new QRadioButton(QStringLiteral("Use Mask From Library"), this);
  Place(fromLibrary, 7, 7, 150, 10);
  modes_->addButton(fromLibrary, EditPlotMaskData::kLibraryMode);
  // Each control that is looked up later must be entered under its number: EnableForMode indexes
  // the map and uses the pointer without a null check.
  controls_[3513] = fromLibrary;
  AddLabel("Library: ", 17, 23, 34);
  libraries_ = new QComboBox(this);
  Place(libraries_, 54, 21, 130, 13);
  controls_[3523] = libraries_;
  AddLabel("Mask: ", 17, 39, 34);
  masks_ = new QComboBox(this);
  Place(masks_, 54, 37, 130, 13);
  controls_[3512] = masks_;
  AddButton(3521, "V", 17, 54, 18);
  AddLabel("Fill custom mask from library selection\nUse to modify an existing library mask", 40, 54, 200,
           18);

  auto* custom = new QRadioButton(QStringLiteral("Define Custom Mask"), this);
  Place(custom, 7, 80, 150, 10);
  // The button's id in the group is the model's mode number, so checkedId() can be stored as the
  // mode without translation.
  modes_->addButton(custom, EditPlotMaskData::kCustomMode);
  controls_[3514] = custom;
  AddLabel("Name:", 17, 96, 44);
  name_ = new QLineEdit(this);
  Place(name_, 66, 94, 170, 12);
  controls_[3004] = name_;
  AddLabel("Line Color:", 17, 112, 48);
  swatch_ = new platform::gui::ColourBox(this);
  Place(swatch_, 66, 110, 30, 12);
  controls_[100] = swatch_;
  AddLabel("Line Thickness:", 17, 128, 60);
  const char* thicknessNames[] = {"Thin", "Medium", "Thick"};
  // Index i is both the thickness value and the offset of the control number: Thin is 0 and 3516,
  // Thick is 2 and 3518. The buttons stand 48 units apart, at 80, 128 and 176.
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(thicknessNames[i]), this);
    Place(radio, 80 + 48 * i, 127, 46, 10);
    thickness_->addButton(radio, i);
    controls_[3516 + i] = radio;
  }
  AddLabel("Define lines: x1, y1, x2, y2, x3, y3...", 17, 143, 200);
  lines_ = new QPlainTextEdit(this);
  lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
  Place(lines_, 17, 153, 266, 62);
  controls_[3510] = lines_;

  auto* management = new QGroupBox(QStringLiteral("Library Management"), this);
  Place(management, 7, 220, 286, 36);
  AddButton(3519, "Save custom mask to Library", 14, 235, 132);
  AddButton(3520, "Delete a mask from Library", 154, 235, 132);
  AddLabel(
      "Any changes you make to a library mask are not saved to the library unless you press the 'Save to "
      "Library' button above",
      7, 260, 346, 18);

  AddButton(1, "OK", 300, 7, 54);
  AddButton(2, "Cancel", 300, 25, 54);
  AddButton(57670, "Help", 300, 43, 54);
  static_cast<QPushButton*>(controls_[1])->setDefault(true);
  const platform::gui::DialogUnits du(font());
  // The controls have fixed positions and no layout manages them, so a resized window would not
  // rearrange them.
  setFixedSize(du.Size(361, 284));

  connect(static_cast<QPushButton*>(controls_[1]), &QPushButton::clicked, this, &QDialog::accept);
  connect(static_cast<QPushButton*>(controls_[2]), &QPushButton::clicked, this, &QDialog::reject);
  connect(static_cast<QPushButton*>(controls_[57670]), &QPushButton::clicked, this,
          [] { platform::CurrentHelpSink().ShowHelp(EditPlotMaskData::kHelpId); });
  // idClicked reports the user's clicks and not setChecked, so ShowValues can set the mode button
  // without coming back here. The controls are read first so that the model has the typed values
  // when the mode changes.
  connect(modes_, &QButtonGroup::idClicked, this, [this](int id) {
    ReadControls();
    data_.SetMode(id);
    EnableForMode();
  });
  // This signal also fires when code clears or fills the box, hence the flag. A real choice
  // changes which masks are on offer, so both lists are shown again.
  connect(libraries_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_) return;
    data_.SelectLibrary(index);
    ShowLists();
  });
  connect(masks_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!filling_) data_.SelectMask(index);
  });
  // The typed values are read first, and the controls are rewritten only if the copy took place.
  connect(static_cast<QPushButton*>(controls_[3521]), &QPushButton::clicked, this, [this] {
    ReadControls();
    if (data_.CopyLibraryMask()) ShowValues();
  });
  connect(static_cast<QPushButton*>(controls_[3519]), &QPushButton::clicked, this, [this] {
    ReadControls();
    data_.SaveToLibrary();
    ShowValues();
    ShowLists();
  });
  // The controls are not read and ShowValues is not called, so a half-typed custom mask stays in
  // the edits while the lists are refreshed.
  connect(static_cast<QPushButton*>(controls_[3520]), &QPushButton::clicked, this, [this] {
    data_.DeleteFromLibrary();
    ShowLists();
  });

  // The model asks for names through these two callbacks and so needs no knowledge of windows. On
  // Cancel they return false and leave the output argument untouched.
  data_.askName = [this](std::string& typed) {
    platform::gui::EditNameDialog dialog(this);
    dialog.caption = "Mask Name";
    dialog.label = "Enter Mask name:";
    if (dialog.exec() != QDialog::Accepted) return false;
    typed = dialog.name;
    return true;
  };
  data_.chooseName = [this](const std::vector<std::string>& names, std::string& choice) {
    platform::gui::CChooseName dialog(this);
    dialog.names = names;
    if (dialog.exec() != QDialog::Accepted) return false;
    choice = dialog.choice;
    return true;
  };

  // Comes last because the two Show calls need every control in place; they then display the state
  // that Start left in the model.
  data_.Start();
  ShowLists();
  ShowValues();
}

// Uses find, since indexing the map with an unknown number would insert a null entry.
QWidget* EditPlotMaskDialog::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void EditPlotMaskDialog::Place(QWidget* w, int x, int y, int width, int height) {
  const platform::gui::DialogUnits du(font());
  w->setGeometry(du.X(x), du.Y(y), du.X(width), du.Y(height));
}

QPushButton* EditPlotMaskDialog::AddButton(int id, const char* text, int x, int y, int w) {
  auto* button = new QPushButton(QString::fromUtf8(text), this);
  // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would take
  // the Return key from OK.
  button->setAutoDefault(false);
  Place(button, x, y, w, 14);
  controls_[id] = button;
  return button;
}

void EditPlotMaskDialog::AddLabel(const char* text, int x, int y, int w, int h) {
  auto* label = new QLabel(QString::fromUtf8(text), this);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  Place(label, x, y, w, h);
}

void EditPlotMaskDialog::ReadControls() {
  data_.mode = modes_->checkedId();
  // checkedId() is -1 while no button is checked; that is stored as 0, the first thickness.
  data_.thickness = thickness_->checkedId() < 0 ? 0 : thickness_->checkedId();
  data_.colour = ToBgr(swatch_->color);
  data_.linesText = FromEditText(lines_->toPlainText());
  data_.name = name_->text().toStdString();
}

void EditPlotMaskDialog::ShowValues() {
  // button() gives null for a number that no button has, and the current choice is then left as it
  // is.
  if (QAbstractButton* b = modes_->button(data_.mode)) b->setChecked(true);
  if (QAbstractButton* b = thickness_->button(data_.thickness)) b->setChecked(true);
  swatch_->color = ToColor(data_.colour);
  swatch_->update();
  lines_->setPlainText(ToEditText(data_.linesText));
  name_->setText(QString::fromStdString(data_.name));
  EnableForMode();
}

void EditPlotMaskDialog::ShowLists() {
  // Clearing, adding items and setting the index can each emit a change signal. Unguarded, these
  // would call SelectLibrary and SelectMask in the middle of the refill.
  filling_ = true;
  libraries_->clear();
  for (const std::string& title : data_.Libraries()) libraries_->addItem(QString::fromStdString(title));
  libraries_->setCurrentIndex(data_.SelectedLibrary());
  masks_->clear();
  for (const std::string& mask : data_.Masks()) masks_->addItem(QString::fromStdString(mask));
  masks_->setCurrentIndex(data_.SelectedMask());
  filling_ = false;
}

// The two groups are exact opposites: one is enabled for a custom mask, the other for a library
// mask. The name edit and the delete button are in neither group and keep their state.
void EditPlotMaskDialog::EnableForMode() {
  const bool custom = data_.CustomControlsEnabled();
  for (int id : {3519, 100, 3510, 3516, 3517, 3518}) controls_[id]->setEnabled(custom);
  for (int id : {3521, 3523, 3512}) controls_[id]->setEnabled(!custom);
}

void EditPlotMaskDialog::accept() {
  ReadControls();
  if (data_.Ok()) QDialog::accept();
}

// The runner keeps the bare parent pointer, so the parent must live as long as masks can be
// edited. Each edit runs its own dialog and reports true only after OK.
void InstallPlotMaskEditor(QWidget* parent) {
  PlotMask::SetEditRunner([parent](PlotMask& mask) {
    EditPlotMaskDialog dialog(mask, parent);
    return dialog.exec() == QDialog::Accepted;
  });
}
