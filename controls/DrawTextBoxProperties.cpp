// Layout of the text box's properties dialog, its label switch and its OK.
#include "controls/DrawTextBoxProperties.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/gui/DialogFields.h"
#include "platform/gui/DialogUnits.h"

namespace {

// Runs the text box's properties dialog and hooks it up to DrawTextBox. The constructor copies the
// given properties into result_ and fills the widgets from them; accept() writes the widgets back
// once the three integer fields have passed, so Cancel leaves result_ as given. Radio button ids
// are the stored numbers themselves, which ties the order of the captions to the meaning of those
// numbers. InstallDrawTextBoxDialog registers a callback that runs the dialog and copies Result()
// out on OK.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A titled column (or row) of radio buttons numbered from 0, the one of `checked` set.
QGroupBox* Choices(const QString& title, const std::vector<QString>& captions, int checked, bool across,
                   QButtonGroup* group, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  QBoxLayout* layout = across ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
  for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
    auto* button = new QRadioButton(captions[static_cast<std::size_t>(i)], box);
    group->addButton(button, i);
    // A `checked` with no matching id leaves the whole group unset, say 5 with three captions;
    // checkedId() is then -1, which accept() handles.
    button->setChecked(i == checked);
    layout->addWidget(button);
  }
  return box;
}

QLineEdit* Field(const QString& text, int width, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  if (width > 0) edit->setMaximumWidth(width);
  return edit;
}

}  // namespace

DrawTextBoxProperties::DrawTextBoxProperties(const DrawTextBox::Properties& p, QWidget* parent)
    : QDialog(parent), result_(p) {
  setWindowTitle(QStringLiteral("Edit Textbox Properties"));
  const platform::gui::DialogUnits du(font());

  hasLabel_ = new QCheckBox(QStringLiteral("Has Label"), this);
  // Set before toggled is connected below, so this does not reach EnableLabel(); the call at the
  // end of the constructor sets the starting state.
  hasLabel_->setChecked(p.hasLabel);
  label_ = new QLineEdit(Q(p.label), this);
  label_->setAccessibleName(QStringLiteral("Label"));
  positions_ = new QButtonGroup(this);
  auto* place = new QWidget(this);
  auto* placeRow = new QHBoxLayout(place);
  placeRow->setContentsMargins(0, 0, 0, 0);
  const char* placeCaptions[] = {"Left", "Above", "Right", "Below"};
  // Ids 0 to 3 follow placeCaptions, so a labelPosition of 2 checks "Right"; reordering the
  // captions would change what stored numbers mean.
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(placeCaptions[i]), place);
    positions_->addButton(button, i);
    button->setChecked(i == p.labelPosition);
    placeRow->addWidget(button);
  }
  auto* labelBox = new QGroupBox(QStringLiteral("Label"), this);
  auto* labelGrid = new QGridLayout(labelBox);
  labelGrid->addWidget(hasLabel_, 0, 0);
  labelGrid->addWidget(label_, 0, 1);
  labelGrid->addWidget(place, 1, 0, 1, 2);
  connect(hasLabel_, &QCheckBox::toggled, this, [this](bool on) { EnableLabel(on); });

  text_ = new QLineEdit(Q(p.text), this);
  auto* textLabel = new QLabel(QStringLiteral("Current Text"), this);
  textLabel->setBuddy(text_);

  sizes_ = new QButtonGroup(this);
  QGroupBox* sizeBox = Choices(
      QStringLiteral("Font Size"),
      {QStringLiteral("Smallest"), QString(), QStringLiteral("Normal"), QString(), QStringLiteral("Largest")},
      p.fontRole, false, sizes_, this);
  // Sizes 1 and 3 have empty captions, so they get accessible names. The lookups rely on Choices()
  // having numbered five captions 0 to 4; with fewer, button(3) would be null.
  sizes_->button(1)->setAccessibleName(QStringLiteral("Small"));
  sizes_->button(3)->setAccessibleName(QStringLiteral("Large"));
  horizontal_ = new QButtonGroup(this);
  QGroupBox* hBox = Choices(QStringLiteral("Horizontal"),
                            {QStringLiteral("Left"), QStringLiteral("Centred"), QStringLiteral("Right")},
                            p.horizontal, false, horizontal_, this);
  vertical_ = new QButtonGroup(this);
  QGroupBox* vBox = Choices(QStringLiteral("Vertical"),
                            {QStringLiteral("Top"), QStringLiteral("Centred"), QStringLiteral("Bottom")},
                            p.vertical, false, vertical_, this);
  types_ = new QButtonGroup(this);
  QGroupBox* typeBox =
      Choices(QStringLiteral("Type:   "),
              {QStringLiteral("Normal"), QStringLiteral("Radio Button"), QStringLiteral("Checkbox")}, p.type,
              false, types_, this);

  width_ = Field(QString::number(p.width), du.X(30), this);
  rows_ = Field(QString::number(p.dropRows), du.X(30), this);
  border_ = Field(QString::number(p.border), du.X(30), this);
  link_ = Field(Q(p.link), 0, this);
  tip_ = Field(Q(p.tip), 0, this);
  control_ = Field(Q(p.control), 0, this);
  editDisabled_ = new QCheckBox(QStringLiteral("Edit Disabled "), this);
  editDisabled_->setChecked(p.editDisabled);
  simpleText_ = new QCheckBox(QStringLiteral("Simple unbounded Text (comments)"), this);
  simpleText_->setChecked(p.simpleText);

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(du.X(7));
  fields->setVerticalSpacing(du.Y(4));
  int row = 0;
  // Puts caption and field side by side and then moves on: `row` is captured by reference and
  // incremented only with the second widget. After the six calls it is 6, which places the two
  // checkboxes on rows 6 and 7.
  auto add = [&](const char* caption, QWidget* field) {
    auto* l = new QLabel(QString::fromLatin1(caption), this);
    l->setBuddy(field);
    fields->addWidget(l, row, 0);
    fields->addWidget(field, row++, 1);
  };
  add("Width in Av Chars", width_);
  add("Max num drop rows", rows_);
  add("Border Width in 0.1mm", border_);
  add("Link Name (optional)", link_);
  add("TipText", tip_);
  add("Control String", control_);
  fields->addWidget(editDisabled_, row++, 0, 1, 2, Qt::AlignLeft);
  fields->addWidget(simpleText_, row++, 0, 1, 2, Qt::AlignLeft);
  fields->setColumnStretch(1, 1);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* textRow = new QHBoxLayout;
  textRow->addWidget(textLabel);
  textRow->addWidget(text_, 1);
  auto* choices = new QHBoxLayout;
  choices->addWidget(sizeBox);
  choices->addWidget(hBox);
  choices->addWidget(vBox);
  choices->addWidget(typeBox);
  auto* body = new QVBoxLayout;
  body->setSpacing(du.Y(5));
  body->addWidget(labelBox);
  body->addLayout(textRow);
  body->addLayout(choices);
  body->addLayout(fields);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  outer->setSpacing(du.X(7));
  outer->addLayout(body, 1);
  outer->addWidget(buttons_, 0, Qt::AlignTop);
  // Widgets start enabled, so without this call a box with no label would open with its label
  // fields editable until the first toggle.
  EnableLabel(p.hasLabel);
}

// Disabling keeps the text and the checked place, so they are still there when the box is ticked
// again, and accept() stores them even with the label off.
void DrawTextBoxProperties::EnableLabel(bool on) {
  label_->setEnabled(on);
  for (QAbstractButton* b : positions_->buttons()) b->setEnabled(on);
}

// Reads the three numbers into locals first and touches result_ only when all have passed. With a
// good width and a bad border it returns at the third check, leaving result_ as given and the
// dialog open, since QDialog::accept() was not reached.
void DrawTextBoxProperties::accept() {
  int width = 0, rows = 0, border = 0;
  if (!platform::gui::ReadIntField(width_, DrawTextBox::kMinWidth, DrawTextBox::kMaxWidth, &width)) return;
  if (!platform::gui::ReadIntField(rows_, DrawTextBox::kMinDropRows, DrawTextBox::kMaxDropRows, &rows))
    return;
  if (!platform::gui::ReadIntField(border_, DrawTextBox::kMinBorder, DrawTextBox::kMaxBorder, &border))
    return;
  result_.hasLabel = hasLabel_->isChecked();
  result_.label = label_->text().toStdString();
  // checkedId() is -1 while no button is set. The old number is then kept, so a value the dialog
  // has no button for survives OK unless the user picks one; the four groups below work the same
  // way.
  if (positions_->checkedId() >= 0) result_.labelPosition = positions_->checkedId();
  result_.text = text_->text().toStdString();
  if (sizes_->checkedId() >= 0) result_.fontRole = sizes_->checkedId();
  if (horizontal_->checkedId() >= 0) result_.horizontal = horizontal_->checkedId();
  if (vertical_->checkedId() >= 0) result_.vertical = vertical_->checkedId();
  if (types_->checkedId() >= 0) result_.type = types_->checkedId();
  result_.width = width;
  result_.dropRows = rows;
  result_.border = border;
  result_.link = link_->text().toStdString();
  result_.tip = tip_->text().toStdString();
  result_.control = control_->text().toStdString();
  result_.editDisabled = editDisabled_->isChecked();
  result_.simpleText = simpleText_->isChecked();
  QDialog::accept();
}

// The callback keeps the raw `parent` pointer, so it has to be removed or replaced before that
// widget is destroyed.
void InstallDrawTextBoxDialog(QWidget* parent) {
  if (!parent) {
    DrawTextBox::SetPropertiesDialog(nullptr);
    return;
  }
  DrawTextBox::SetPropertiesDialog([parent](DrawTextBox::Properties& p) {
    DrawTextBoxProperties dialog(p, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Result() refers into the local dialog, so it is copied into p before the dialog goes. On
    // Cancel p stays untouched and the callback returns false.
    p = dialog.Result();
    return true;
  });
}
