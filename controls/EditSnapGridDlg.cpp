// Layout of the grid dialog, its bound spacings and their check.
#include "controls/EditSnapGridDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "controls/ELDblEdit.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"

namespace {

// Edits two grid spacings and two switches on a private copy of the properties. Each spacing is a
// parameter owned by the dialog and shown by an edit box; both name the dialog as their source,
// with an id by which CheckUpdate tells them apart. OK commits both boxes and fills the result
// only when neither refuses, so after a cancel Result() still holds what was passed in.
constexpr std::uint32_t kDisplayFlags = ELDoubleFlags::PrefixInUnits | ELDoubleFlags::EngMultipliers;

}  // namespace

EditSnapGridDlg::EditSnapGridDlg(const GridProperties& properties, QWidget* parent)
    : QDialog(parent), result_(properties) {
  setWindowTitle(QStringLiteral("Edit Grid Properties"));
  snap_.Init("Snap Grid Spacing", this, kSnapId, "m", 5, kDisplayFlags, 0);
  visible_.Init("Visible Grid Spacing", this, kVisibleId, "m", 5, kDisplayFlags, 0);
  snap_.SetValue(properties.snapSpacing, 0);
  visible_.SetValue(properties.visibleSpacing, 0);

  const platform::gui::DialogUnits du(font());
  snapEdit_ = new ELDblEdit(this);
  snapEdit_->setMinimumWidth(du.X(60));
  visibleEdit_ = new ELDblEdit(this);
  visibleEdit_->setMinimumWidth(du.X(60));
  snapBox_ = new QCheckBox(QStringLiteral("Snap to Grid"), this);
  snapBox_->setChecked(properties.snapOn);
  showBox_ = new QCheckBox(QStringLiteral("Show Grid"), this);
  showBox_->setChecked(properties.showGrid);
  auto* snapLabel = new QLabel(QStringLiteral("Snap Grid Spacing"), this);
  snapLabel->setBuddy(snapEdit_);
  auto* visibleLabel = new QLabel(QStringLiteral("Visible Grid Spacing"), this);
  visibleLabel->setBuddy(visibleEdit_);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  grid->setHorizontalSpacing(du.X(7));
  grid->setVerticalSpacing(du.Y(5));
  grid->addWidget(snapLabel, 0, 0);
  grid->addWidget(snapEdit_, 0, 1);
  grid->addWidget(snapBox_, 1, 1);
  grid->addWidget(visibleLabel, 2, 0);
  grid->addWidget(visibleEdit_, 2, 1);
  grid->addWidget(showBox_, 3, 1);
  grid->setRowStretch(4, 1);
  grid->addWidget(buttons_, 0, 2, 5, 1, Qt::AlignTop);

  // The boxes are attached after the spacings have received their starting values.
  snap_.AttachView(snapEdit_);
  visible_.AttachView(visibleEdit_);
}

// Members are destroyed after this body but before the QObject base deletes its children, so boxes
// left to Qt would outlive the spacings they view. Deleting a child also removes it from its
// parent, so Qt does not delete it again.
EditSnapGridDlg::~EditSnapGridDlg() {
  // The edit boxes are views of the two spacings and go before them.
  delete snapEdit_;
  delete visibleEdit_;
}

// Returns 1 to accept and 0 to refuse; an id that belongs to neither spacing is refused without a
// message.
int EditSnapGridDlg::CheckUpdate(int id) {
  if (id != kSnapId && id != kVisibleId) return 0;
  const ELDouble& p = id == kSnapId ? snap_ : visible_;
  // The test is strict: 0.0025 passes, while 0 and negative values are refused, and so is NaN
  // because it compares false.
  if (p.Value() > 0) return 1;
  platform::ShowMessageBox(id == kSnapId ? kSnapRefusal : kVisibleRefusal, platform::MessageButtons::Ok);
  return 0;
}

void EditSnapGridDlg::accept() {
  // The second box is not committed when the first refuses, so at most one refusal is dealt with
  // per OK. Nothing has been written to result_ at this point.
  if (!snapEdit_->Commit() || !visibleEdit_->Commit()) return;
  result_.snapSpacing = snap_.Value();
  result_.visibleSpacing = visible_.Value();
  result_.snapOn = snapBox_->isChecked();
  result_.showGrid = showBox_->isChecked();
  QDialog::accept();
}
