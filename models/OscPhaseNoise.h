// OscPhaseNoise: a plain, non-editable oscillator phase-noise description evaluated over a range.
#pragma once

#include "foundation/Vector.h"

class PhaseNoiseData;
class YARange;

// Where a carrier frequency x lies among the ascending carrier frequencies S of
// a multi-table: tables b and b + 1, weight t of the upper one. Below the first
// table (or for x <= 0) the first table alone, above the last the last alone.
void LocateCarrier(const Vector<double>& S, double x, int* b, double* t);

// Kinds as in the design record: 0 none, 1 corner and floor, 2 point and floor,
// 3 Leeson, 4 table. Levels in dBc/Hz, frequencies in Hz.
class OscPhaseNoise {
 public:
  virtual ~OscPhaseNoise() = default;

  void Clear() { kind = 0; }
  void SetCornerFloor(double floor, double corner, double flicker);
  void SetPointFloor(double level, double offset, double floor, double flicker);
  void SetLeeson(double power, double q, double noiseFigure, double flicker, double testFrequency);
  // A table of fewer than two points is refused (XError) and the model keeps what it had.
  void ApplyData(const PhaseNoiseData& data);
  void SetCarrierFrequency(double f);
  void Evaluate(const YARange& range, Vector<double>& out) const;

  int kind = 0;
  double Pf = 1e-30;
  double fcor = 1000;
  double fc = 0;
  double Lfl = -300;
  double pointLevel = 0, pointOffset = 0;
  double resonatorPower = 0, loadedQ = 0, noiseFigure = 0, testFrequency = 0;
  int multiTable = 0;
  int pointCount = 0;
  double carrierFrequency = 0;  // 0: not chosen
  Vector<double> points;        // pairs f, L
  Vector<double> slopes;
  Vector<double> rawRows;  // a frequency, then one level per table
  Vector<double> carrierFrequencies;
  Vector<double> tableFloors;

 private:
  void PrepareTable();
  void InterpolateTables();
  void ComputeSlopes();
  void EvaluateTable(const YARange& range, Vector<double>& out) const;
};
