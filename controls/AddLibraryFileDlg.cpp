// Layout of the add-library-file dialog in dialog units, filling its fields when shown, Browse, and OK
// reading them.
#include "controls/AddLibraryFileDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/gui/DialogUnits.h"

namespace {

// Lays out a fixed-size dialog by hand and moves a path and a backup flag between data_ and its
// widgets. The setters fill data_ before the dialog runs, the first show copies it into the
// fields, and OK copies the fields back before the dialog closes. Browse goes through data_ as
// well, with the chooser that is currently set.
void Place(QWidget* w, const platform::gui::DialogUnits& du, int x, int y, int width, int height) {
  w->setGeometry(du.X(x), du.Y(y), du.X(width), du.Y(height));
}

}  // namespace

AddLibraryFileDlg::AddLibraryFileDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Add Library File"));
  const platform::gui::DialogUnits du(font());
  intro_ = new QLabel(
      QStringLiteral(
          "To install an updated version of the Veltronic.lib chip \nlibrary file, or to install an "
          "additional library file to add extra\ndevices to Corvelle, locate the library file here "
          "and press OK:"),
      this);
  intro_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  intro_->setWordWrap(true);
  Place(intro_, du, 15, 21, 210, 25);
  pathEdit_ = new QLineEdit(this);
  Place(pathEdit_, du, 11, 54, 189, 14);
  browse_ = new QPushButton(QStringLiteral("Browse"), this);
  // Push buttons in a QDialog are auto-default, so Enter would press this one while it has the
  // focus. Turning that off here and on Cancel leaves Enter to OK.
  browse_->setAutoDefault(false);
  Place(browse_, du, 205, 54, 29, 14);
  backupBox_ = new QCheckBox(QStringLiteral("Backup existing file (if it exists)"), this);
  Place(backupBox_, du, 12, 78, 115, 10);
  backupNote_ = new QLabel(
      QStringLiteral(
          "It is recommended that you leave this checked, and if\nyou are replacing an existing file "
          "it will be moved to a \nsubdirectory ./backup_YYYY_MM_DD"),
      this);
  backupNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  backupNote_->setWordWrap(true);
  Place(backupNote_, du, 25, 91, 189, 25);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  Place(ok_, du, 126, 119, 50, 14);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setAutoDefault(false);
  Place(cancel_, du, 188, 119, 50, 14);
  setFixedSize(du.Size(245, 140));
  connect(browse_, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

AddLibraryFileDlg::~AddLibraryFileDlg() = default;

void AddLibraryFileDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown more than once, for example after being hidden. Filling only the first
  // time keeps what the user has typed, but a path set after that no longer reaches the field.
  if (filled_) return;
  filled_ = true;
  pathEdit_->setText(QString::fromStdString(data_.path));
  backupBox_->setChecked(data_.backup != 0);
  pathEdit_->setFocus(Qt::OtherFocusReason);
}

void AddLibraryFileDlg::OnBrowse() {
  // The search starts from the text now in the field, typed or not, and the field changes only
  // when Browse returns true.
  if (data_.Browse(pathEdit_->text().toStdString(), *chooser_))
    pathEdit_->setText(QString::fromStdString(data_.path));
}

// The fields are read before the base call ends the dialog, so Path and Backup are current when
// exec returns. Cancel goes to reject and skips this.
void AddLibraryFileDlg::accept() {
  data_.path = pathEdit_->text().toStdString();
  data_.backup = backupBox_->isChecked() ? 1 : 0;
  QDialog::accept();
}
