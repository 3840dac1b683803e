// Layout of the drawing options dialog and its OK.
#include "controls/DrawingOptionsDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/gui/ColourBox.h"
#include "platform/gui/DialogFields.h"
#include "platform/gui/DialogUnits.h"

namespace {

// Edits a copy of the drawing options. The constructor turns the packed colours into QColor for
// the swatches and checks the radio button whose id is the pen style; accept() goes the other way
// through ToBgr and the checked id. result_ changes only after the radius has passed its range
// check, so a refusal or Cancel leaves the options as given.
constexpr int kSolid = 0, kDash = 1, kDot = 2;

// Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the low 24 are
// ignored.
QColor ToColor(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Inverse of ToColor for the low 24 bits: red 255, green 128, blue 0 packs to 0x0080FF. The top
// byte comes out 0 and alpha is dropped.
std::uint32_t ToBgr(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

}  // namespace

DrawingOptionsDialog::DrawingOptionsDialog(const YADrawOptions& options, QWidget* parent)
    : QDialog(parent), result_(options) {
  setWindowTitle(QStringLiteral("Drawing Options"));
  const platform::gui::DialogUnits du(font());

  auto* styleBox = new QGroupBox(QStringLiteral("Line Style"), this);
  auto* styleColumn = new QVBoxLayout(styleBox);
  styles_ = new QButtonGroup(this);
  struct Style {
    const char* label;
    int penStyle;
  };
  for (const Style s : {Style{"Solid", kSolid}, Style{"Dot", kDot}, Style{"Dash", kDash}}) {
    auto* b = new QRadioButton(QString::fromLatin1(s.label), styleBox);
    // Ids are pen styles and not positions: Dot is second in the column with id 2, Dash third with
    // id 1.
    styles_->addButton(b, s.penStyle);
    styleColumn->addWidget(b);
  }
  // Any style the dialog has no button for shows as Solid.
  const int shown = options.penStyle == kDot || options.penStyle == kDash ? options.penStyle : kSolid;
  // `shown` is one of the three ids added above, so button() finds a button; a pen style of 4, for
  // example, checks Solid, and OK then stores 0.
  styles_->button(shown)->setChecked(true);

  lineSwatch_ = new platform::gui::ColourBox(this);
  lineSwatch_->color = ToColor(options.lineColour);
  lineSwatch_->setMinimumSize(du.Size(24, 12));
  textSwatch_ = new platform::gui::ColourBox(this);
  textSwatch_->color = ToColor(options.textColour);
  textSwatch_->setMinimumSize(du.Size(24, 12));

  radius_ = new QLineEdit(QString::number(options.dotRadius), this);
  radius_->setMaximumWidth(du.X(40));
  auto* radiusLabel = new QLabel(QStringLiteral("Dot Radius"), this);
  radiusLabel->setBuddy(radius_);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(du.X(7));
  fields->setVerticalSpacing(du.Y(5));
  fields->addWidget(new QLabel(QStringLiteral("Line Colour"), this), 0, 0);
  fields->addWidget(lineSwatch_, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("Text Colour"), this), 1, 0);
  fields->addWidget(textSwatch_, 1, 1);
  fields->addWidget(radiusLabel, 2, 0);
  fields->addWidget(radius_, 2, 1);
  fields->setRowStretch(3, 1);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  grid->setHorizontalSpacing(du.X(10));
  grid->addWidget(styleBox, 0, 0, Qt::AlignTop);
  grid->addLayout(fields, 0, 1);
  grid->addWidget(buttons_, 0, 2, Qt::AlignTop);
}

void DrawingOptionsDialog::accept() {
  int radius = 0;
  // Checked before anything is written to result_, so a refused radius cannot leave new colours
  // beside the old radius.
  if (!platform::gui::ReadIntField(radius_, kMinRadius, kMaxRadius, &radius)) return;
  result_.penStyle = styles_->checkedId() >= 0 ? styles_->checkedId() : kSolid;
  result_.lineColour = ToBgr(lineSwatch_->color);
  result_.textColour = ToBgr(textSwatch_->color);
  result_.dotRadius = radius;
  QDialog::accept();
}
