// The "Report Options" sheet: the five pages on tabs with OK, Cancel and Help, and the runner the GUI
// installs.
#pragma once

#include <QDialog>
#include <vector>

#include "analysis/SystemDialogs.h"

class PLLReport;
class QDialogButtonBox;
class QTabWidget;
class ReportOptionPageWidget;

// A page writes its values when it is left for another and when the sheet
// closes with OK on it; a page that refuses keeps the focus. Cancel keeps
// what pages left earlier wrote.
class ReportOptionsDialog : public QDialog {
 public:
  ReportOptionsDialog(PLLReport* report, bool fractionalN, QWidget* parent = nullptr);

  void accept() override;
  void reject() override;

  QTabWidget* Tabs() const { return tabs_; }
  ReportOptionPageWidget* Page(int index) const { return pages_.at(index); }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  void OnTabChanged(int index);

  QTabWidget* tabs_;
  QDialogButtonBox* buttons_;
  std::vector<ReportOptionPageWidget*> pages_;
  int current_ = 0;
  bool reverting_ = false;
};

// Installs the runner of every report-options sheet: the dialog over `parent`.
void InstallReportOptionsRunner(QWidget* parent);
