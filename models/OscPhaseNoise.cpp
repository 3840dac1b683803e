// OscPhaseNoise: setters of the three closed forms, table preparation and range evaluation.
#include "models/OscPhaseNoise.h"

#include <cmath>

#include "dataflow/YARange.h"
#include "design/PhaseNoiseData.h"
#include "foundation/Exceptions.h"
#include "models/RangePoints.h"

// Computes an oscillator's phase noise over a range of offsets, from a closed form or from a table
// of points. The setters reduce three descriptions to one floor and two corner frequencies, which
// Evaluate multiplies out. A table with several carriers is first blended into one list of pairs
// at the chosen carrier, then given slopes, and both steps must be repeated when the carrier
// changes. LocateCarrier finds the bracketing pair and the blend weight; outside the list it holds
// the end carrier, and it needs at least two carriers.
void LocateCarrier(const Vector<double>& S, double x, int* b, double* t) {
  const int n = S.n;
  if (x <= 0 || x < S[0]) {
    *b = 0;
    *t = 0;
  } else if (x >= S[n - 1]) {
    *b = n - 2;
    *t = 1;
  } else {
    int i = 0;
    while (x > S[i + 1]) ++i;
    *b = i;
    *t = (x - S[i]) / (S[i + 1] - S[i]);
  }
}

void OscPhaseNoise::SetCornerFloor(double floor, double corner, double flicker) {
  kind = 1;
  Lfl = floor;
  fcor = corner;
  fc = flicker;
  Pf = std::pow(10.0, Lfl / 10);
}

void OscPhaseNoise::SetPointFloor(double level, double offset, double floor, double flicker) {
  kind = 2;
  pointLevel = level;
  pointOffset = offset;
  Lfl = floor;
  fc = flicker;
  // Solves the closed form for the corner that puts the curve through the given point. With level
  // -100, floor -160, offset 10 kHz and no flicker, a is 1e6 - 1 and fcor about 10 MHz. A point at
  // or below the flicker-raised floor gives a <= 0 and no corner.
  const double a = std::pow(10.0, (level - floor) / 10) / (1 + flicker / offset) - 1;
  fcor = a > 0 ? offset * std::sqrt(a) : 0;
  Pf = std::pow(10.0, Lfl / 10);
}

void OscPhaseNoise::SetLeeson(double power, double q, double nf, double flicker, double f0) {
  kind = 3;
  resonatorPower = power;
  loadedQ = q;
  noiseFigure = nf;
  testFrequency = f0;
  Lfl = nf - 177 - power;
  fcor = f0 / (2 * q);
  fc = flicker;
  Pf = std::pow(10.0, Lfl / 10);
}

void OscPhaseNoise::ApplyData(const PhaseNoiseData& d) {
  switch (d.kind) {
    case PhaseNoiseData::kCornerFloor:
      SetCornerFloor(d.floor.value, d.corner.value, d.flickerCorner.value);
      return;
    case PhaseNoiseData::kPointFloor:
      SetPointFloor(d.pointLevel.value, d.pointOffset.value, d.floor.value, d.flickerCorner.value);
      return;
    case PhaseNoiseData::kLeeson:
      SetLeeson(d.resonatorPower.value, d.loadedQ.value, d.noiseFigure.value, d.flickerCorner.value,
                d.testFrequency.value);
      return;
    case PhaseNoiseData::kTable:
      break;
    default:
      kind = 0;
      return;
  }
  // Checked before anything changes: a table needs two points to have a slope.
  const int n = d.carrierFrequencies.n;
  // With several carriers a row is an offset followed by one level per carrier, so 3 carriers and
  // 20 values make 5 rows; otherwise the table is plain pairs.
  const int rows = n > 1 ? d.pointTable.n / (n + 1) : d.pointTable.n / 2;
  if (rows < 2) throw XError("Phase-noise table needs at least two points");
  kind = 4;
  carrierFrequencies = d.carrierFrequencies;
  if (n < 2) {
    points = d.pointTable;
    rawRows.dimension(0);
  } else {
    rawRows = d.pointTable;
  }
  tableFloors = d.tableFloors;
  Lfl = d.floor.value;
  PrepareTable();
}

void OscPhaseNoise::PrepareTable() {
  const int n = carrierFrequencies.n;
  multiTable = n > 1;
  pointCount = multiTable ? rawRows.n / (n + 1) : points.n / 2;
  if (multiTable) {
    // A carrier chosen for an earlier record is kept; the new rows are still
    // interpolated at it, so the pairs never lag behind the record.
    if (carrierFrequency == 0) carrierFrequency = (carrierFrequencies[n - 1] + carrierFrequencies[0]) / 2;
    InterpolateTables();
  }
  ComputeSlopes();
}

void OscPhaseNoise::InterpolateTables() {
  const int n = carrierFrequencies.n;
  int b = 0;
  double t = 0;
  LocateCarrier(carrierFrequencies, carrierFrequency, &b, &t);
  const int r = n + 1;
  const int rows = rawRows.n / r;
  points.dimension(2 * rows);
  for (int i = 0; i < rows; ++i) {
    points[2 * i] = rawRows[i * r];
    // Column 0 is the offset, hence b + 1 and b + 2. At t = 0.25, levels of -100 and -96 blend to
    // -99.
    points[2 * i + 1] = (1 - t) * rawRows[i * r + b + 1] + t * rawRows[i * r + b + 2];
  }
  if (tableFloors.n == n) Lfl = (1 - t) * tableFloors[b] + t * tableFloors[b + 1];
}

void OscPhaseNoise::ComputeSlopes() {
  const int count = pointCount;
  slopes.dimension(count);
  for (int i = 0; i + 1 < count; ++i) {
    const double fi = points[2 * i], fj = points[2 * i + 2];
    // The fall in dB per dB of frequency: -100 at 1 kHz and -120 at 10 kHz give 20 / 10 = 2.
    // Offsets must be positive and distinct.
    slopes[i] = (points[2 * i + 1] - points[2 * i + 3]) / (10 * std::log10(fj / fi));
  }
  if (count > 0) slopes[count - 1] = 0;
}

void OscPhaseNoise::SetCarrierFrequency(double f) {
  carrierFrequency = f;
  if (multiTable) {
    InterpolateTables();
    ComputeSlopes();
  }
}

void OscPhaseNoise::Evaluate(const YARange& range, Vector<double>& out) const {
  out.dimension(range.GetCount());
  if (kind == 4) {
    EvaluateTable(range, out);
    return;
  }
  double* o = out.data;
  if (kind < 1 || kind > 3) {
    // With no usable description the curve is a flat -300.
    out.Fill(-300);
    return;
  }
  // One logarithm per point: both factors of the closed form multiply inside it.
  const double F2 = fcor * fcor;
  const double P = Pf, flicker = fc;
  ForEachPoint(range, out.n,
               [=](int i, double f) { o[i] = Decibels(P * (1 + F2 / (f * f)) * (1 + flicker / f)); });
}

void OscPhaseNoise::EvaluateTable(const YARange& range, Vector<double>& out) const {
  const int count = pointCount;
  const double* p = points.data;
  const double* s = slopes.data;
  double* o = out.data;
  int i = 0;
  ForEachPoint(range, out.n, [&](int k, double f) {
    while (i < count - 2 && f > p[2 * i + 2]) ++i;
    o[k] = p[2 * i + 1] + s[i] * Decibels(p[2 * i] / f);
  });
}
