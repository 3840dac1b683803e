// The report-options sheet and the programming assistant: their runners and the sheet's pages.
#include "analysis/SystemDialogs.h"

#include <iterator>
#include <utility>

#include "analysis/InstalledHook.h"

// Shows both dialogs through replaceable callbacks: InstalledHook holds a runner per dialog class,
// SetRunner installs it, and DoModal or Show looks it up at each call.
ReportOptionsSheet::Runner ReportOptionsSheet::SetRunner(Runner runner) {
  return InstalledHook<ReportOptionsSheet, Runner>::Set(std::move(runner));
}

// The report is only pointed to, so it must outlive the sheet.
ReportOptionsSheet::ReportOptionsSheet(YAResultsSource* report, bool fractionalN)
    : report_(report), fractionalN_(fractionalN), pages_(std::begin(kPageTitles), std::end(kPageTitles)) {}

bool ReportOptionsSheet::DoModal() {
  const Runner& runner = InstalledHook<ReportOptionsSheet, Runner>::Get();
  // Testing the runner first matters, because calling an empty std::function throws.
  return runner && runner(*this);
}

ProgrammingAssistant::Runner ProgrammingAssistant::SetRunner(Runner runner) {
  return InstalledHook<ProgrammingAssistant, Runner>::Set(std::move(runner));
}

void ProgrammingAssistant::Show(const ProgrammingAssistantValues& values) {
  if (const Runner& runner = InstalledHook<ProgrammingAssistant, Runner>::Get()) runner(values);
}
