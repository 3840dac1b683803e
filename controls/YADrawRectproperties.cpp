// Layout of the rectangle's properties dialog, its OK, and the installed drawing-object services.
#include "controls/YADrawRectproperties.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "controls/CEditDrawText.h"
#include "controls/CSchematicComponentProperties.h"
#include "controls/DrawGroupObjProperties.h"
#include "controls/DrawLineDialog.h"
#include "controls/DrawTextBoxProperties.h"
#include "controls/FontSizeChoice.h"
#include "controls/SchematicNameDialogs.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/ImageList.h"
#include "schematic/YADrawIcon.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The given properties are copied into result_ and also fill the controls. Editing touches only
// the controls; accept() carries their values into result_, so after Cancel Result() still equals
// what was passed in.
YADrawRectproperties::YADrawRectproperties(const YADrawRectangle::Properties& properties, QWidget* parent)
    : QDialog(parent), result_(properties) {
  setWindowTitle(QStringLiteral("Rectangle Properties"));
  const platform::gui::DialogUnits du(font());

  caption_ = new QPlainTextEdit(this);
  caption_->setPlainText(Q(properties.caption));
  caption_->setMinimumSize(du.Size(180, 40));

  sizes_ = new QButtonGroup(this);
  QGroupBox* sizeBox = FontSizeChoice(this, sizes_, properties.fontRole);

  auto* modeBox = new QGroupBox(QStringLiteral("Text"), this);
  auto* modeColumn = new QVBoxLayout(modeBox);
  modes_ = new QButtonGroup(this);
  const char* modeLabels[] = {"No Text", "Centred Text", "Top Text - Groupbox"};
  // The index is both the button's id and the captionMode value stored on OK, so the order of the
  // labels must not change: 1 is "Centred Text".
  for (int mode = 0; mode < 3; ++mode) {
    auto* b = new QRadioButton(QString::fromLatin1(modeLabels[mode]), modeBox);
    modes_->addButton(b, mode);
    modeColumn->addWidget(b);
  }
  // A captionMode outside 0 to 2 has no button, and the group then starts with nothing checked.
  if (QAbstractButton* b = modes_->button(properties.captionMode)) b->setChecked(true);

  control_ = new QLineEdit(Q(properties.control), this);
  control_->setMinimumWidth(du.X(120));
  auto* controlLabel = new QLabel(QStringLiteral("Control:"), this);
  controlLabel->setBuddy(control_);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  grid->setHorizontalSpacing(du.X(7));
  grid->setVerticalSpacing(du.Y(5));
  grid->addWidget(caption_, 0, 0, 1, 2);
  grid->addWidget(sizeBox, 1, 0);
  grid->addWidget(modeBox, 1, 1);
  auto* controlRow = new QHBoxLayout;
  controlRow->addWidget(controlLabel);
  controlRow->addWidget(control_, 1);
  grid->addLayout(controlRow, 2, 0, 1, 2);
  // Spans all three rows of the third column, aligned to the top so that the buttons keep their
  // height.
  grid->addWidget(buttons_, 0, 2, 3, 1, Qt::AlignTop);
}

void YADrawRectproperties::accept() {
  result_.caption = caption_->toPlainText().toStdString();
  result_.control = control_->text().toStdString();
  // checkedId() is -1 when nothing is checked; the size or mode the dialog was given is then kept
  // instead of being overwritten with -1.
  if (sizes_->checkedId() >= 0) result_.fontRole = sizes_->checkedId();
  if (modes_->checkedId() >= 0) result_.captionMode = modes_->checkedId();
  // Comes last because it ends exec(), after which the caller reads Result().
  QDialog::accept();
}

// The strip's images in index order; the list lives as long as it is installed.
void InstallDrawObjectDialogs(QWidget* parent) {
  // These run before the null test so that a null parent reaches them as well.
  InstallDrawLineDialog(parent);
  InstallSchematicComponentDialog(parent);
  InstallSchematicNameDialogs(parent);
  InstallDrawTextBoxDialog(parent);
  InstallEditDrawTextDialog(parent);
  InstallDrawGroupDialog(parent);
  if (!parent) {
    YADrawRectangle::SetPropertiesDialog(nullptr);
    YADrawIcon::SetImageSource(nullptr);
    return;
  }
  // The lambda keeps the bare parent pointer, so the parent must outlive the installation. `p` is
  // written only after OK; on Cancel the caller's properties stay as they were.
  YADrawRectangle::SetPropertiesDialog([parent](YADrawRectangle::Properties& p) {
    YADrawRectproperties dialog(p, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    p = dialog.Result();
    return true;
  });
  auto strip = std::make_shared<platform::gui::ImageList>(YADrawIcon::kImageSize);
  // The icons must be numbered from 0 without gaps: the first one Add refuses ends the loop. With
  // 0, 1 and 3 present, 3 would never be loaded.
  for (int i = 0;; ++i) {
    const QString path = QStringLiteral(":/icons/drawicon-%1.png").arg(i);
    if (strip->Add(path) < 0) break;
  }
  // Captured by value, the shared pointer keeps the list alive after this function returns. An
  // empty bitmap is answered as null.
  YADrawIcon::SetImageSource([strip](int index) -> const platform::Bitmap* {
    const platform::Bitmap& b = strip->BitmapAt(index);
    return b.Empty() ? nullptr : &b;
  });
}
