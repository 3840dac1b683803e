// The report-options sheet and the programming assistant: their runners and the sheet's pages.
#include "analysis/SystemDialogs.h"

#include <iterator>
#include <utility>

namespace {

ReportOptionsSheet::Runner& SheetRunner() {
  static ReportOptionsSheet::Runner runner;
  return runner;
}

ProgrammingAssistant::Runner& AssistantRunner() {
  static ProgrammingAssistant::Runner runner;
  return runner;
}

}  // namespace

ReportOptionsSheet::Runner ReportOptionsSheet::SetRunner(Runner runner) {
  return std::exchange(SheetRunner(), std::move(runner));
}

ReportOptionsSheet::ReportOptionsSheet(YAResultsSource* report, bool fractionalN)
    : report_(report), fractionalN_(fractionalN), pages_(std::begin(kPageTitles), std::end(kPageTitles)) {}

bool ReportOptionsSheet::DoModal() {
  const Runner& runner = SheetRunner();
  return runner && runner(*this);
}

ProgrammingAssistant::Runner ProgrammingAssistant::SetRunner(Runner runner) {
  return std::exchange(AssistantRunner(), std::move(runner));
}

void ProgrammingAssistant::Show(const ProgrammingAssistantValues& values) {
  if (const Runner& runner = AssistantRunner()) runner(values);
}
