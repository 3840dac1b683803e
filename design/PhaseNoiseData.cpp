// PhaseNoiseData: defaults, the level of each kind, the offset of a level, and the archive form.
#include "design/PhaseNoiseData.h"

#include <cmath>
#include <string>

#include "design/PLLDefaults.h"
#include "design/RecordVersion.h"
#include "foundation/TableInterpolation.h"

// Evaluates oscillator phase noise at an offset and inverts the curve to find the offset of a
// level. The reset methods load nine parameters through SetNine and leave kind at kNone, for which
// LevelAt answers kNoNoise. Otherwise kind steers LevelAt to a formula over those values or to the
// point table. FindOffsetForLevel branches on the carrier list instead: without carriers it steps
// along LevelAt, with them it reads the tables directly. Serialize keeps one field order in both
// directions and lets the version decide which fields are read.
void PhaseNoiseData::SetNine(const double values[9]) {
  ParamValue* fields[9] = {&floor,          &corner,  &flickerCorner, &pointLevel,   &pointOffset,
                           &resonatorPower, &loadedQ, &noiseFigure,   &testFrequency};
  for (int i = 0; i < 9; ++i) fields[i]->SetDefault(values[i], false);
  kind = kNone;
  locked = 0;
  divisionCorrection = 0;
}

void PhaseNoiseData::ResetToVCODefaults(const PLLDefaults* defaults) {
  const PLLDefaults& d = PLLDefaults::Resolve(defaults);
  const double values[9] = {d.dVCO_PNFloor, d.dVCO_PNCorner,     d.dVCO_PNFlickerCorner,
                            d.dVCO_PNLevel, d.dVCO_PNOffsetFreq, d.dVCO_Pout,
                            d.dVCO_QLoaded, d.dVCO_NF,           d.dVCO_FreqTest};
  SetNine(values);
}

void PhaseNoiseData::ResetToReferenceDefaults(const PLLDefaults* defaults) {
  const PLLDefaults& d = PLLDefaults::Resolve(defaults);
  const double values[9] = {d.dRef_PNFloor, d.dRef_PNCorner,     d.dRef_PNFlickerCorner,
                            d.dRef_PNLevel, d.dRef_PNOffsetFreq, d.dRef_Pout,
                            d.dRef_QLoaded, d.dRef_NF,           d.dRef_FreqTest};
  SetNine(values);
}

void PhaseNoiseData::SetPointFloor(double level, double floorLevel) {
  kind = kPointFloor;
  pointOffset.UpdateValue(10000);
  pointLevel.UpdateValue(level);
  floor.UpdateValue(floorLevel == 0 ? -160 : floorLevel);
  // A zero flicker corner makes LevelAt leave out its flicker term.
  flickerCorner.UpdateValue(0);
}

double PhaseNoiseData::LevelAt(double f) const {
  if (kind == kTable) return TableLevelAt(f);
  if (kind < kCornerFloor || kind > kLeeson) return kNoNoise;
  const double fc = flickerCorner.value;
  double L0 = floor.value;
  double F = corner.value;
  if (kind == kPointFloor) {
    const double fpt = pointOffset.value;
    double delta = pointLevel.value - floor.value;
    // The flicker term is added back at the end, so it is taken off here to keep the curve passing
    // through the given point.
    if (fc > 0) delta -= 10 * std::log10(fc / fpt + 1);
    // A point at or below the floor leaves only the floor.
    double rise = std::pow(10.0, delta / 10) - 1;
    // Solves the curve for the corner that meets the point: -100 at 10 kHz over a floor of -160
    // gives a rise of about 1e6 and a corner near 10 MHz.
    F = rise > 0 ? fpt * std::sqrt(rise) : 0;
  } else if (kind == kLeeson) {
    L0 = noiseFigure.value - 177 - resonatorPower.value;
    // Half the resonator bandwidth: 1 GHz with a loaded Q of 10 gives 50 MHz.
    F = testFrequency.value / (2 * loadedQ.value);
  }
  // f must be above 0, since both frequency terms divide by it.
  double ratio = F / f;
  double level = 10 * std::log10(1 + ratio * ratio) + L0;
  if (fc != 0) level += 10 * std::log10(fc / f + 1);
  // The correction applies to the formula kinds; table levels returned earlier do not get it.
  return level - divisionCorrection;
}

double PhaseNoiseData::TableLevelAt(double f) const {
  const int n = carrierFrequencies.n;
  if (n == 0) {
    double y = 0;
    return InterpolateYAtX(pointTable, &y, f, 0) ? y : kNoNoise;
  }
  // Interpolation needs two rows, and even with one carrier a row takes two numbers.
  if (pointTable.n <= 3) return kNoNoise;
  // Several tables: the middle one (the first of the two middle ones).
  const int stride = n + 1;
  // Column 0 holds the offset, so levels start at 1: three tables give column 2, and four give (4
  // - 1) / 2 + 1 = 2.
  const int column = (n - 1) / 2 + 1;
  const int rows = pointTable.n / stride;
  for (int j = 0; j + 1 < rows; ++j) {
    double f0 = pointTable[j * stride];
    double f1 = pointTable[(j + 1) * stride];
    if (f < f0 || f > f1) continue;
    double y0 = pointTable[j * stride + column];
    double y1 = pointTable[(j + 1) * stride + column];
    // Linear in frequency; two rows with the same offset give the first level instead of a
    // division by zero.
    return f1 == f0 ? y0 : y0 + (y1 - y0) * (f - f0) / (f1 - f0);
  }
  return kNoNoise;
}

bool PhaseNoiseData::FindOffsetForLevel(double carrier, double level, double* offset) const {
  if (carrierFrequencies.n == 0) return FindOffsetInModel(level, offset);
  return FindOffsetInTables(carrier, level, offset);
}

// Walks from 10 kHz in steps of a tenth of a decade, towards lower offsets when the wanted level
// is at or above the one at 10 kHz, and interpolates linearly in the step that crosses it. If the
// noise falls 20 dB per decade from -100 at 10 kHz, -81 is crossed between 1259 Hz (-82) and 1000
// Hz (-80), giving about 1130 Hz. The strict comparisons keep the divisor from being zero.
bool PhaseNoiseData::FindOffsetInModel(double level, double* offset) const {
  const double r = std::pow(10.0, 0.1);
  double f0 = 10000;
  double L0 = LevelAt(f0);
  const bool down = level >= L0;
  for (int step = 0; step < 30; ++step) {
    double f1 = down ? f0 / r : f0 * r;
    double L1 = LevelAt(f1);
    if (down && L1 > level) {
      *offset = f0 - (level - L0) / (L1 - L0) * (f0 - f1);
      return true;
    }
    if (!down && level > L1) {
      *offset = f0 + (L0 - level) / (L0 - L1) * (f1 - f0);
      return true;
    }
    f0 = f1;
    L0 = L1;
  }
  return false;
}

bool PhaseNoiseData::FindOffsetInTables(double carrier, double level, double* offset) const {
  const Vector<double>& S = carrierFrequencies;
  const int n = S.n;
  double x = carrier;
  // A carrier outside the list uses the nearest end of it.
  if (x < S[0]) x = S[0];
  if (x > S[n - 1]) x = S[n - 1];
  int i = 0;
  while (i < n - 1 && !(S[i] <= x && x <= S[i + 1])) ++i;
  if (i >= n - 1) return false;
  const double span = S[i + 1] - S[i];
  // Weight of the upper carrier: 1.25 GHz between 1 and 2 GHz gives 0.25. Equal neighbours give 0.
  const double t = span == 0 ? 0 : (x - S[i]) / span;
  const int stride = n + 1;
  const int rows = pointTable.n / stride;
  auto levelOfRow = [&](int j) {
    return (1 - t) * pointTable[j * stride + i + 1] + t * pointTable[j * stride + i + 2];
  };
  // Finds the first row whose level is strictly below the wanted one; if that is row 0, its offset
  // is the answer.
  int k = 0;
  while (k < rows && !(levelOfRow(k) < level)) ++k;
  if (rows == 0) return false;
  if (k == rows) {
    *offset = pointTable[(rows - 1) * stride];  // no row below the level: the last row's frequency
  } else if (k == 0) {
    *offset = pointTable[0];
  } else {
    // Interpolates over log frequency: 1 kHz at -80 and 10 kHz at -100 give about 3162 Hz for -90.
    // Offsets must be positive for the logarithms.
    double fa = pointTable[(k - 1) * stride];
    double fb = pointTable[k * stride];
    double La = levelOfRow(k - 1);
    double Lb = levelOfRow(k);
    *offset = std::pow(10.0, std::log10(fa) + std::log10(fb / fa) * (level - La) / (Lb - La));
  }
  return true;
}

void PhaseNoiseData::Serialize(platform::Archive& ar) {
  ParamValue* values[9] = {&floor,          &corner,  &flickerCorner, &pointLevel,   &pointOffset,
                           &resonatorPower, &loadedQ, &noiseFigure,   &testFrequency};
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteInt32(kind);
    ar.WriteDouble(divisionCorrection);
    for (ParamValue* v : values) v->Serialize(ar);
    SerializeTables(ar, kVersion, pointTable, carrierFrequencies, tableFloors);
    return;
  }
  int version = ReadRecordVersion(ar, "phase-noise", kVersion);
  // Held in a local until checked, so a bad number does not reach kind.
  const int storedKind = ar.ReadInt32();
  // Every kind has its text and its level: another number is a damaged record.
  if (storedKind < kNone || storedKind > kTable)
    throw platform::ArchiveError("phase-noise: unknown noise kind " + std::to_string(storedKind), ar.Name());
  kind = storedKind;
  divisionCorrection = version >= 2 ? ar.ReadDouble() : 0;
  for (ParamValue* v : values) v->Serialize(ar);
  SerializeTables(ar, version, pointTable, carrierFrequencies, tableFloors);
}

void PhaseNoiseData::SerializeTables(platform::Archive& ar, int version, Vector<double>& points,
                                     Vector<double>& carriers, Vector<double>& floors) {
  points.Serialize(ar);
  if (version >= 3) {
    carriers.Serialize(ar);
  } else {
    // Without carriers the point table is read as plain pairs.
    carriers.dimension(0);
  }
  if (version >= 4) {
    floors.Serialize(ar);
  } else {
    floors.dimension(0);
  }
  // With several tables a row is an offset and a level of each: fewer numbers than that are no row.
  if (ar.IsLoading() && carriers.n > 0 && points.n < carriers.n + 1)
    throw platform::ArchiveError("phase-noise: a point table of " + std::to_string(points.n) +
                                     " numbers is shorter than one row of " + std::to_string(carriers.n) +
                                     " tables",
                                 ar.Name());
}
