// The chip's ramp register words, how they program the ramp generator for each modulation kind, and the
// display values (deviation, ramp time, period, delay) derived from them.
#pragma once

class FrequencyRampGenerator;

// Modulation kinds, by their choice ids.
enum ModulationKind {
  kFSK = 0,
  kSingleRamp = 1,
  kSingleSawtooth = 2,
  kSawtooth = 3,
  kTriangle = 4,
  kFastRamp = 5,
  kPSK = 6
};

// The words as the parameters hold them (integer parts). The "24-bit" family counts one reference cycle
// a step and calls DEV "MODSTEP".
struct RampWords {
  int clk1 = 5, clk2 = 8, nSteps = 128, dev = 1024, devOffset = 8;
  int clk2B = 45, nStepsB = 4, devB = 16384, devOffsetB = 9;
  int rampDelay = 0;    // "Ramp Delay" enabled
  int clockSource = 0;  // 0 "Fpd", 1 "CLK1"
  int delayStartWord = 100;
  int triangleDelay = 0;
  int enableFastlock = 0;
  int rampFsk = 0;
  int fskDev = 16384, fskDevOffset = 9;
  double fskDeviation = 100;  // Hz ("Deviation")
  int family24 = 0;
  int chipRampFastlock = 0;  // the chip offers fastlock in the ramp delay
};

struct RampProgramResult {
  int rampFastlock = 0;       // the run restarts fastlock when the generator asks
  int deviationsUnequal = 0;  // Fast Ramp: up and down excursions differ
};

// Resets the generator for N at fPD and programs its stages for the kind; r is the divider settings'
// prescaler factor. FSK and PSK leave the generator idle.
RampProgramResult ProgramRampGenerator(FrequencyRampGenerator& g, int kind, const RampWords& w, double N,
                                       double fPD, double r);

struct RampDerivedValues {
  double rampDev = 0;       // Hz
  double fskDeviation = 0;  // Hz, with "Ramp FSK" on
  double rampTime = 0;      // s, Single Ramp and Single Sawtooth
  double modPeriod = 0;     // s, Sawtooth, Triangle, Fast Ramp
  double modFreq = 0;
  double delay = 0;
  double rampDevB = 0;  // Hz, Fast Ramp
  int hasRampTime = 0, hasPeriod = 0;
};

RampDerivedValues ComputeRampDerivedValues(int kind, const RampWords& w, double fPD);
