// The tutorial design in a full System over the shipped libraries, recalculated without a display:
// shared by the end-to-end tests and the System benchmarks.
#pragma once

#include <ctime>
#include <memory>

#include "analysis/FrequencyAnalysis.h"
#include "tests/analysis/HeadlessSystem.h"
#include "analysis/PLLSweepAnalysis.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/FullSystem.h"
#include "presentation/PLLReport.h"

// The design is pushed in through the design-record transfer; nothing is recalculated yet. The
// report's clock is fixed and counts the texts written.
struct TutorialWorld {
  TutorialWorld() {
    RegisterLoopFilterTypes();
    doc.GetRecalcManager()->SetErrorSink(&log);
    doc.GetRecalcManager()->autoRecalc = 0;
    ReportTextHooks hooks;
    hooks.clock = [this] {
      ++reportsWritten;
      return std::tm{};
    };
    system = MakeFullSystem("System", &doc, hooks);
    design.SetTutorialDesign();
    design.SetResetLoopFilter(1);
    design.SetResetOtherParameters(1);
    system->ApplyContext(&design);
    analysis = dynamic_cast<FrequencyAnalysis*>(system->FindChild("FreqDomain"));
    report = dynamic_cast<PLLReport*>(system->FindChild(PLLReport::kName));
    sweep = dynamic_cast<PLLSweepAnalysis*>(system->FindChild("Sweep"));
    filter = system->GetLoopFilterManager()->GetFilter();
  }
  bool Complete() const { return analysis && report && sweep && filter; }

  ShippedDataHost libraries;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  CYAWorkbookDoc doc{"Workbook"};
  YATextMessageLog log;
  int reportsWritten = 0;
  std::unique_ptr<PLLManager> system;
  PLLContext design;
  FrequencyAnalysis* analysis = nullptr;
  PLLReport* report = nullptr;
  PLLSweepAnalysis* sweep = nullptr;
  LoopFilter* filter = nullptr;
};
