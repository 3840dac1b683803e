// The report-options sheet: building its pages, leaving pages, OK, Cancel and Help.
#include "controls/ReportOptionsDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/ReportOptionPages.h"
#include "platform/core/HelpSink.h"
#include "presentation/PLLReport.h"

// Builds a sheet of five option pages on tabs and moves between them, letting the page being left
// decide whether the move may happen. Each page edits the same report through its own model, so
// values are written page by page through KillActive, not all at once on OK. current_ names the
// page last accepted as active and can differ from the tab on show while a change is being judged.
ReportOptionsDialog::ReportOptionsDialog(PLLReport* report, bool fractionalN, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(ReportOptionsSheet::kCaption));
  tabs_ = new QTabWidget(this);
  auto* noise = new PPPhaseNoiseReport(report);
  noise->EnableFractionalSpurOption(fractionalN ? 1 : 0);
  pages_ = {noise, new PPPhaseJitterReport(report), new PPFMModReport(report), new PPACIReport(report),
            new PPLockTimeReport(report)};
  for (std::size_t i = 0; i < pages_.size(); ++i)
    tabs_->addTab(pages_[i], QString::fromUtf8(ReportOptionsSheet::kPageTitles[i]));
  buttons_ =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons_, &QDialogButtonBox::helpRequested, this,
          [this] { platform::CurrentHelpSink().ShowHelp(pages_[tabs_->currentIndex()]->HelpContext()); });
  // Connected after the tabs are added, because adding the first one already changes the current
  // index and would call KillActive on a page nobody has left.
  connect(tabs_, &QTabWidget::currentChanged, this, &ReportOptionsDialog::OnTabChanged);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons_);
}

void ReportOptionsDialog::OnTabChanged(int index) {
  if (reverting_) return;
  if (!pages_[current_]->KillActive()) {
    // The page refused to be left: it stays on top with the focus it set.
    reverting_ = true;
    // Setting the index emits currentChanged again before it returns; reverting_ makes that nested
    // call return at once, so the refusing page is not checked twice.
    tabs_->setCurrentIndex(current_);
    reverting_ = false;
    return;
  }
  current_ = index;
}

void ReportOptionsDialog::accept() {
  // One page is enough here, since the others were checked when they were left.
  if (!pages_[current_]->KillActive()) return;
  QDialog::accept();
}

void ReportOptionsDialog::reject() {
  pages_[current_]->CancelPage();
  QDialog::reject();
}

void InstallReportOptionsRunner(QWidget* parent) {
  ReportOptionsSheet::SetRunner([parent](ReportOptionsSheet& sheet) {
    auto* report = dynamic_cast<PLLReport*>(sheet.GetReport());
    // A sheet whose report is not a PLLReport gets the same false as a cancelled dialog.
    if (!report) return false;
    ReportOptionsDialog dialog(report, sheet.EnablesFractionalSpurOption(), parent);
    return dialog.exec() == QDialog::Accepted;
  });
}
