// PhaseNoiseData: the phase-noise description of an oscillator in the design, with L(f) and its inverse.
#pragma once

#include "design/ParamValue.h"
#include "foundation/Vector.h"
#include "platform/core/Archive.h"

class PLLDefaults;

// Copies deeply (values with their tables, and the three vectors).
class PhaseNoiseData {
 public:
  enum Kind { kNone = 0, kCornerFloor = 1, kPointFloor = 2, kLeeson = 3, kTable = 4 };
  static constexpr int kVersion = 4;
  // The level that stands for no noise at all, dBc/Hz.
  static constexpr double kNoNoise = -300;

  // A null defaults pointer means the running application's (PLLDefaults::Application).
  void ResetToVCODefaults(const PLLDefaults* defaults);
  void ResetToReferenceDefaults(const PLLDefaults* defaults);

  bool HasModel() const { return kind != kNone; }
  // One noise level at 10 kHz over a floor (-160 dBc/Hz when floor is 0).
  void SetPointFloor(double level, double floor);

  // Single-sideband phase noise in dBc/Hz at offset f in Hz.
  double LevelAt(double f) const;
  // The offset at which the noise falls to `level`; false, offset untouched,
  // when a model or single table does not reach it within three decades of 10 kHz.
  bool FindOffsetForLevel(double carrier, double level, double* offset) const;

  void Serialize(platform::Archive& ar);
  // The point table, the carrier frequencies (version 3 on) and the table floors (version 4) as every
  // stored noise description holds them; an older version reads the missing ones empty.
  static void SerializeTables(platform::Archive& ar, int version, Vector<double>& points,
                              Vector<double>& carriers, Vector<double>& floors);

  int locked = 0;
  int kind = kNone;
  ParamValue floor;
  ParamValue corner;
  ParamValue flickerCorner;
  ParamValue pointLevel;
  ParamValue pointOffset;
  ParamValue resonatorPower;
  ParamValue loadedQ;
  ParamValue noiseFigure;
  ParamValue testFrequency;
  Vector<double> pointTable;  // pairs f, L; with carrier frequencies, rows f, L1 .. Ln
  double divisionCorrection = 0;
  Vector<double> carrierFrequencies;
  Vector<double> tableFloors;

 private:
  void SetNine(const double values[9]);
  double TableLevelAt(double f) const;
  bool FindOffsetInModel(double level, double* offset) const;
  bool FindOffsetInTables(double carrier, double level, double* offset) const;
};
