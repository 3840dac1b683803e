// The options dialog's folder choices, its status line and the copy.
#include "app/TarvisOptionsDlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppSettings.h"
#include "app/LibraryProvisioning.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"

namespace {

// Lets the user choose the library folder and fill it with the installed libraries. Browsing and
// the default button both end in TakeFolder, which marks the folder as needing a copy and checks
// its library version; OnCopy clears the mark when the copy succeeds. StatusText and the copy
// button are both derived from these two flags, so a change to either flag must be followed by
// UpdateStatus.
std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // A lone "/" is kept, so the root never becomes an empty path; "/lib//" comes out as "/lib".
  return folder;
}

// Compares text only: "/lib/" equals "/lib", but "/Lib" differs, and links or ".." are not
// resolved.
bool SameFolder(const std::string& a, const std::string& b) {
  return QString::fromStdString(WithoutTrailingSlashes(a))
             .compare(QString::fromStdString(WithoutTrailingSlashes(b)), Qt::CaseSensitive) == 0;
}

}  // namespace

TarvisOptionsDlg::TarvisOptionsDlg(LibraryProvisioning& provisioning, const std::string& folder,
                                   bool currentValid, QWidget* parent)
    : QDialog(parent), provisioning_(provisioning), currentValid_(currentValid) {
  setWindowTitle(QString::fromLatin1(kCaption));
  const platform::gui::DialogUnits u(font());
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QStringLiteral("Library Directory: the folder the component libraries are read "
                                          "from. Your own VCO and reference libraries are kept there too."),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* row = new QGridLayout;
  folder_ = new QLineEdit(QString::fromStdString(folder), this);
  folder_->setMinimumWidth(u.X(220));
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  browse->setFixedWidth(u.X(16));
  row->addWidget(folder_, 0, 0);
  row->addWidget(browse, 0, 1);
  layout->addLayout(row);
  auto* actions = new QGridLayout;
  auto* setDefault = new QPushButton(QStringLiteral("Set Default Lib Dir"), this);
  copy_ = new QPushButton(QStringLiteral("Copy Lib Files"), this);
  actions->addWidget(setDefault, 0, 0);
  actions->addWidget(copy_, 0, 1);
  actions->setColumnStretch(2, 1);
  layout->addLayout(actions);
  auto* copyNote = new QLabel(QStringLiteral("A new library directory is filled with the libraries of the "
                                             "installation by Copy Lib Files."),
                              this);
  copyNote->setWordWrap(true);
  layout->addWidget(copyNote);
  status_ = new QLabel(this);
  QFont bold = status_->font();
  bold.setBold(true);
  status_->setFont(bold);
  layout->addWidget(status_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  layout->addWidget(buttons);
  // The same condition as in UpdateStatus, which is not called here, so the status line stays
  // blank until a folder is taken or a copy is tried.
  copy_->setEnabled(needsCopy_ && !laterVersion_);

  // Held as a callable so that another picker can take its place. A cancelled file dialog returns
  // an empty string, which OnBrowse takes as no choice.
  picker_ = [this](const std::string& start) {
    return QFileDialog::getExistingDirectory(this, QString::fromLatin1(kPickerTitle),
                                             QString::fromStdString(start))
        .toStdString();
  };
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(setDefault, &QPushButton::clicked, this, [this] { OnSetDefault(); });
  connect(copy_, &QPushButton::clicked, this, [this] { OnCopy(); });
  connect(help, &QPushButton::clicked, this,
          [] { platform::CurrentHelpSink().ShowHelpKeyword(kHelpKeyword); });
  // OK and Cancel only end the dialog with a result. A copy made by the button has already
  // happened, and Cancel does not undo it.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Reads the field as it stands, so text typed by hand counts as much as a folder set by
// TakeFolder. Trailing slashes are kept; OnBrowse and OnSetDefault trim them where they compare.
std::string TarvisOptionsDlg::FolderText() const { return folder_->text().toStdString(); }

QString TarvisOptionsDlg::StatusText() const {
  // Tested first because a later version matters only while a copy is still outstanding.
  if (!needsCopy_) return QStringLiteral("Directory Updated");
  if (laterVersion_) return QStringLiteral("Cannot copy - in use by a later version of Corvelle");
  return QStringLiteral("Directory Not Updated - Press Copy to update");
}

void TarvisOptionsDlg::UpdateStatus() {
  status_->setText(StatusText());
  copy_->setEnabled(needsCopy_ && !laterVersion_);
}

void TarvisOptionsDlg::TakeFolder(const std::string& folder) {
  folder_->setText(QString::fromStdString(folder));
  needsCopy_ = true;
  // Only a strictly later library version blocks the copy; a folder of the program's own version
  // can still be filled. This must be settled before UpdateStatus, which reads both flags.
  laterVersion_ = AppSettings::kProgramVersion < LibraryProvisioning::ReadLibraryVersion(folder);
  UpdateStatus();
}

void TarvisOptionsDlg::OnBrowse() {
  // Browsing starts at the field's folder only if the current folder was reported valid to the
  // constructor, otherwise at the default location.
  const std::string start =
      WithoutTrailingSlashes(currentValid_ ? FolderText() : provisioning_.GetDefaultLibraryLocation());
  const std::string picked = picker_ ? picker_(start) : std::string();
  // Picking the starting folder again changes nothing, so it does not ask for a new copy.
  if (!picked.empty() && !SameFolder(picked, start)) TakeFolder(picked);
}

void TarvisOptionsDlg::OnSetDefault() {
  const std::string location = WithoutTrailingSlashes(provisioning_.GetDefaultLibraryLocation());
  // Without a default location the field and the flags stay as they are.
  if (location.empty()) return;
  // Compared with the field's present text, so a default that is already entered brings a message
  // and does not mark the folder for copying again.
  if (SameFolder(location, FolderText())) {
    platform::ShowMessageBox(kAlreadyDefault);
    return;
  }
  TakeFolder(location);
}

void TarvisOptionsDlg::OnCopy() {
  // A failed copy leaves needsCopy_ set, so the status still asks for a copy and the button's
  // state follows from the same flags.
  needsCopy_ = !provisioning_.CopyLibrariesWithRetry(FolderText());
  UpdateStatus();
}
