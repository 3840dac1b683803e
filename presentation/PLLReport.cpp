// The design report's item queries and setters, its range check, broadcasts and design-record exchange.
#include "presentation/PLLReport.h"

#include <utility>

#include "analysis/PLLManager.h"
#include "design/PLLContext.h"

namespace {

// Both ends count as inside. A NaN fails the comparisons and so counts as outside.
bool Within(double x, double low, double high) { return low <= x && x <= high; }

}  // namespace

PLLReport::PLLReport(const char* name, YAWorkbookDocObject* parent)
    : YAWorkbookDocObject(parent), YAResultsSource(name, parent) {
  // A new report starts with five offsets, one per decade from 100 to 1000000; loading a document
  // can replace them.
  for (const double offset : {100.0, 1000.0, 10000.0, 100000.0, 1000000.0}) {
    PhaseNoiseEntry entry;
    entry.offset = offset;
    phaseNoiseEntries.push_back(entry);
  }
}

PLLReport::~PLLReport() = default;

YAResult* PLLReport::CreateResult(int, int) { return nullptr; }

void PLLReport::Broadcast(int code, int arg) { OnBroadcast(code, arg); }

void PLLReport::OnBroadcast(int code, int arg) {
  switch (code) {
    case kSweepBegins:
      sweepInProgress_ = 1;
      // The runner is taken over when the sweep begins, so a SetSweepRunner call during a sweep
      // counts only from the next begin broadcast.
      runningSweep_ = sweepRunner_;
      break;
    case kSweepEnds:
      sweepInProgress_ = 0;
      runningSweep_ = nullptr;
      break;
    case kDocumentLoaded:
      options.ndaRequired = arg != 0;
      break;
    default:
      break;
  }
}

int PLLReport::ValidateInputs(int) { return 1; }

void PLLReport::UpdateOutputMask() { outputMask_ = inputMask_; }

int PLLReport::CalculateResult(YAResult*, int) { return 0; }

void PLLReport::Calculate(YARecalcManager*, int) {
  // The figures have already arrived through the setters by now; without a writer they simply stay
  // in results.
  if (textWriter_) textWriter_(*this);
}

void PLLReport::ConnectDataSources(YADataSource* frequencyAnalysis, YADataSource* timeDomain) {
  if (frequencyAnalysis) frequencyAnalysis->AddUser(this, 0xFFFFFFFFu, 2);
  if (timeDomain) timeDomain->AddUser(this, 0xFFFFFFFFu, 4);
}

void PLLReport::ConnectPart(PLLManager& system) {
  // A child that is not a data source casts to null, and ConnectDataSources skips null sources.
  ConnectDataSources(dynamic_cast<YADataSource*>(system.FindChild("FreqDomain")),
                     dynamic_cast<YADataSource*>(system.FindChild("TimeDomain")));
}

// Only the low byte is kept: 1 stays 1, but 256 is stored as 0.
void PLLReport::SetNdaRequired(int flag) { options.ndaRequired = flag & 0xFF; }

void PLLReport::ApplyContext(const PLLContext& context) {
  options.jitter = context.IsJitterIntegrationEnabled();
  options.jitterStart = context.jitterStartFrequency;
  options.jitterStop = context.jitterStopFrequency;
  options.ndaRequired = context.IsNDAChip();
}

// Writes back the jitter settings only; the NDA flag travels one way, from the context to the
// report.
void PLLReport::FillContext(PLLContext& context) const {
  context.SetJitterIntegrationEnabled(options.jitter);
  context.jitterStartFrequency = options.jitterStart;
  context.jitterStopFrequency = options.jitterStop;
}

void PLLReport::DisableItemsOutsideRange(double low, double high) {
  // The limits may come in either order.
  if (low > high) std::swap(low, high);
  ReportOptions& o = options;
  if (o.jitterFilter == ReportOptions::kSinglePole) {
    // The single-pole filter needs a decade of margin on both sides: a jitter band of 1000 to
    // 1000000 stays on only if the range covers 100 to 10000000.
    if (!Within(o.jitterStart / 10, low, high) || !Within(10 * o.jitterStop, low, high)) o.jitter = 0;
  } else if (!Within(o.jitterStart, low, high) || !Within(o.jitterStop, low, high)) {
    o.jitter = 0;
  }
  // The range must reach from a quarter of the loop bandwidth to 1.25 times the symbol filter
  // cutoff. With 1000 and 10000 that is 250 to 12500.
  if (!Within(0.25 * o.carrierLoopBandwidth, low, high) || !Within(1.25 * o.symbolFilterCutoff, low, high))
    o.carrierRecovery = 0;
  // Residual FM and the FM signal-to-noise ratio use the same band, so they go off together.
  if (!Within(o.fmStart, low, high) || !Within(o.fmStop, low, high)) {
    o.residualFm = 0;
    o.fmSnr = 0;
  }
  // Both edges of the channel must fit, not just its centre: offset 200000 with bandwidth 30000
  // needs 185000 to 215000.
  if (!Within(o.acp1Offset - o.acp1Bandwidth / 2, low, high) ||
      !Within(o.acp1Offset + o.acp1Bandwidth / 2, low, high))
    o.acp1 = 0;
  if (!Within(o.acp2Offset - o.acp2Bandwidth / 2, low, high) ||
      !Within(o.acp2Offset + o.acp2Bandwidth / 2, low, high))
    o.acp2 = 0;
}

int PLLReport::IsPhaseNoiseTableEnabled() {
  // Asking has a side effect: it marks the old table as not computed until new entries arrive. The
  // other queries that clear a computed flag work alike, so call them before delivering figures,
  // never just to read an option.
  results.phaseNoiseTableComputed = 0;
  return options.phaseNoiseTable;
}

double PLLReport::GetPhaseNoiseOffset(int index) const {
  if (index < 0 || index >= static_cast<int>(phaseNoiseEntries.size())) return 0;
  return phaseNoiseEntries[static_cast<std::size_t>(index)].offset;
}

void PLLReport::SetPhaseNoiseEntry(int index, const PhaseNoiseEntry& entry) {
  const int count = static_cast<int>(phaseNoiseEntries.size());
  if (index < 0 || index >= count) return;
  phaseNoiseEntries[static_cast<std::size_t>(index)] = entry;
  // Only the last entry completes the table, so entries should come in ascending order. With five
  // offsets, index 4 sets the flag.
  if (index == count - 1) results.phaseNoiseTableComputed = 1;
}

int PLLReport::IsJitterEnabled() {
  results.jitterComputed = 0;
  return options.jitter;
}

void PLLReport::SetJitter(double value) {
  // During a sweep the value belongs to a sweep point and goes to the runner, leaving
  // results.jitter untouched. Without a runner it is dropped.
  if (sweepInProgress_) {
    if (runningSweep_) runningSweep_->RecordJitter(value);
    return;
  }
  results.jitter = value;
  results.jitterComputed = 1;
}

int PLLReport::IsCarrierRecoveryEnabled() {
  results.carrierRecoveryComputed = 0;
  return options.carrierRecovery;
}

void PLLReport::SetCarrierRecoveryJitter(double value) {
  results.carrierRecoveryJitter = value;
  results.carrierRecoveryComputed = 1;
}

int PLLReport::IsResidualFmEnabled() {
  // This flag also covers the FM signal-to-noise ratio, and IsFmSnrEnabled does not clear it. Ask
  // this before either FM figure is set, or the mark of a figure just delivered is lost.
  results.fmComputed = 0;
  return options.residualFm;
}

void PLLReport::SetResidualFm(double hz) {
  results.residualFm = hz;
  results.fmComputed = 1;
}

void PLLReport::SetFmSnr(double db) {
  results.fmSnr = db;
  results.fmComputed = 1;
}

int PLLReport::IsAcpEnabled1() {
  results.acp1Computed = 0;
  return options.acp1;
}

void PLLReport::SetAcp1(double dbc) {
  results.acp1 = dbc;
  results.acp1Computed = 1;
}

int PLLReport::IsAcpEnabled2() {
  results.acp2Computed = 0;
  return options.acp2;
}

void PLLReport::SetAcp2(double dbc) {
  results.acp2 = dbc;
  results.acp2Computed = 1;
}

int PLLReport::IsRefSpursEnabled() {
  results.refSpursComputed = 0;
  return options.refSpurs;
}

void PLLReport::SetRefSpur(int k, double dbc) {
  // k counts from 1, so 1 to 3 land in elements 0 to 2.
  if (k >= 1 && k <= 3) results.refSpurs[k - 1] = dbc;
  results.refSpursComputed = 1;
}

void PLLReport::ResizeFracSpurs() {
  // A negative count is treated as zero. An unchanged size keeps the old levels, while a new size
  // resets them all.
  const std::size_t count = options.fracSpurCount > 0 ? static_cast<std::size_t>(options.fracSpurCount) : 0;
  if (results.fracSpurs.size() == count) return;
  results.fracSpurs.assign(count, SpurLevel());
}

int PLLReport::IsFracSpurEnabled() {
  if (options.fracSpurs) ResizeFracSpurs();
  results.fracSpursComputed = 0;
  return options.fracSpurs;
}

void PLLReport::SetFracSpur(int index, const SpurLevel& spur) {
  // Index 0 starts a new series and fits the list to the current option, so deliver from 0
  // upwards. With three spurs, index 2 marks the set as computed.
  if (index == 0) ResizeFracSpurs();
  const int count = static_cast<int>(results.fracSpurs.size());
  if (index < 0 || index >= count) return;
  results.fracSpurs[static_cast<std::size_t>(index)] = spur;
  if (index == count - 1) results.fracSpursComputed = 1;
}

int PLLReport::GetSpurEstimateCount() const {
  // The count ignores whether fractional spurs are switched on: 3 plus the boundary spur gives 4.
  return options.fracSpurCount + (options.integerBoundarySpur ? 1 : 0);
}

int PLLReport::IsIntegerBoundarySpurEnabled(int notApplicable) {
  // Not applicable overrides the option, so the caller gets 0 even when the item is switched on.
  if (notApplicable) {
    results.integerBoundaryState = kBoundaryNotApplicable;
    return 0;
  }
  // The state stays pending until SetIntegerBoundarySpur delivers a level, also when the option is
  // off.
  results.integerBoundaryState = kBoundaryPending;
  return options.integerBoundarySpur;
}

void PLLReport::SetIntegerBoundarySpur(const SpurLevel& spur) {
  results.integerBoundarySpur = spur;
  results.integerBoundaryState = kBoundaryComputed;
}

int PLLReport::IsFreqLockEnabled() {
  // The two tolerances have separate flags, so one lock time can be present while the other stays
  // uncomputed.
  results.freqLock1Computed = results.freqLock2Computed = 0;
  return options.freqLock;
}

int PLLReport::IsPhaseLockEnabled() {
  results.phaseLock1Computed = results.phaseLock2Computed = 0;
  return options.phaseLock;
}

int PLLReport::IsLockDetectEnabled() {
  results.lockDetectComputed = 0;
  return options.lockDetect;
}

void PLLReport::SetFreqLockTime1(double s) {
  results.freqLockTime1 = s;
  results.freqLock1Computed = 1;
}

void PLLReport::SetFreqLockTime2(double s) {
  results.freqLockTime2 = s;
  results.freqLock2Computed = 1;
}

void PLLReport::SetPhaseLockTime1(double s) {
  results.phaseLockTime1 = s;
  results.phaseLock1Computed = 1;
}

void PLLReport::SetPhaseLockTime2(double s) {
  results.phaseLockTime2 = s;
  results.phaseLock2Computed = 1;
}

void PLLReport::SetLockDetectTime(double s) {
  results.lockDetectTime = s;
  results.lockDetectComputed = 1;
}

void PLLReport::SetTransient(int kind, double startHz, double finalHz, double simulatedTime, double voltage) {
  results.transientKind = kind;
  results.transientStart = startHz;
  results.transientFinal = finalHz;
  results.simulatedTime = simulatedTime;
  results.finalTuningVoltage = voltage;
}
