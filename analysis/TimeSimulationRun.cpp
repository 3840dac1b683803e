// The transient run: start condition, stepping passes, edge processing and completion.
#include "analysis/TimeSimulationRun.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "analysis/TransientStepCount.h"
#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "loopfilter/LoopFilter.h"
#include "models/LockDetectCircuit.h"
#include "models/PLLSynthChipI.h"
#include "models/VCO.h"
#include "models/VCOStep.h"

namespace {

// Passes between two looks at the clock.
constexpr int kProgressPasses = 500;

std::int64_t ClampToInt64(double x, std::int64_t high) {
  if (!(x > 0)) return 0;
  if (x >= static_cast<double>(high)) return high;
  return static_cast<std::int64_t>(x);
}

// The state vectors are a few entries long: a call to memmove would cost more than the copy.
[[gnu::always_inline]] inline void CopyState(const Vector<double>& from, Vector<double>& to) {
  const double* s = from.data;
  double* d = to.data;
  const int n = from.n;
  if (n < 4 || n > 8) {
    std::copy(s, s + n, d);
    return;
  }
  // The first four and the last four, which may overlap.
  std::memcpy(d, s, 4 * sizeof(double));
  std::memcpy(d + n - 4, s + n - 4, 4 * sizeof(double));
}

}  // namespace

void AutocalTiming::ComputeTime(double fPD) {
  if (alternateSteps != 0)
    time = (static_cast<double>(alternateSteps) * alternateCycles +
            static_cast<double>(cyclesPerStep) * (steps - alternateSteps) + extraCycles) /
           fPD;
  else
    time = (static_cast<double>(steps) * cyclesPerStep + extraCycles) / fPD;
}

void LockTimeDetectors::Clear() {
  frequencyTime[0] = frequencyTime[1] = phaseTime[0] = phaseTime[1] = lockDetectTime = 0;
  previousFrequency = previousPhase = previousLockDetect = 0;
}

double LockTimeDetectors::Reported(int i, double end, double fPD) const {
  double t = 0;
  bool settled = false;
  if (i < 2) {
    t = frequencyOn ? frequencyTime[i] : 0;
    settled = previousFrequency < frequencyTolerance[i];
  } else if (i < 4) {
    t = phaseOn ? phaseTime[i - 2] : 0;
    settled = previousPhase < phaseTolerance[i - 2];
  } else {
    t = lockDetectOn ? lockDetectTime : 0;
    settled = previousLockDetect > lockDetectThreshold;
  }
  return (t > 0 && end - t > 3 / fPD && settled) ? t : 0;
}

TimeSimulationRun::TimeSimulationRun() : twoPi_(8 * std::atan(1.0)) {}

TimeSimulationRun::Sizing TimeSimulationRun::ComputeSizing(double fPD, double T, double maxStep) {
  Sizing z;
  // Only "Max Time Step > 0" and "Stop Time >= 1/fPD" are checked upstream: every count is formed in
  // floating point and clamped before it becomes an integer.
  const std::int64_t nPD = ClampToInt64(fPD * T, std::int64_t{1} << 52);
  double s = std::max(T / 1000, 0.1 / fPD);
  const double k = std::floor(s / maxStep);
  if (k > 0) s = k * 1.01 * maxStep;
  const double m = std::ceil(1 / (fPD * s));
  const double cap = (m + 4) * static_cast<double>(nPD);
  z.capacity = cap <= 0 ? 1000 : static_cast<int>(std::min(cap, static_cast<double>(kMaxPoints)));
  z.spacing = s;
  z.estimate = ClampToInt64((m + 2) * static_cast<double>(nPD), std::int64_t{1} << 62);
  z.iterationLimit = ClampToInt64(4 * T / std::min(maxStep, 1 / fPD), std::int64_t{1} << 62);
  return z;
}

bool TimeSimulationRun::UsesMinMax(const TimeSimulationInputs& in, const Sizing& s) {
  if (s.estimate <= 2500 || !in.useMinMaxSampling) return false;
  if (in.type == TimeSimulationInputs::kModulation &&
      (in.modulationKind == kSingleRamp || in.modulationKind == kSingleSawtooth ||
       in.modulationKind == kFastRamp))
    return false;
  return !in.autocal.active;
}

void TimeSimulationRun::SetupFastlockAndContext(int suppress) {
  chip_->SetupFastlock(fastlock, suppress);
  if (in_ && in_->fixesLoopSign) context.polarityOverride = in_->loopSignNegative ? 2 : 1;
  chip_->SetupIntegrationContext(context);
  filter_->AddDCError(context);
  fastlockActive_ = fastlock.enabled;
  countdown_ = 0;
  if (fastlockActive_) {
    if (fastlock.flagWord & FastlockContext::kCycleCountValid) countdown_ = fastlock.cycleCount;
    if (fastlock.flagWord & FastlockContext::kTimeoutValid)
      countdown_ = static_cast<int>(ClampToInt64(std::ceil(fastlock.timeout * fPD_), 0x7fffffff));
    if (suppress == 0) filter_->SetStartResistances();
  }
}

void TimeSimulationRun::ApplyFastlockChange() {
  chip_->SetChargeTransfer(fastlock);
  filter_->ApplyFastlock(fastlock, state_);
}

void TimeSimulationRun::RestoreChipFastlock() { chip_->StartFastlock(fastlock); }

void TimeSimulationRun::SetDivideValue(double N) {
  N_ = N;
  mixedFrequency_ = vco_->GetMixedFrequency(vcoFrequency_);
  vco_->SetPhaseState(state_, N_ * divPhase_);
}

void TimeSimulationRun::PrepareRun(const TimeSimulationInputs& in) {
  in_ = &in;
  T_ = in.stopTime;
  maxStep_ = in.maxStep;
  context.integrationMethod = 0;
  N_ = in.nTotal;
  fPD_ = in.fPD;
  refPhase_ = 0;
  outRatio_ = 1 / in.vcoToOutput;
  outPhaseFactor_ = N_ / in.vcoToOutput;
  target_ = in.targetOutputFrequency;
  divOffset_ = nextDivOffset_ = 0;
  dataBit_ = 1;
  rampFastlock_ = 0;
  int outOfLock = 0;
  switch (in.type) {
    case TimeSimulationInputs::kPowerOn:
      vcoFrequency_ = vco_->GetFrequencyAtVoltage(vco_->GetMinTuningVoltage());
      outOfLock = 1;
      break;
    case TimeSimulationInputs::kFreqChange:
      vcoFrequency_ = in.startVCOFrequency;
      break;
    default:
      nextBitTime_ = 1 / in.dataRate;
      vcoFrequency_ = in.newVCOFrequency;
      if (in.modulationKind == kFSK) {
        const double d = (in.deviationPP / outRatio_) / fPD_;
        nLow_ = N_ - d / 2;
        nHigh_ = nLow_ + d;
        N_ = nHigh_;
        vcoFrequency_ = nLow_ * fPD_;
      } else if (in.modulationKind == kPSK) {
        offsetHigh_ = M_PI / N_;
        offsetLow_ = 0;
        if (in.pskOption) {
          offsetHigh_ = (in.phaseValue / in.phaseModulus * twoPi_) / N_;
          offsetLow_ = -offsetHigh_;
        }
        divOffset_ = nextDivOffset_ = offsetHigh_;
      }
      break;
  }
  vco_->SetMixing(in.mixing != 0, in.mixingOffset);
  vcoInline_ = typeid(*vco_) == typeid(VCO);
  mixedFrequency_ = vco_->GetMixedFrequency(vcoFrequency_);
  divPhase_ = 0;
  upperVCO_ = std::max(N_ / maxStep_, 3 * (target_ + vcoFrequency_));
  SetupFastlockAndContext(in.type == TimeSimulationInputs::kModulation ? 1 : 0);
  if (in.type != TimeSimulationInputs::kModulation && context.biasStart) {
    vcoFrequency_ = vco_->GetFrequencyAtVoltage(context.biasVoltage);
    outOfLock = 1;
  }
  context.startOutOfLock = outOfLock;

  int n = 0;
  filter_->AllocateState(&n);
  vco_->AssignStateIndices(n);
  lockDetect_->AssignStateIndex(n);
  lockDetectIndex_ = lockDetect_->GetStateIndex();
  nodeIndex_ = std::min(in.recordNode, n - 1);
  state_.dimension(n);
  state_.Fill(0);
  trial_.dimension(n);
  trial_.Fill(0);

  double v = 0, fixed = 0;
  if (vco_->StartAtCalibrationVoltage(in.automaticBand != 0, state_, &v, &fixed)) {
    vcoFrequency_ = fixed;
  } else {
    v = vco_->SetStateFromFrequency(state_, vcoFrequency_);
    for (int i = 0; i < 2 && std::fabs(vco_->GetFrequencyAtVoltage(v) - vcoFrequency_) > 1; ++i) {
      const double kv = vco_->GetKvAtVoltage(v);
      if (!(kv != 0)) break;
      v -= (vco_->GetFrequencyAtVoltage(v) - vcoFrequency_) / kv;
    }
    vco_->SetStateFromVoltage(state_, v);
  }
  vco_->SetPhaseState(state_, 0);
  const double vpd = filter_->InitState(context, state_, v);
  lockDetect_->SetInitialState(context, state_);
  context.Initialize(vpd);
  context.pdState = IntegrationContext::kOff;
  saved_ = state_;

  double width = 0;
  if (chip_->GetABPulse(&width) && width > 0) {
    context.resetPulseWidth = width;
    resetState_ = IntegrationContext::kResetPulse;
  } else {
    resetState_ = IntegrationContext::kOff;
  }
  lockTimes = in.lock;
  lockTimes.Clear();
  fastRampWarning = 0;
  if (in.type == TimeSimulationInputs::kModulation) SetupModulation(in);
}

void TimeSimulationRun::SetupModulation(const TimeSimulationInputs& in) {
  const int kind = in.modulationKind;
  RampProgramResult r = ProgramRampGenerator(generator, kind, in.ramp, N_, fPD_, in.prescalerFactor);
  if (kind == kFSK || kind == kPSK) return;
  fastRampWarning = r.deviationsUnequal;
  rampFastlock_ = r.rampFastlock;
  FrequencyRampGenerator& g = generator;
  g.analysisOn = in.rampAnalysis;
  if (in.rampAnalysis) {
    g.rampNumber = in.rampNumber;
    g.skipStart = in.skipStart;
    g.skipEnd = in.skipEnd;
    g.a.countsStarts = g.b.countsStarts = 0;
    RampStage* analysed = &g.a;
    if (kind == kSingleRamp || kind == kSingleSawtooth) {
      g.rampNumber = 1;
      g.a.countsStarts = 1;
    } else if (kind == kTriangle) {
      g.a.countsStarts = g.b.countsStarts = 1;
      if (g.rampNumber % 2 == 0) analysed = &g.b;
    } else {
      g.a.countsStarts = 1;
    }
    // The window takes one sample a reference cycle, so no more can come than the run has cycles; a
    // ramp far longer than the run must not size the store after the ramp.
    const std::int64_t runCycles = ClampToInt64(fPD_ * T_, 0x7fffffff - 20) + 10;
    chirp.Reset(static_cast<int>(std::min(analysed->TotalCycles() + 10, runCycles)), 1 / fPD_, true);
  }
  if (g.Start(N_, 0)) SetDivideValue(g.value);
}

void TimeSimulationRun::ChangePDState(int s) {
  if (context.pdState == s) return;
  context.SetPDState(s);
  filter_->WriteOutputVoltage(context, state_);
  vco_->UpdateVoltageState(context, state_);
}

// The stepping loop runs these on every pass: inline, so that a pass makes no call of its own.
// Both edges are more than two maximum steps away (the distances are set where the run begins).
[[gnu::always_inline]] inline bool TimeSimulationRun::EdgesFar() const {
  const double refLeft = twoPi_ - refPhase_, divLeft = twoPi_ + divOffset_ - divPhase_;
  return refLeft > farReference_ && N_ > 0 && mixedFrequency_ > 0 &&
         divLeft * N_ > mixedFrequency_ * farDivider_;
}

[[gnu::always_inline]] inline int TimeSimulationRun::ReferenceBody(double dt, int forced) {
  int edge = 0;
  if (forced) {
    refPhase_ = 0;
  } else {
    refPhase_ += twoPi_ * fPD_ * dt;
    if (refPhase_ < twoPi_) return 0;
    refPhase_ -= twoPi_;
    edge = 1;
  }
  context.referenceEdgeSeen = 1;
  if (countdown_ != 0) {
    --countdown_;
    if (chip_->StepFastlock(context)) ApplyFastlockChange();
  }
  return edge;
}

[[gnu::always_inline]] inline int TimeSimulationRun::DividerBody(int forced) {
  vcoFrequency_ = vco_->GetFrequencyState(state_);
  if (!(vcoFrequency_ > 0 && vcoFrequency_ < upperVCO_))
    throw XRecalc(kErrorSimulation, "VCO frequency out of range");
  mixedFrequency_ = vco_->GetMixedFrequency(vcoFrequency_);
  if (forced) {
    divPhase_ = divOffset_;
    divOffset_ = nextDivOffset_;
    vco_->SetPhaseState(state_, vco_->GetPhaseState(state_) - twoPi_ * N_);
    return 0;
  }
  divPhase_ = vco_->GetPhaseState(state_) / N_;
  if (divPhase_ < twoPi_ + divOffset_) return 0;
  divPhase_ -= twoPi_;
  vco_->SetPhaseState(state_, vco_->GetPhaseState(state_) - twoPi_ * N_);
  divOffset_ = nextDivOffset_;
  return 1;
}

[[gnu::always_inline]] inline int TimeSimulationRun::VCOStep(Vector<double>& now,
                                                             const Vector<double>& before) {
  return vcoInline_ ? vco_->StepState(context, now, before) : vco_->Step(context, now, before);
}

[[gnu::always_inline]] inline void TimeSimulationRun::MarkRejected(double dt) {
  if (!context.stepRejected || !(context.retryStep > 0)) {
    context.stepRejected = 1;
    context.retryStep = dt / 2;
  }
}

[[gnu::always_inline]] inline int TimeSimulationRun::StepComponents(double dt) {
  // A step that a component refuses without asking for a shorter one is still a rejection: the
  // time must not stand still while the pass counts.
  if (!filter_->TimeStep(context, state_, saved_) || !VCOStep(state_, saved_)) {
    MarkRejected(dt);
    return 0;
  }
  if (lockDetect_->StepsState()) lockDetect_->Step(context, state_, saved_);
  return 1;
}

// The phase detector's answer to the edges u of a step (1 divider, 2 reference, 3 both).
[[gnu::always_inline]] inline void TimeSimulationRun::PassEdges(int u) {
  const int R = resetState_;
  switch (context.pdState) {
    case IntegrationContext::kOff:
      if (u == 1) ChangePDState(IntegrationContext::kDown);
      if (u == 2) ChangePDState(IntegrationContext::kUp);
      if (u == 3) ChangePDState(R);
      break;
    case IntegrationContext::kUp:
      if (u == 1) ChangePDState(R);
      if (u == 2) context.AddPDCycles(+1);
      if (u == 3) {
        context.AddPDCycles(+1);
        ChangePDState(R);
      }
      break;
    case IntegrationContext::kDown:
      if (u == 1) context.AddPDCycles(-1);
      if (u == 2) ChangePDState(R);
      if (u == 3) {
        context.AddPDCycles(-1);
        ChangePDState(R);
      }
      break;
    default:
      if (u == 1) context.AddPDCycles(-1);
      if (u == 2) context.AddPDCycles(+1);
      break;
  }
  if (context.pdState == IntegrationContext::kResetPulse && t_ >= context.resetPulseEnd - 1e-13)
    ChangePDState(IntegrationContext::kOff);
}

[[gnu::always_inline]] inline int TimeSimulationRun::StepBody(double dt, int method, int trial) {
  context.stepLength = dt;
  context.stepStartTime = t_;
  if (dt <= 0) {
    if (trial) {
      trialEnd_ = t_ + dt;
      return 1;
    }
    std::copy(saved_.data, saved_.data + saved_.n, state_.data);
  } else if (trial) {
    if (filter_->TimeStep(context, trial_, saved_) && VCOStep(trial_, saved_)) {
      trialEnd_ = t_ + dt;
      return 1;
    }
    return 0;
  } else {
    if (!StepComponents(dt)) return 0;
  }
  int u = 0;
  if (method == 0) {
    u = (DividerBody(0) ? 1 : 0) + (ReferenceBody(dt, 0) ? 2 : 0);
  } else if (method == 1) {
    DividerBody(1);
    u = 1 + (ReferenceBody(dt, 0) ? 2 : 0);
  } else {
    u = 2 + (DividerBody(0) ? 1 : 0);
    ReferenceBody(dt, 1);
  }
  t_ += dt;
  context.stepStartTime = t_;
  PassEdges(u);
  return 1;
}

int TimeSimulationRun::ExecuteStep(double dt, int method, int trial) { return StepBody(dt, method, trial); }

double TimeSimulationRun::RefineDividerEdge(double dt) {
  if (!ExecuteStep(dt, 1, 1)) {
    context.stepRejected = 0;
    return dt;
  }
  const double f = vco_->GetMixedFrequency(vco_->GetFrequencyState(trial_));
  const double p = vco_->GetPhaseState(trial_);
  return (twoPi_ + divOffset_ - p / N_) / (twoPi_ * f / N_) + trialEnd_ - t_;
}

// Out of the loop's way: a thinned run is short.
[[gnu::noinline]] void TimeSimulationRun::RecordThinned(double t, bool keep, const double (&y)[6]) {
  sampler_.AddRow(t, keep, y);
}

[[gnu::always_inline]] inline double TimeSimulationRun::RecordedPDOutput() const {
  return context.outputIsCurrent ? context.outputCurrent : context.VoltageOutput();
}

[[gnu::always_inline]] inline void TimeSimulationRun::Record(double t, bool keep, bool modulated) {
  RecordValues(t, keep, modulated, RecordedPDOutput(), state_.data);
}

// The row of time t: pd the detector's output then, state the state vector then.
[[gnu::always_inline]] inline void TimeSimulationRun::RecordValues(double t, bool keep, bool modulated,
                                                                   double pd, const double* state) {
  double e = (divPhase_ - refPhase_) * 180 / M_PI;
  for (int i = 0; i < 2 && e > 180; ++i) e -= 360;
  for (int i = 0; i < 2 && e < -180; ++i) e += 360;
  e *= outPhaseFactor_;
  const double f = vcoFrequency_ * outRatio_;
  const double node = state[nodeIndex_];
  const double ld = state[lockDetectIndex_];
  double ideal = 0;
  if (modulated) ideal = generator.GetValue(t) * fPD_ * outRatio_;
  // The min/max row stays in registers: a row in memory that the thinned path could also see would
  // be stored and read back on every step.
  if (minMaxMode) {
    const double y[6] = {f, pd, e, node, ld, ideal};
    sampler_.AddMinMaxRow(t, y);
  } else {
    RecordThinned(t, keep, {f, pd, e, node, ld, ideal});
  }
  lockTimes.Update(t, std::fabs(target_ - f), std::fabs(e), ld);
}

void TimeSimulationRun::RunAutocalPreRoll(const TimeSimulationInputs& in) {
  const AutocalTiming& a = in.autocal;
  const double node = state_.data[nodeIndex_], ld = state_.data[lockDetectIndex_];
  auto sample = [&](double f) { RecordThinned(t_, true, {f, 0, 0, node, ld, f}); };
  for (int i = 1; i <= a.steps; ++i) {
    const int c =
        (a.alternateSteps != 0 && i >= a.steps - a.alternateSteps + 1) ? a.alternateCycles : a.cyclesPerStep;
    const int e = i == 1 ? a.extraCycles : 0;
    const double f = vco_->GetBandSearchTrialFrequency(i, in.newVCOFrequency) * outRatio_;
    sample(f);
    t_ += (c + e) / fPD_;
    if (t_ > T_) break;
    sample(f);
  }
}

void TimeSimulationRun::Run(const TimeSimulationInputs& in) {
  bool dialog = false;
  try {
    RunUnguarded(in, &dialog);
  } catch (...) {
    // A failed run must not leave its progress dialog up, nor the chip in its fastlock state, which the
    // loop filter's frequency responses read.
    if (dialog) progress_->Close();
    RestoreChipFastlock();
    throw;
  }
  if (dialog) progress_->Close();
  Finish();
}

void TimeSimulationRun::RunUnguarded(const TimeSimulationInputs& in, bool* dialogOpen) {
  // The edit checks keep a typed step and stop time positive, but a stored design can still bring
  // values that are not: with them the time would never advance or the run would end before it began,
  // and the sample spacing would not be a number.
  if (!(in.maxStep > 0)) throw XRecalc(kErrorSimulation, "Max Time Step must be > 0");
  if (!(in.stopTime > 0))
    throw XRecalc(kErrorSimulation, "Stop Time must be at least one phase detector cycle");
  // The stop time can be a default worked out after the settings were checked.
  const std::string steps = TransientStepCountError(in.stopTime, in.maxStep);
  if (!steps.empty()) throw XRecalc(kErrorSimulation, steps.c_str());
  PrepareRun(in);
  const Sizing z = ComputeSizing(fPD_, T_, maxStep_);
  minMaxMode = UsesMinMax(in, z) ? 1 : 0;
  constexpr int kIntervals = 1000;
  // The intervals keep a minimum and a maximum each, however many steps the run takes.
  const int capacity = minMaxMode ? 2 * (kIntervals + 1) : z.capacity;
  try {
    for (Vector<double>& v : tmp_) v.dimension(capacity);
  } catch (const XMemError&) {
    for (Vector<double>& v : tmp_) v.dimension(0);
    throw XRecalc(kErrorOutOfMemory, "Time Simulation");
  }
  sampler_ = VectorSampler();
  sampler_.SetXVector(&tmp_[0]);
  for (int c = 1; c < 7; ++c) sampler_.AddChannel(&tmp_[c]);
  if (minMaxMode) {
    sampler_.Configure(kIntervals, 0, T_);
  } else {
    sampler_.SetMinStep(z.spacing);
    sampler_.capacity = capacity;
    sampler_.Reset();
  }
  context.retryStep = std::min(maxStep_, 1 / fPD_);
  // Edges beyond these distances (the phase left to each, the divider's times its divide ratio over its
  // frequency) are more than two maximum steps away; the margin is far above the rounding of the
  // products, so no step that would time the edge at two maximum steps or less is taken for one.
  farReference_ = 2 * maxStep_ * (twoPi_ * fPD_) * (1 + 1e-9);
  farDivider_ = twoPi_ * (2 * maxStep_) * (1 + 1e-9);
  context.EndStep();
  t_ = 0;
  passes = rejections = 0;
  cancelled = 0;
  if (in.autocal.active) RunAutocalPreRoll(in);

  const std::int64_t limit = z.iterationLimit;
  bool& dialog = *dialogOpen;
  const std::int64_t start = progress_ ? progress_->ElapsedMs() : 0;
  int passCounter = 0;
  bool rejected = false;
  keepNext_ = 1;
  // A modulation's passes look at the data bits or the ramp between steps.
  const bool farPasses = in.type != TimeSimulationInputs::kModulation;
  while (t_ < T_ && passes < limit && !cancelled) {
    if (progress_ && ++passCounter > kProgressPasses) {
      passCounter = 0;
      const int percent = static_cast<int>(t_ * 100 / T_);
      if (!dialog && progress_->ElapsedMs() - start > 1000 && percent < 60) {
        progress_->Open("Running time simulation", "Press Cancel or ESC to abort");
        dialog = true;
      }
      if (dialog && progress_->Update(percent)) cancelled = 1;
    }
    if (!rejected && farPasses && context.pdState != IntegrationContext::kResetPulse && EdgesFar()) {
      RunFarSteps(limit, passCounter, rejected);
      continue;
    }
    if (!rejected) {
      Record(t_, keepNext_ != 0, in.type == TimeSimulationInputs::kModulation);
      if (in.type == TimeSimulationInputs::kModulation) {
        const int kind = in.modulationKind;
        if (kind == kFSK || kind == kPSK) {
          if (t_ >= nextBitTime_) {
            dataBit_ = !dataBit_;
            nextBitTime_ += 1 / in.dataRate;
            if (kind == kFSK) {
              vcoFrequency_ = vco_->GetFrequencyState(state_);
              SetDivideValue(dataBit_ ? nHigh_ : nLow_);
            } else {
              nextDivOffset_ = dataBit_ ? offsetHigh_ : offsetLow_;
            }
          }
        } else if (context.referenceEdgeSeen) {
          if (generator.Step(t_)) {
            vcoFrequency_ = vco_->GetFrequencyState(state_);
            SetDivideValue(generator.value);
            if (rampFastlock_ && generator.fastlockRequest) {
              generator.fastlockRequest = 0;
              SetupFastlockAndContext(0);
            }
          }
          if (generator.windowOpen) chirp.Add(t_, vcoFrequency_ * outRatio_);
        }
      }
    }
    double forced = -1;
    if (rejected) {
      forced = context.retryStep;
    } else {
      CopyState(state_, saved_);
      if (context.pdState == IntegrationContext::kResetPulse && context.resetPulseEnd > t_)
        forced = context.resetPulseEnd - t_;
    }
    if (context.consecutiveRejections > kMaxRejections)
      throw XRecalc(kErrorInternal, "Time Simulation - Iteration Timeout");
    context.EndStep();

    double dt = maxStep_;
    int method = 0;
    const double refLeft = twoPi_ - refPhase_, divLeft = twoPi_ + divOffset_ - divPhase_;
    if (forced < 0 && EdgesFar()) {
      // Both edges are more than two maximum steps away, so this is a maximum step, whatever the
      // divisions that time the edges would give.
      keepNext_ = 0;
    } else {
      const double tRef = refLeft / (twoPi_ * fPD_);
      const double tDiv = divLeft / (twoPi_ * (mixedFrequency_ / N_));
      double step = forced >= 0 ? forced : tRef;
      const bool divider = forced < 0 && tDiv < tRef;
      if (divider) step = tDiv;
      if (step > maxStep_) {
        dt = std::min(maxStep_, step / 2);
        keepNext_ = 0;
      } else if (forced >= 0) {
        dt = step;
        keepNext_ = 0;
      } else {
        keepNext_ = 1;
        double d = divider ? RefineDividerEdge(tDiv) : 0;
        if (divider && d <= tRef) {
          dt = d;
          method = 1;
        } else {
          dt = tRef;
          method = 2;
        }
      }
    }
    StepBody(dt, method, 0);
    rejected = context.stepRejected != 0;
    if (rejected)
      ++rejections;
    else
      ++passes;
  }
}

// Passes of maximum steps while both edges stay far, each as the loop above would take it but without
// the choices such a pass cannot need. Returns after a rejection or an edge, and before a pass that is
// not far, comes after the end or is due for the progress report.
void TimeSimulationRun::RunFarSteps(std::int64_t limit, int& passCounter, bool& rejected) {
  VCOLineStep line;
  if (vcoInline_ && context.integrationMethod == 0 && vco_->GetLineStep(line))
    FarSteps<true>(limit, passCounter, rejected, line);
  else
    FarSteps<false>(limit, passCounter, rejected, line);
}

template <bool kLine>
[[gnu::always_inline]] inline void TimeSimulationRun::FarSteps(std::int64_t limit, int& passCounter,
                                                               bool& rejected, const VCOLineStep& line) {
  const double dt = maxStep_;
  const double twoPiStep = kTwoPi * dt;
  bool first = true;
  for (;;) {
    // The pass's row is recorded once the filter has begun its step, which does not wait for the
    // row's arithmetic; the row holds the values of before the step, as the loop above records them.
    const bool keep = keepNext_ != 0;
    const double pd = RecordedPDOutput();
    CopyState(state_, saved_);
    // A later pass follows one that was neither rejected nor met an edge: nothing to count or clear.
    if (first) {
      if (context.consecutiveRejections > kMaxRejections)
        throw XRecalc(kErrorInternal, "Time Simulation - Iteration Timeout");
      context.EndStep();
      first = false;
    }
    keepNext_ = 0;
    context.stepLength = dt;
    context.stepStartTime = t_;
    int u = 0;
    bool stepped = false;
    if constexpr (kLine) {
      // This VCO step refuses nothing.
      stepped = filter_->TimeStep(context, state_, saved_) != 0;
      if (stepped)
        line.Step(context, twoPiStep, state_.data, saved_.data);
      else
        MarkRejected(dt);
      RecordValues(t_, keep, false, pd, saved_.data);
      if (stepped && lockDetect_->StepsState()) lockDetect_->Step(context, state_, saved_);
    } else {
      stepped = StepComponents(dt) != 0;
      RecordValues(t_, keep, false, pd, saved_.data);
    }
    if (stepped) {
      u = (DividerBody(0) ? 1 : 0) + (ReferenceBody(dt, 0) ? 2 : 0);
      t_ += dt;
      context.stepStartTime = t_;
      // Without an edge the phase detector stays as it is: it is in no reset pulse here.
      if (u != 0) PassEdges(u);
    }
    if (context.stepRejected) {
      rejected = true;
      ++rejections;
      return;
    }
    ++passes;
    if (u != 0 || !(t_ < T_ && passes < limit) || cancelled || !EdgesFar()) return;
    if (progress_) {
      if (passCounter >= kProgressPasses) return;
      ++passCounter;
    }
  }
}

void TimeSimulationRun::Finish() {
  RestoreChipFastlock();
  endTime = t_;
  const int count = minMaxMode ? 2 * sampler_.currentInterval : std::max(sampler_.index, 0);
  Vector<double>* out[7] = {&time,        &frequency,        &pdOutput,      &phaseError,
                            &nodeVoltage, &lockDetectOutput, &idealFrequency};
  for (int c = 0; c < 7; ++c) out[c]->Assign(count, tmp_[c].data);
  finalOutputVoltage = filter_->GetOutputVoltage(state_);
}
