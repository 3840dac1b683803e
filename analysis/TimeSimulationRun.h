// TimeSimulationRun: one transient run of the whole loop: the start condition, the event-driven stepping
// between reference and divider edges with the phase-detector state machine, fastlock, modulation, the
// sampled result vectors and the lock times.
#pragma once

#include <cstdint>

#include "analysis/FrequencyRampGenerator.h"
#include "analysis/RampProgram.h"
#include "foundation/LinearFit.h"
#include "foundation/Vector.h"
#include "foundation/VectorSampler.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"

class LockDetectCircuit;
class LoopFilter;
class PLLSynthChipI;
class VCO;
struct VCOLineStep;

// The progress report with Cancel. Looked at on every 501st pass only.
class TimeSimulationProgress {
 public:
  virtual ~TimeSimulationProgress() = default;
  // Milliseconds of a monotonic clock.
  virtual std::int64_t ElapsedMs() = 0;
  virtual void Open(const char* title, const char* prompt) = 0;
  // Moves the bar and lets the dialog handle its pending messages; true once Cancel was given.
  virtual bool Update(int percent) = 0;
  virtual void Close() = 0;
};

// VCO band-search timing of a multiband VCO with automatic band selection.
struct AutocalTiming {
  int active = 0;
  int steps = 1;
  int cyclesPerStep = 1;
  int extraCycles = 0;     // of the first step
  int alternateSteps = 0;  // the last steps that use the alternate count
  int alternateCycles = 0;
  double time = 0;  // s
  void Reset() { *this = AutocalTiming(); }
  void ComputeTime(double fPD);
};

// Three lock-time detectors; each crossing is the last entry into its band.
struct LockTimeDetectors {
  int frequencyOn = 0;
  double frequencyTolerance[2] = {0, 0};  // Hz
  int phaseOn = 0;
  double phaseTolerance[2] = {0, 0};  // degrees
  int lockDetectOn = 0;
  double lockDetectThreshold = 0;  // V
  double frequencyTime[2] = {0, 0}, phaseTime[2] = {0, 0}, lockDetectTime = 0;
  double previousFrequency = 0, previousPhase = 0, previousLockDetect = 0;
  void Clear();
  // Crossing i (0, 1 frequency tolerances; 2, 3 phase; 4 lock detect) when the run ended settled in
  // it more than 3 reference cycles after it; 0 otherwise.
  double Reported(int i, double endTime, double fPD) const;
  // On every recorded step, so inline. Only a detector that is on keeps its crossings: Reported gives
  // none of one that is off.
  void Update(double t, double frequencyError, double phaseError, double lockDetect) {
    if (frequencyOn)
      for (int i = 0; i < 2; ++i)
        if (previousFrequency > frequencyTolerance[i] && frequencyError <= frequencyTolerance[i])
          frequencyTime[i] = t;
    if (phaseOn)
      for (int i = 0; i < 2; ++i)
        if (previousPhase > phaseTolerance[i] && phaseError <= phaseTolerance[i]) phaseTime[i] = t;
    if (lockDetectOn && previousLockDetect < lockDetectThreshold && lockDetect >= lockDetectThreshold)
      lockDetectTime = t;
    previousFrequency = frequencyError;
    previousPhase = phaseError;
    previousLockDetect = lockDetect;
  }
};

struct TimeSimulationInputs {
  enum Type { kPowerOn = 0, kFreqChange = 1, kModulation = 2 };
  int type = kFreqChange;
  double stopTime = 0.01;
  double maxStep = 1;
  // The new divider settings.
  double nTotal = 1;
  double fPD = 1e6;
  double vcoToOutput = 1;  // VCO frequency per output frequency
  double newVCOFrequency = 0;
  double targetOutputFrequency = 0;
  int mixing = 0;
  double mixingOffset = 0;
  int fixesLoopSign = 0, loopSignNegative = 0;
  // Freq Change: the start VCO frequency (start divider settings, or the autocal start voltage's).
  double startVCOFrequency = 0;
  // A multiband VCO of a fixed-start model starts at its calibration voltage when the band is automatic.
  int automaticBand = 0;
  int useMinMaxSampling = 1;  // the analysis option
  LockTimeDetectors lock;
  AutocalTiming autocal;
  // Modulation.
  int modulationKind = kFSK;
  double deviationPP = 100;  // Hz
  double dataRate = 1000;
  int pskOption = 0;
  double phaseValue = 1024, phaseModulus = 4096;
  RampWords ramp;
  double prescalerFactor = 1;
  int rampAnalysis = 0, rampNumber = 2, skipStart = 2, skipEnd = 0;
  int recordNode = 2;
};

class TimeSimulationRun {
 public:
  static constexpr int kErrorOutOfMemory = 1607, kErrorInternal = 1600, kErrorSimulation = 2002;
  static constexpr int kMaxPoints = 2000000;
  static constexpr int kMaxRejections = 20;

  TimeSimulationRun();

  void SetComponents(LoopFilter* filter, VCO* vco, LockDetectCircuit* lockDetect, PLLSynthChipI* chip) {
    filter_ = filter;
    vco_ = vco;
    lockDetect_ = lockDetect;
    chip_ = chip;
  }
  void SetProgress(TimeSimulationProgress* p) { progress_ = p; }

  // One complete run; failures are XRecalc and leave the result vectors as they were.
  void Run(const TimeSimulationInputs& in);

  // Sizing of the sample vectors (64-bit, clamped): the capacity and the spacing of uniform samples.
  struct Sizing {
    int capacity = 1000;
    double spacing = 0;
    std::int64_t estimate = 0;  // (m + 2) x nPD, against the min/max threshold
    std::int64_t iterationLimit = 0;
  };
  static Sizing ComputeSizing(double fPD, double stopTime, double maxStep);
  static bool UsesMinMax(const TimeSimulationInputs& in, const Sizing& s);

  // Results of the last completed run.
  Vector<double> time, frequency, pdOutput, nodeVoltage, phaseError, lockDetectOutput, idealFrequency;
  LockTimeDetectors lockTimes;
  double endTime = 0;  // the time actually simulated
  std::int64_t passes = 0, rejections = 0;
  int cancelled = 0;
  int minMaxMode = 0;
  int fastRampWarning = 0;
  double finalOutputVoltage = 0;
  FrequencyRampGenerator generator;
  LinearFit chirp;
  IntegrationContext context;
  FastlockContext fastlock;

  // Internal steps, public for their tests.
  void PrepareRun(const TimeSimulationInputs& in);
  int ExecuteStep(double dt, int method, int trial);
  double RefineDividerEdge(double dt);
  void ChangePDState(int s);
  void SetupFastlockAndContext(int suppressFastlock);
  void ApplyFastlockChange();
  void RestoreChipFastlock();
  int PDState() const { return context.pdState; }
  int ResetState() const { return resetState_; }
  const Vector<double>& State() const { return state_; }

 private:
  // The step and the two edge advances, inline in the stepping loop.
  int StepBody(double dt, int method, int trial);
  // The filter, VCO and lock-detect steps of one non-trial step; 0 when it was rejected.
  int StepComponents(double dt);
  int VCOStep(Vector<double>& now, const Vector<double>& before);
  void PassEdges(int u);
  bool EdgesFar() const;
  void RunFarSteps(std::int64_t limit, int& passCounter, bool& rejected);
  // RunFarSteps with the VCO's straight-line step (kLine) or its own.
  template <bool kLine>
  void FarSteps(std::int64_t limit, int& passCounter, bool& rejected, const VCOLineStep& line);
  void MarkRejected(double dt);
  int ReferenceBody(double dt, int forced);
  int DividerBody(int forced);
  void SetupModulation(const TimeSimulationInputs& in);
  void SetDivideValue(double N);
  void Record(double t, bool keep, bool modulated);
  double RecordedPDOutput() const;
  void RecordValues(double t, bool keep, bool modulated, double pd, const double* state);
  void RecordThinned(double t, bool keep, const double (&y)[6]);
  void RunAutocalPreRoll(const TimeSimulationInputs& in);
  // Everything of Run but the completion; *dialogOpen tells whether the progress dialog was opened.
  void RunUnguarded(const TimeSimulationInputs& in, bool* dialogOpen);
  void Finish();

  LoopFilter* filter_ = nullptr;
  VCO* vco_ = nullptr;
  LockDetectCircuit* lockDetect_ = nullptr;
  PLLSynthChipI* chip_ = nullptr;
  TimeSimulationProgress* progress_ = nullptr;

  const TimeSimulationInputs* in_ = nullptr;
  double t_ = 0, T_ = 0, maxStep_ = 0, fPD_ = 1, twoPi_ = 0;
  double N_ = 1, outRatio_ = 1, outPhaseFactor_ = 1, target_ = 0, upperVCO_ = 0;
  double refPhase_ = 0, divPhase_ = 0, divOffset_ = 0, nextDivOffset_ = 0;
  // The VCO frequency after the mixer: the divider's input.
  double vcoFrequency_ = 0, mixedFrequency_ = 0, trialEnd_ = 0;
  double farReference_ = 0, farDivider_ = 0;
  Vector<double> state_, trial_, saved_;
  // The VCO is no derived class, so its step is taken inline.
  bool vcoInline_ = false;
  int resetState_ = 0;
  int fastlockActive_ = 0, countdown_ = 0;
  int lockDetectIndex_ = 0, nodeIndex_ = 2;
  // Modulation.
  int dataBit_ = 1;
  double nextBitTime_ = 0, nLow_ = 0, nHigh_ = 0, offsetHigh_ = 0, offsetLow_ = 0;
  int rampFastlock_ = 0;
  // Sampling.
  VectorSampler sampler_;
  Vector<double> tmp_[7];
  int keepNext_ = 1;
};
