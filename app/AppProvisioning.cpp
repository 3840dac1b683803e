// The application's library-folder services: provisioning with its retry window, chip library files,
// and the options dialog.
#include "app/CYAApp.h"
#include "app/LibraryProvisioning.h"
#include "app/TarvisOptionsDlg.h"
#include "controls/LibraryUpdateErrorsWindow.h"

// Hands library-folder work to one LibraryProvisioning object, built on first use and kept for
// later calls. Its constructor takes the dereferenced profile, so profile_ must be set before the
// first call. The retry question is supplied as a callback that captures this object, and the
// options dialog works on the same instance.
LibraryProvisioning& CYAApp::Provisioning() {
  if (!provisioning_) {
    provisioning_ = std::make_unique<LibraryProvisioning>(folders_, *profile_, settings_.highestVersionSeen);
    provisioning_->SetRetryAsker([this](const std::string& folder, const std::string& problems) {
      return LibraryUpdateErrorsWindow::AskRetry(
          folder, problems, [this](const std::string& f) { return OpenFolderOnDesktop(f); }, MainWindow());
    });
  }
  return *provisioning_;
}

void CYAApp::ProvisionLibraries() { Provisioning().ProvisionLibraries(); }

bool CYAApp::AddChipLibraryFile(const std::string& path, bool backup) {
  return Provisioning().AddChipLibraryFile(path, backup);
}

bool CYAApp::AddRestrictedChipLibraryFile(const std::string& path) {
  return Provisioning().AddRestrictedChipLibraryFile(path);
}

void CYAApp::OnCustomise() {
  TarvisOptionsDlg dialog(Provisioning(), folders_.LibraryFolder(), folders_.LibraryFolderValid(),
                          MainWindow());
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string folder = dialog.FolderText();
  // An accepted dialog with an empty folder text leaves the library folder as it was.
  if (!folder.empty()) SetLibraryFolder(&folder);
}
