// The System with every component the layers build, wired as the document wires it.
#include "presentation/FullSystem.h"

#include <utility>

#include "analysis/AuxiliaryOutputs.h"
#include "analysis/FrequencyAnalysis.h"
#include "analysis/PLLSweepAnalysis.h"
#include "analysis/PLLTimeSimulation.h"
#include "analysis/SystemFrequencyHost.h"
#include "presentation/PLLReport.h"

PLLManagerParts FullSystemParts(ReportTextHooks hooks) {
  PLLManagerParts parts;
  parts.auxOutputs = MakeSystemAuxiliaryOutputs;
  parts.frequencyAnalysis = MakeSystemFrequencyAnalysis;
  parts.timeSimulation = MakeSystemTimeSimulation;
  parts.report = MakeReportPart(std::move(hooks));
  parts.sweep = [](PLLManager& m) -> YAResultsSource* { return new PLLSweepAnalysis("Sweep", &m, &m); };
  return parts;
}

std::unique_ptr<PLLManager> MakeFullSystem(const char* name, YAWorkbookDocObject* document,
                                           ReportTextHooks hooks) {
  auto system = std::make_unique<PLLManager>(name, document, FullSystemParts(std::move(hooks)));
  // Every part, the report included, subscribes with the System's own components.
  system->ConnectDataSources();
  auto* report = dynamic_cast<PLLReport*>(system->FindChild(PLLReport::kName));
  auto* sweep = dynamic_cast<PLLSweepAnalysis*>(system->FindChild("Sweep"));
  if (sweep && report) report->SetSweepRunner(&sweep->Runner());
  return system;
}
