// Layout of the component's properties dialog and its OK.
#include "controls/CSchematicComponentProperties.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/core/DialogData.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/ColourBox.h"
#include "platform/gui/DialogUnits.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The low byte is red, the next green, the third blue: 0xFF8040 gives red 0x40, green 0x80 and
// blue 0xFF. A fourth byte is ignored.
QColor ToColor(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The reverse of ToColor. Alpha is dropped and the top byte comes out zero.
std::uint32_t ToBgr(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

// Indexed like the labels in the constructor and like Pin(): North, South, East, West. The three
// orders must change together.
constexpr std::uint32_t kPinBits[4] = {0x10, 0x20, 0x40, 0x80};

}  // namespace

// The given values are copied into result_ and shown in the fields. From then on edits live in the
// widgets alone until accept() gathers them, so Cancel leaves result_ as it was given.
CSchematicComponentProperties::CSchematicComponentProperties(const SchematicComponent::Properties& properties,
                                                             QWidget* parent)
    : QDialog(parent), result_(properties) {
  setWindowTitle(QStringLiteral("Edit Component Properties"));
  const platform::gui::DialogUnits du(font());

  designator_ = new QLineEdit(Q(properties.designator), this);
  value_ = new QLineEdit(Q(properties.value), this);
  designator_->setMinimumWidth(du.X(100));
  value_->setMinimumWidth(du.X(100));
  // An empty label shows nothing, whatever its visibility says.
  designatorVisible_ = new QCheckBox(QStringLiteral("Visible"), this);
  // accept() reads this box and not the old flag, so OK on an empty designator stores the flag as
  // off unless the user ticks it. The value's box below works the same way.
  designatorVisible_->setChecked(properties.designatorVisible && !properties.designator.empty());
  // Both boxes read "Visible" on screen; the accessible names tell them apart for a screen reader.
  designatorVisible_->setAccessibleName(QStringLiteral("Reference Designator Visible"));
  valueVisible_ = new QCheckBox(QStringLiteral("Visible"), this);
  valueVisible_->setChecked(properties.valueVisible && !properties.value.empty());
  valueVisible_->setAccessibleName(QStringLiteral("Value Visible"));
  auto* designatorLabel = new QLabel(QStringLiteral("Reference Designator"), this);
  designatorLabel->setBuddy(designator_);
  auto* valueLabel = new QLabel(QStringLiteral("Value"), this);
  valueLabel->setBuddy(value_);

  link_ = new QLineEdit(Q(properties.link), this);
  auto* linkLabel = new QLabel(QStringLiteral("Label (for linking)  "), this);
  linkLabel->setBuddy(link_);
  auto* linkNote = new QLabel(
      QStringLiteral("If no label provided, Ref Des used for linking - this is the original behaviour"),
      this);
  linkNote->setWordWrap(true);

  // Six significant digits at most, without trailing zeros: 1.0 shows as "1" and 1.2345678 as
  // "1.23457". accept() reads this text back, so OK takes the scale as shown.
  scale_ = new QLineEdit(QString::number(properties.scale, 'g', 6), this);
  scale_->setMaximumWidth(du.X(40));
  auto* scaleLabel = new QLabel(QStringLiteral("scale"), this);
  scaleLabel->setBuddy(scale_);
  swatch_ = new platform::gui::ColourBox(this);
  swatch_->color = ToColor(properties.colour);
  swatch_->setMinimumSize(du.Size(24, 12));
  auto* colourLabel = new QLabel(QStringLiteral("colour "), this);

  control_ = new QLineEdit(Q(properties.control), this);
  auto* controlLabel = new QLabel(QStringLiteral("Control String: "), this);
  controlLabel->setBuddy(control_);

  pinGroup_ = new QGroupBox(QStringLiteral("Pins"), this);
  auto* pinRow = new QHBoxLayout(pinGroup_);
  const char* pinLabels[4] = {"North", "South", "East", "West"};
  for (int i = 0; i < 4; ++i) {
    pins_[i] = new QCheckBox(QString::fromLatin1(pinLabels[i]), pinGroup_);
    // Pins of 0x50, for example, tick North (0x10) and East (0x40).
    pins_[i]->setChecked((properties.pins & kPinBits[i]) != 0);
    pinRow->addWidget(pins_[i]);
  }
  // The boxes are built even for a symbol without pin options, so Pin() stays valid; the group is
  // just hidden, and accept() tests the same flag before it reads them.
  pinGroup_->setVisible(properties.hasPinOptions);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  // accept() is virtual, so naming QDialog's here still reaches the override below with its scale
  // check.
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Created without a parent; the outer layout takes ownership when the grid is added to it.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(du.X(7));
  grid->setVerticalSpacing(du.Y(5));
  grid->addWidget(designatorLabel, 0, 0);
  grid->addWidget(designator_, 0, 1);
  grid->addWidget(designatorVisible_, 0, 2);
  grid->addWidget(valueLabel, 1, 0);
  grid->addWidget(value_, 1, 1);
  grid->addWidget(valueVisible_, 1, 2);
  grid->addWidget(linkLabel, 2, 0);
  grid->addWidget(link_, 2, 1, 1, 2);
  grid->addWidget(linkNote, 3, 0, 1, 3);
  auto* scaleRow = new QHBoxLayout;
  scaleRow->addWidget(scale_);
  scaleRow->addSpacing(du.X(14));
  scaleRow->addWidget(colourLabel);
  scaleRow->addWidget(swatch_);
  scaleRow->addStretch(1);
  grid->addWidget(scaleLabel, 4, 0);
  grid->addLayout(scaleRow, 4, 1, 1, 2);
  grid->addWidget(controlLabel, 5, 0);
  grid->addWidget(control_, 5, 1, 1, 2);
  grid->addWidget(pinGroup_, 6, 0, 1, 3);
  // Spare width goes to the column of edit fields; labels and check boxes keep their size.
  grid->setColumnStretch(1, 1);

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  outer->setSpacing(du.X(7));
  outer->addLayout(grid, 1);
  outer->addWidget(buttons_, 0, Qt::AlignTop);
}

// With the designator focused and selected, typing replaces it straight away.
void CSchematicComponentProperties::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  designator_->selectAll();
  designator_->setFocus();
}

// The scale is the one field that can be refused, so it is checked before anything is written: a
// refused OK leaves result_ whole, never half updated.
void CSchematicComponentProperties::accept() {
  double scale = result_.scale;
  // An empty message means the text was accepted and `scale` holds the number.
  const std::string message = platform::ReadDoubleField(
      scale_->text().toStdString(), SchematicComponent::kMinScale, SchematicComponent::kMaxScale, &scale);
  if (!message.empty()) {
    platform::ShowMessageBox(message, platform::MessageButtons::Ok);
    scale_->setFocus(Qt::OtherFocusReason);
    scale_->selectAll();
    return;
  }
  result_.designator = designator_->text().toStdString();
  result_.value = value_->text().toStdString();
  result_.designatorVisible = designatorVisible_->isChecked();
  result_.valueVisible = valueVisible_->isChecked();
  result_.link = link_->text().toStdString();
  result_.scale = scale;
  result_.colour = ToBgr(swatch_->color);
  result_.control = control_->text().toStdString();
  // Without pin options the stored pins stay untouched. With them the value is built from zero, so
  // it holds just the four bits: North and West ticked give 0x90.
  if (result_.hasPinOptions) {
    std::uint32_t pins = 0;
    for (int i = 0; i < 4; ++i)
      if (pins_[i]->isChecked()) pins |= kPinBits[i];
    result_.pins = pins;
  }
  // Comes last, because it ends exec() and the caller then reads Result().
  QDialog::accept();
}

// The installed function keeps the bare `parent` pointer, so call this with null before that
// widget is destroyed.
void InstallSchematicComponentDialog(QWidget* parent) {
  if (!parent) {
    SchematicComponent::SetPropertiesDialog(nullptr);
    return;
  }
  SchematicComponent::SetPropertiesDialog([parent](SchematicComponent::Properties& p) {
    CSchematicComponentProperties dialog(p, parent);
    // Cancel leaves the caller's properties untouched and reports false; OK replaces them as a
    // whole.
    if (dialog.exec() != QDialog::Accepted) return false;
    p = dialog.Result();
    return true;
  });
}
