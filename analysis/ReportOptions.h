// The design report's options: which figures the analyses compute for it, with their limits.
#pragma once

#include <string>

struct ReportOptions {
  // Jitter display units.
  enum JitterUnits { kDegrees = 0, kSeconds = 1, kEvmPercent = 2, kIntegratedNoise = 3 };
  // Integration filters.
  enum JitterFilter { kBrickWall = 0, kSinglePole = 1 };

  int phaseNoiseTable = 1;
  std::string offsetListText = "100, 1k, 10k, 100k, 1M";
  int marginColumn = 1;
  int refSpurs = 1;
  int fracSpurs = 1;
  int fracSpurCount = 3;
  int fracSpursOnPlot = 1;
  int integerBoundarySpur = 1;
  int integerBoundaryOnPlot = 1;

  int jitter = 1;
  double jitterStart = 1000;  // Hz
  double jitterStop = 20e6;   // Hz
  int jitterFilter = kBrickWall;
  int jitterUnits = kSeconds;

  int carrierRecovery = 0;
  double carrierLoopBandwidth = 6400;  // Hz
  double dampingFactor = 0.7071;
  double symbolFilterCutoff = 32000;  // Hz, -3 dB
  int butterworthOrder = 3;

  int residualFm = 0;
  double fmStart = 300;  // Hz
  double fmStop = 5000;  // Hz
  int fmSnr = 0;
  double peakDeviation = 10000;  // Hz

  int acp1 = 1;
  double acp1Offset = 25000;     // Hz
  double acp1Bandwidth = 15000;  // Hz
  int acp2 = 0;
  double acp2Offset = 50000;
  double acp2Bandwidth = 15000;

  int freqLock = 1;
  double freqLockTolerance1 = 1000;  // Hz
  double freqLockTolerance2 = 10;
  int phaseLock = 1;
  double phaseLockTolerance1 = 10;  // degrees
  double phaseLockTolerance2 = 1;
  int lockDetect = 1;
  double lockDetectThreshold = 2.5;  // V

  int ndaRequired = 0;
  int reserved[4] = {1, 1, 1, 1};  // stored, read by nothing
};
