// SimpleDivider: the noise model of a frequency divider after an oscillator, and its reverse referral.
#pragma once

#include "foundation/Vector.h"

class ParamValue;
class PrescalerData;
class YARange;
class YARealResult;

namespace platform {
class Archive;
}

// Divides a curve by N: the floor by N, the excess above the floor by N², plus
// the divider's own noise. Levels in dBc/Hz, frequencies in Hz, jitter in s.
class SimpleDivider {
 public:
  static constexpr int kVersion = 2;
  enum Mode { kNoNoise = 0, kJitter = 1, kMeasured = 2 };

  virtual ~SimpleDivider() = default;

  // A ratio below 1 would divide by zero or flip the floor's sign: refused
  // (false), the divider keeps its ratio.
  bool SetRatio(int n);
  int GetRatio() const { return N; }
  void SetInputFrequency(double f) { fin = f; }
  void SetNoiseFromParam(const ParamValue& p);
  void SetFromPrescalerData(const PrescalerData& record);
  void ClearNoise();
  // The white part of the divider's own noise, power ratio per hertz.
  double GetAddedNoisePower() const;
  int HasUnitRatioTable() const { return jitterTable.n > 0 && jitterTable.data[0] == 1 ? 1 : 0; }

  void DivideCurve(const YARange& range, Vector<double>& curve, double* floorLevel, int spurCount) const;
  void DividePhaseNoise(YARealResult& result, double floorLevel) const;
  void DivideByRatio(double ratio, const YARange& range, Vector<double>& curve, double* floorLevel,
                     int spurCount) const;
  void DivideResultByRatio(double ratio, YARealResult& result, double floorLevel) const;
  void MultiplyPhaseNoise(const YARange& range, Vector<double>& out, double floorLevel,
                          const Vector<double>& in, int spurCount) const;
  void MultiplyResult(YARealResult& result, double floorLevel) const;
  double LevelAt(double f, double inputLevel, double inputFloor) const;

  // A stored ratio below 1 is refused with the archive's error.
  void Serialize(platform::Archive& ar);

  // The spur triples a result carries after its curve (0 unless flagged, 1 to 20).
  static int SpurCountOf(const YARealResult& result);

  int N = 1;
  double fin = 0;
  double J = 0;
  Vector<double> jitterTable;  // pairs N, J
  int mode = kNoNoise;
  double Pf = 0;
  double f1 = 0;
  double k = 1;
  double fmeas = 0;

 private:
  // Own noise at offset f (the full form of the measured mode).
  double AddedNoiseAt(double f) const;
  // The curve through `ratio`: own noise added only when withOwnNoise.
  void Divide(double ratio, bool withOwnNoise, const YARange& range, Vector<double>& curve,
              double* floorLevel, int spurCount) const;
  // Spur triples after the curve: frequency kept, curve level resampled, spur level shifted.
  static void UpdateSpurs(const YARange& range, Vector<double>& v, int spurCount, double spurShift);
};
