// PLLSweepAnalysis and its sweep runner.
#include "analysis/PLLSweepAnalysis.h"

#include <algorithm>
#include <cstdint>

#include "analysis/PLLManager.h"
#include "analysis/TimeSimulationRun.h"
#include "dataflow/LoadedCount.h"
#include "dataflow/YAFormattedTextResult.h"
#include "design/PLLContext.h"
#include "foundation/CheckedInt.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "models/LoadOrKeep.h"
#include "platform/core/Archive.h"

void SweepRunner::Reset() {
  owner_ = nullptr;
  manager_ = nullptr;
  filter_ = nullptr;
  range_ = nullptr;
  iterator_.reset();
}

void SweepRunner::BroadcastAll(int code) {
  if (manager_) manager_->Broadcast(code, 0);
  if (broadcastToDocument) broadcastToDocument(code, this);
}

void SweepRunner::Begin(PLLManager* manager) {
  manager_ = manager;
  filter_ =
      manager && manager->GetLoopFilterManager() ? manager->GetLoopFilterManager()->GetFilter() : nullptr;
  if (filter_) savedBandwidth_ = filter_->loopBandwidth.Value();
  BroadcastAll(kBegin);
  if (range_) {
    iterator_ = std::make_unique<YARangeIterator>();
    iterator_->more = range_->First(*iterator_);
  }
}

int SweepRunner::More() {
  if (!iterator_) {
    index_ = 0;
    return 0;
  }
  return iterator_->more ? 1 : 0;
}

void SweepRunner::Step() {
  if (!iterator_) return;
  bandwidth_ = iterator_->x;
  index_ = iterator_->index;
  if (filter_) filter_->loopBandwidth.SetValue(bandwidth_, 0);
  BroadcastAll(kStep);
  range_->Next(*iterator_);
}

void SweepRunner::End() {
  iterator_.reset();
  if (filter_) filter_->loopBandwidth.SetValue(savedBandwidth_, 0);
  BroadcastAll(kEnd);
}

void SweepRunner::Finish() {
  if (!wake_) return;
  wake_->requestState = PLLSweepAnalysis::kRunFinished;
  wake_->Changed(1);
}

void SweepRunner::RecordPoint(int kind, double value) {
  if (kind != kJitterPoint || !owner_) return;
  owner_->AppendPoint(bandwidth_, value);
}

PLLSweepAnalysis::PLLSweepAnalysis(const char* name, YAWorkbookDocObject* document, PLLManager* manager)
    : YAWorkbookDocObject(document), YAResultsSource(name, document), manager_(manager) {
  start.Init("LBW Start", this, kStartId, "Hz", 1000, 0, kHelpContext);
  stop.Init("LBW Stop", this, kStopId, "Hz", 100000, 0, kHelpContext);
  pointsPerDecade.Init("Pts per decade", this, kPointsId, "", 20, 0, kHelpContext);
  // The limits span decades: a step moves them by one.
  start.SetStepRatio(10);
  stop.SetStepRatio(10);
  summary_ = new YAFormattedTextResult("JitterAnalysis", this, kSummaryId, 0, 0);
  AddChild(summary_);
  AddPlaceholder("Jitter", kCurveId);
}

PLLSweepAnalysis::~PLLSweepAnalysis() = default;

void PLLSweepAnalysis::SetEnabled(int on) {
  flags = on ? (flags | kEnabled) : (flags & ~kEnabled);
  RefreshRows();
}

void PLLSweepAnalysis::ApplyContext(const PLLContext& ctx) {
  start.SetValue(ctx.sweepStartBandwidth, 1);
  stop.SetValue(ctx.sweepStopBandwidth, 1);
  pointsPerDecade.SetValue(ctx.sweepPointsPerDecade, 1);
  option = ctx.sweepOption;
  SetEnabled(ctx.IsSweepEnabled());
  if (showWorksheet) showWorksheet(kSheetName, IsEnabled());
}

void PLLSweepAnalysis::FillContext(PLLContext& ctx) const {
  ctx.sweepStartBandwidth = start.Value();
  ctx.sweepStopBandwidth = stop.Value();
  ctx.sweepPointsPerDecade = PointsPerDecade();
  ctx.sweepOption = option;
  ctx.SetSweepEnabled(IsEnabled() ? 1 : 0);
}

void PLLSweepAnalysis::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteInt32(flags);
    ar.WriteInt32(option);
    start.Serialize(ar);
    stop.Serialize(ar);
    pointsPerDecade.Serialize(ar);
    return;
  }
  // The parameters load whole, state flags and all, so a reopened design saves as it was read; a record
  // that cannot be taken puts back the one written just before.
  LoadOrKeep(
      ar, [this](platform::Archive& a) { Serialize(a); }, [this](platform::Archive& a) { Load(a); });
}

void PLLSweepAnalysis::Load(platform::Archive& ar) {
  // The stored version says nothing about the layout: there has only been one.
  ar.ReadInt16();
  flags = ar.ReadInt32();
  option = ar.ReadInt32();
  start.Serialize(ar);
  stop.Serialize(ar);
  pointsPerDecade.Serialize(ar);
  CheckLoadedCount(ar, "Sweep", pointsPerDecade, kMinPointsPerDecade, kMaxPointsPerDecade);
}

int PLLSweepAnalysis::CheckUpdate(int id) {
  if (id < kStartId || id > kPointsId) return 0;
  Changed(1);
  return 1;
}

int PLLSweepAnalysis::ValidateInputs(int id) {
  if (!IsEnabled()) return 1;
  int ok = 1;
  if (!(start.Value() > 0)) ok = ReportParamError(id, kStartId, kMessageCode, "LBW Start must be > 0", ok);
  if (!(stop.Value() > 0)) ok = ReportParamError(id, kStopId, kMessageCode, "LBW Stop must be > 0", ok);
  // A range that runs backwards has no points to step; left to the sweep it would end the whole pass.
  else if (start.Value() > 0 && stop.Value() < start.Value())
    ok = ReportParamError(id, kStopId, kMessageCode, "LBW Stop must be >= LBW Start", ok);
  const double n = pointsPerDecade.Value();
  if (!(n >= kMinPointsPerDecade && n <= kMaxPointsPerDecade))
    ok = ReportParamError(id, kPointsId, kMessageCode, "Pts per decade must be >= 5 and <= 100", ok);
  return ok;
}

int PLLSweepAnalysis::PointsPerDecade() const {
  return CheckedInt(pointsPerDecade.Value(), kMinPointsPerDecade, kMaxPointsPerDecade);
}

bool PLLSweepAnalysis::Prepare() {
  // Resetting the runner mid-sweep would drop its iterator and the filter whose bandwidth it must put back.
  if (runner_.IsRunning()) return false;
  range_.Set(start.Value(), stop.Value(), PointsPerDecade(), 1);
  pointCount_ = 0;
  LoopFilterManager* filters = manager_ ? manager_->GetLoopFilterManager() : nullptr;
  LoopFilter* filter = filters ? filters->GetFilter() : nullptr;
  if (!filter || filter->GetDesignMode() != LoopFilter::kPhaseMargin) {
    flags |= kUnavailable;
    return false;
  }
  flags &= ~kUnavailable;
  runner_.Reset();
  runner_.SetOwner(this);
  runner_.SetRange(&range_);
  runner_.SetResultsSource(this);
  bandwidths_.Resize(range_.GetCount(), 0.0);
  values_.Resize(range_.GetCount(), 0.0);
  return true;
}

void PLLSweepAnalysis::AppendPoint(double bandwidth, double value) {
  // The range fixes the room; a point past it has no place on the curve.
  if (pointCount_ >= bandwidths_.n) return;
  bandwidths_[pointCount_] = bandwidth;
  values_[pointCount_] = value;
  ++pointCount_;
}

int PLLSweepAnalysis::GetCurve(Vector<double>& y, Vector<double>& x) const {
  if (pointCount_ >= 2 && !(flags & kUnavailable)) {
    y.Assign(pointCount_, &values_[0]);
    x.Assign(pointCount_, &bandwidths_[0]);
    return 1;
  }
  range_.Fill(x, 0);
  y.Resize(0);
  y.Resize(range_.GetCount(), 0.0);
  return 0;
}

void RunJitterSweep(PLLSweepAnalysis& sweep, PLLManager& manager, const std::function<void()>& recalc,
                    int* autoRecalc, TimeSimulationProgress* progress) {
  const int savedAuto = autoRecalc ? *autoRecalc : 0;
  const bool timeDomainOff = (manager.GetFlags() & PLLManager::kNoTimeDomain) != 0;
  if (autoRecalc) *autoRecalc = 0;
  manager.EnableTimeDomain(0);
  // The run answers a posted request: until it has finished, the recalculations it makes must not
  // prepare and post another one over the points being recorded.
  sweep.requestState = PLLSweepAnalysis::kRunPosted;
  SweepRunner& runner = sweep.Runner();
  auto restore = [&] {
    if (autoRecalc) *autoRecalc = savedAuto;
    if (!timeDomainOff) manager.EnableTimeDomain(1);
  };
  runner.Begin(&manager);
  bool dialog = false;
  try {
    const std::int64_t start = progress ? progress->ElapsedMs() : 0;
    const int count = std::max(1, sweep.Range().GetCount());
    int done = 0;
    while (runner.More()) {
      if (progress) {
        const int percent = done * 100 / count;
        // As the time simulation does: only a sweep that would keep the window waiting shows its dialog.
        if (!dialog && progress->ElapsedMs() - start > 1000 && percent < 60) {
          progress->Open("Running jitter sweep", "Press Cancel or ESC to abort");
          dialog = true;
        }
        if (dialog && progress->Update(percent)) break;
      }
      runner.Step();
      recalc();
      ++done;
    }
  } catch (...) {
    // A stopped sweep leaves the design as a finished one does: its own bandwidth, AutoRecalc and the time
    // domain as they were.
    if (dialog) progress->Close();
    runner.End();
    restore();
    sweep.requestState = PLLSweepAnalysis::kIdle;
    throw;
  }
  if (dialog) progress->Close();
  runner.End();
  if (autoRecalc) *autoRecalc = savedAuto;
  recalc();
  if (!timeDomainOff) manager.EnableTimeDomain(1);
  runner.Finish();
  // With nothing prepared there was no results source for Finish to wake: left posted, the sweep would wait
  // for ever for a run nobody posted and never prepare one again.
  if (sweep.requestState == PLLSweepAnalysis::kRunPosted) sweep.requestState = PLLSweepAnalysis::kIdle;
}
