// The time-domain state one simulation run shares between its stepping loop and the models it steps.
//
// Who fills and who reads what (times in s, voltages in V, currents in A, conductances in S):
//
// Step control, owned by the stepping loop:
//   stepLength (h), stepStartTime (the new time after a step), integrationMethod (0 backward Euler,
//   1 trapezoidal; every run uses 0), referenceEdgeSeen, and the rejection bookkeeping stepRejected,
//   retryStep, consecutiveRejections (CheckOutputVoltage sets the first two; EndStep counts).
//
// Phase-detector side, written by the chip before a run (SetupIntegrationContext):
//   polarityOverride   the run's polarity mode: 0 the chip's own sign, 2 negative, any other positive.
//   pdType             0 charge pump, 1 voltage outputs, 3 and 4 other current-output types.
//   pdGain             the charge-pump current times the polarity sign (fastlock steps rewrite it).
//   negativePolarity   the effective polarity is negative (the "inverted" flag).
//   outputIsCurrent    1 for current-output detectors, 0 for voltage outputs.
//   upperRail, lowerRail, midSupplyVoltage: the compliance range of the output node; the middle is the
//                      filters' reference voltage (Initialize recomputes it for a charge pump).
//   biasStart, biasVoltage: the output starts held at the bias voltage (the chip's preset mode/voltage).
//   resistivePathOn, resistivePathConductance: a conductance (1/R) to the upper rail switched in while the
//                      output drives up (the chip's HiK mode; cycle-slip reduction also switches it).
//   outputOneHigh/Low, outputTwoHigh/Low: configured levels of a voltage-output detector's two outputs.
//   cycleLimit         limit of the extra cycle count; 0 disables counting (the chip's CSR value).
//   lockDetectType, lockDetectLockedLevel, lockDetectUnlockedLevel (the two thresholds), lockWindow
//                      (pass time), unlockWindow (fail time), lockCount (pass count), and options bit
//                      kStartsUnlocked (the chip's lock detector starts unlocked: low start transient).
//   ResetPDCycleCount and SetCycleSlipReduction are the chip's calls while it fills these.
//
// Written by the loop filter before a run: leakageCurrent (chip leakage plus the filter's DC error, added
// by the filter's AddDCError). The stepping loop sets startOutOfLock and options bit kCycleSlipReduction.
//
// Phase-detector output, kept by SetPDState (called by the loop's edge processing):
//   pdState (-1 down, 0 off, 1 up, 2 reset pulse), outputCurrent, outputConductance (the load conductance G
//   of the node, nonzero only while the resistive path conducts), outputOneLevel/outputTwoLevel
//   (VoltageOutput() is their difference), resetPulseEnd, cycleCount (AddPDCycles).
//
// Output node, for the loop filters' time steps: CheckOutputVoltage, SetOutputVoltage, CheckLeaveClamp and
//   GetClampedVoltage keep clampState (kAtUpperRail, kLinear, kAtLowerRail), clampedVoltage and
//   lastOutputVoltage. The filter writes its output voltage into tuningVoltage; the VCO reads it there.
//
// Lock-detect pin, read by the lock-detect circuit: lockDetectLevel is the pin's present output level (Vb),
//   lockDetectPinActive says the pin is driving its active (unlocked) level, StartsLocked() is the start
//   test choosing between the locked (high) and unlocked (low) levels. With lockDetectType 3 or 5 the digital
//   lock detector (lockDetectState 0 locked, 1 unlocked, 2 locking) decides the level; otherwise the pin
//   follows the detector: active during every up, down or reset pulse.
#pragma once

#include <cstdint>

class IntegrationContext {
 public:
  // options bits.
  static constexpr std::uint32_t kStartsUnlocked = 0x1;
  static constexpr std::uint32_t kCycleSlipReduction = 0x2;
  // pdState values.
  static constexpr int kDown = -1, kOff = 0, kUp = 1, kResetPulse = 2;
  // clampState values.
  static constexpr int kAtUpperRail = 0, kLinear = 1, kAtLowerRail = 2;
  // lockDetectState values.
  static constexpr int kLocked = 0, kUnlocked = 1, kLocking = 2;
  // Recalculation error of a start voltage outside the charge pump's rails.
  static constexpr int kErrorStartOutOfRange = 2001;

  IntegrationContext() = default;
  virtual ~IntegrationContext() = default;

  // Once per run, after the chip, the filter and the lock detect have set their fields. Throws XRecalc
  // (kErrorStartOutOfRange) when a charge pump's start voltage lies outside its rails.
  void Initialize(double startVoltage);
  // At the start of every pass of the stepping loop.
  void EndStep() {
    referenceEdgeSeen = 0;
    consecutiveRejections = stepRejected ? consecutiveRejections + 1 : 0;
    stepRejected = 0;
  }
  void SetPDState(int state);
  // Returns the cycle count; with no cycle limit nothing changes.
  int AddPDCycles(int delta);
  void ResetPDCycleCount() { cycleCount = 0; }
  void SetCycleSlipReduction(int enable, double threshold, int releaseCount);
  int StartsLocked() const;
  // Output two minus output one of a voltage-output detector.
  double VoltageOutput() const { return outputTwoLevel - outputOneLevel; }

  // 1 when v is accepted (possibly clamped at a rail); 0 when it overshoots a rail, and then, when
  // mayShorten is set, stepRejected and retryStep ask for a shorter step.
  // A filter asks on every step, and a voltage well inside the rails, the usual answer, is inline.
  int CheckOutputVoltage(double v, int mayShorten) {
    if (clampState == kLinear && lowerRail + railTolerance < v && v < upperRail - railTolerance) {
      lastOutputVoltage = v;
      return 1;
    }
    return CheckOutputVoltageNearRails(v, mayShorten);
  }
  int CheckOutputVoltageNearRails(double v, int mayShorten);
  // 0 when v lies beyond a rail and the node is held there, 1 when linear.
  int SetOutputVoltage(double v);
  // 1 while the drive current keeps the node at its rail; 0 once it leaves (or when linear).
  int CheckLeaveClamp(double current);
  double GetClampedVoltage() const;

  int digitalLockDetectOn = 0;
  double lockDetectPulseStart = 0;
  int lockDetectPulseActive = 0;
  int lockDetectCount = 0;
  int lockDetectState = kLocked;
  int polarityOverride = 0;
  int startOutOfLock = 0;
  std::uint32_t options = 0;
  double stepLength = 0;
  double stepStartTime = 0;
  int integrationMethod = 0;
  int referenceEdgeSeen = 0;
  int stepRejected = 0;
  double retryStep = 0;
  int consecutiveRejections = 0;
  int pdType = 0;
  int pdState = kOff;
  double tuningVoltage = 0;
  double clampedVoltage = 0;
  double pdGain = 0;
  double leakageCurrent = 0;
  double outputCurrent = 0;
  int biasStart = 0;
  double biasVoltage = 2.5;
  int negativePolarity = 0;
  int resistivePathOn = 0;
  double resistivePathConductance = 0;
  double outputConductance = 0;
  int clampState = kLinear;
  double upperRail = 5.0;
  double lowerRail = 0;
  double railTolerance = 0.001;
  double lastOutputVoltage = 2.5;
  double midSupplyVoltage = 2.5;
  int cycleCount = 0;
  int cycleLimit = 0;
  double cycleSlipThreshold = 0;
  int cycleSlipReleaseCount = 0;
  int cycleSlipActive = 0;
  double cycleSlipPulseStart = 0;
  int cycleSlipPulseActive = 0;
  int cycleSlipCount = 0;
  double resetPulseWidth = 0;
  double resetPulseEnd = 0;
  double outputOneLevel = 0, outputTwoLevel = 0;
  double outputOneHigh = 0, outputTwoHigh = 0, outputOneLow = 0, outputTwoLow = 0;
  int outputIsCurrent = 1;
  int lockDetectType = 0;
  double lockDetectLockedLevel = 5.0;
  double lockDetectUnlockedLevel = 0;
  double lockDetectLevel = 5.0;
  int lockDetectPinActive = 0;
  double lockWindow = 2e-8;
  double unlockWindow = 1e-7;
  int lockCount = 5;

 private:
  void DriveLockDetect(bool locked);
  void UpdateLockDetect();
  void UpdateCycleSlipReduction();
};
