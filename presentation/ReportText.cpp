// The whole design report in order: opening block, frequency plan, result sections, closing markers.
#include "presentation/ReportText.h"

#include <utility>

#include "design/PLLSpecifications.h"
#include "loopfilter/LoopFilterManager.h"
#include "presentation/PLLReport.h"
#include "presentation/ReportComponents.h"
#include "presentation/ReportFrequencyPlan.h"
#include "presentation/ReportResultSections.h"
#include "presentation/RichTextReport.h"
#include "presentation/YARichEditDoc.h"

namespace {

// Builds the complete report document and puts it on the report page. MakeReportPart returns a
// maker that creates the report object, and InstallReportText gives that object a writer to run.
// Each run fills a fresh document through WriteReportText, in fixed order from header to end mark,
// and hands it to ShowReportText if the hooks supply a page. The hooks may also supply the time;
// otherwise the local clock is read here.
std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) local = std::tm{};
  return local;
}

// The specifications and the VCO must both exist, as they are used without a check. A design with
// neither a translation loop nor a VCO divider writes nothing here.
void WriteFrequencyPlan(RichTextReport& out, PLLManager& system) {
  const PLLSpecifications& specs = *system.GetSpecifications();
  const VCO& vco = *system.GetVCO();
  if (specs.translationLoop) {
    WriteTranslationLoopDividerTable(out, specs, vco);
  } else if (specs.HasVCODivider()) {
    out.WriteLine(nullptr);
    if (specs.HasMultipleRanges())
      WriteVCODividerTable(out, specs, vco);
    else
      WriteVCODividerText(out, specs, vco, system.GetAnalysisFrequency());
  }
}

}  // namespace

void WriteReportText(RichTextReport& out, PLLReport& report, PLLManager& system, const std::tm& now) {
  out.WriteHeader();
  out.SetFontSize(10);
  WriteReportTitle(out, system.GetDocumentTitle(), FormatReportTime(now));
  WriteReportComponents(out, report, system);
  WriteFrequencyPlan(out, system);
  WriteFixedPrescalerNote(out, *system.GetSpecifications());
  // A system without a filter manager is allowed: the note is then written with a null filter.
  LoopFilterManager* filters = system.GetLoopFilterManager();
  WriteLoopFilterNote(out, report.results.loopFilterDesignNote, filters ? filters->GetFilter() : nullptr);
  out.WriteLine(nullptr);

  // One set of facts serves all three result sections, so they cannot disagree about the system.
  const ReportSystemFacts facts = GatherReportSystemFacts(system, system.GetFrequencyAnalysis());
  WriteFrequencyDomainSection(report, out, *system.GetSpecifications(), *system.GetActiveChip(), facts);
  WriteJitterAndModulationSection(report, out, facts);

  out.WriteLine("       ----    End of Frequency Domain Results   ----\n");
  out.WriteLine(nullptr);
  if (system.IsTimeDomainEnabled()) {
    out.SetBold(1);
    out.WriteLine("Transient Analysis of PLL\n");
    out.SetBold(0);
    WriteTransientSection(report, out, facts);
    out.WriteLine("       ----    End of Time Domain Results   ----\n");
    out.WriteLine(nullptr);
  }
  // This closes the document, so nothing may be written after it.
  out.WriteEnd();
}

void ShowReportText(RichTextReport& text, YARichEditDoc& page) {
  RichTextPageView* view = page.GetView();
  // Streaming replaces the page's whole content, so the position has to be read first.
  const int before = view ? view->GetFirstVisibleLine() : 0;
  text.StreamTo(page);
  if (!view) return;
  const int after = view->GetFirstVisibleLine();
  if (after != before) view->ScrollLines(before - after);
}

void InstallReportText(PLLReport& report, PLLManager& system, ReportTextHooks hooks) {
  // The system is held by reference and must outlive the writer; the hooks are owned by it.
  report.SetTextWriter([&system, hooks = std::move(hooks)](PLLReport& self) {
    RichTextReport text(RichTextReport::kGrowth);
    WriteReportText(text, self, system, hooks.clock ? hooks.clock() : LocalNow());
    // The page is asked for on every run, so it may appear or go away between recalculations.
    if (YARichEditDoc* page = hooks.reportPage ? hooks.reportPage() : nullptr) ShowReportText(text, *page);
  });
}

PLLManagerParts::ChildMaker MakeReportPart(ReportTextHooks hooks) {
  return [hooks = std::move(hooks)](PLLManager& system) -> YAResultsSource* {
    auto* report = new PLLReport(PLLReport::kName, &system);
    // The hooks are copied, not moved, so the maker can be called again.
    InstallReportText(*report, system, hooks);
    system.SetReportSink(report);
    return report;
  };
}
