// Layout of the line's properties dialog and its OK.
#include "controls/DrawLineDialog.h"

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

#include "platform/gui/ColourBox.h"
#include "platform/gui/DialogUnits.h"

namespace {

// Edits a copy of a line's properties: the constructor spreads them over the widgets, and accept
// gathers them back into the result before the dialog closes. Colours are converted between the
// packed form, red in the low byte, and QColor on the way in and out. The installed callback runs
// the dialog for a line and writes the result back only after OK.
QColor ToColor(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The inverse of ToColor for the three colour bytes: red 0, green 128, blue 255 gives 0x00FF8000.
// Alpha is dropped and the top byte is always 0.
std::uint32_t ToBgr(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

// Entry i belongs to check box i, so this order must match the labels in the constructor; both the
// constructor and accept rely on it.
constexpr std::int32_t kArrowFlags[5] = {DrawLine::kArrowFirst, DrawLine::kArrowSecond,
                                         DrawLine::kArrowMiddle, DrawLine::kArrowMiddleBack,
                                         DrawLine::kLargeArrows};

}  // namespace

DrawLineDialog::DrawLineDialog(const DrawLine::Properties& properties, QWidget* parent)
    : QDialog(parent), result_(properties) {
  setWindowTitle(QStringLiteral("Edit Line Properties"));
  const platform::gui::DialogUnits du(font());

  // The radio buttons stand in the order Solid, Dot, Dash; their ids are the pen styles.
  auto* styleBox = new QGroupBox(QStringLiteral("Line Style"), this);
  auto* styleColumn = new QVBoxLayout(styleBox);
  styles_ = new QButtonGroup(this);
  struct Style {
    const char* label;
    int penStyle;
  };
  // The ids are not in display order, so the style has to be read through checkedId and not from a
  // button's position.
  for (const Style s : {Style{"Solid", 0}, Style{"Dot", 2}, Style{"Dash", 1}}) {
    auto* b = new QRadioButton(QString::fromLatin1(s.label), styleBox);
    styles_->addButton(b, s.penStyle);
    styleColumn->addWidget(b);
  }
  // A pen style without a button here leaves all three unchecked, and accept then keeps the given
  // style unless the user picks one.
  if (QAbstractButton* b = styles_->button(properties.penStyle)) b->setChecked(true);

  auto* colourLabel = new QLabel(QStringLiteral("Line Colour"), this);
  swatch_ = new platform::gui::ColourBox(this);
  swatch_->color = ToColor(properties.colour);
  swatch_->setMinimumSize(du.Size(24, 12));

  auto* arrowBox = new QGroupBox(QStringLiteral("Arrows"), this);
  auto* arrowGrid = new QGridLayout(arrowBox);
  const char* labels[5] = {"Start", "End", "Midpoint", "Midpoint (rev)", "Large"};
  for (int i = 0; i < 5; ++i) {
    arrows_[i] = new QCheckBox(QString::fromLatin1(labels[i]), arrowBox);
    arrows_[i]->setChecked((properties.flags & kArrowFlags[i]) != 0);
    // Fills the grid by columns of three: boxes 0 to 2 go down the first column, and 3 and 4 start
    // the second.
    arrowGrid->addWidget(arrows_[i], i % 3, i / 3);
  }

  control_ = new QLineEdit(QString::fromStdString(properties.control), this);
  control_->setMinimumWidth(du.X(120));
  auto* controlLabel = new QLabel(QStringLiteral("Control String: "), this);
  controlLabel->setBuddy(control_);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  grid->setHorizontalSpacing(du.X(7));
  grid->setVerticalSpacing(du.Y(5));
  grid->addWidget(styleBox, 0, 0, 2, 1);
  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(colourLabel);
  colourRow->addWidget(swatch_);
  colourRow->addStretch(1);
  grid->addLayout(colourRow, 0, 1);
  grid->addWidget(arrowBox, 1, 1);
  auto* controlRow = new QHBoxLayout;
  controlRow->addWidget(controlLabel);
  controlRow->addWidget(control_, 1);
  grid->addLayout(controlRow, 2, 0, 1, 2);
  grid->addWidget(buttons_, 0, 2, 3, 1, Qt::AlignTop);
}

void DrawLineDialog::accept() {
  // checkedId is -1 when no button is checked, and that must not be stored as a pen style.
  if (styles_->checkedId() >= 0) result_.penStyle = styles_->checkedId();
  result_.colour = ToBgr(swatch_->color);
  std::int32_t arrows = 0;
  for (int i = 0; i < 5; ++i)
    if (arrows_[i]->isChecked()) arrows |= kArrowFlags[i];
  // The arrow bits are cleared before the new ones are added, so an unticked box really removes
  // its arrow while the remaining flags pass through unchanged.
  result_.flags = (result_.flags & ~DrawLine::kArrowBits) | arrows;
  result_.control = control_->text().toStdString();
  QDialog::accept();
}

void InstallDrawLineDialog(QWidget* parent) {
  if (!parent) {
    DrawLine::SetPropertiesDialog(nullptr);
    return;
  }
  // `parent` is held as a bare pointer and has to stay alive while the callback is installed. The
  // line's properties are assigned as a whole after OK, and on Cancel they are not touched.
  DrawLine::SetPropertiesDialog([parent](DrawLine::Properties& p) {
    DrawLineDialog dialog(p, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    p = dialog.Result();
    return true;
  });
}
