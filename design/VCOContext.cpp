// VCOContext: reset, frequency and voltage ranges, tuning voltage per law, dividers and bands.
#include "design/VCOContext.h"

#include <algorithm>
#include <limits>

#include "design/PLLContext.h"
#include "design/PLLDefaults.h"
#include "design/VCOBandPolynomial.h"

namespace {

// Frequency of the last (V, f) pair of a table of at least one pair.
double LastFrequency(const Vector<double>& t) { return t[2 * (t.n / 2) - 1]; }

// Truncates a listed divider toward zero; 0 for one no int holds.
int DividerOf(double x) {
  // Each bound lies one past the int limit because the cast drops the fraction: 2147483647.5 still
  // becomes 2147483647. The test is negated so that NaN, which fails both comparisons, also gives
  // 0.
  if (!(x > std::numeric_limits<int>::min() - 1.0 && x < std::numeric_limits<int>::max() + 1.0)) return 0;
  return static_cast<int>(x);
}

}  // namespace

VCOContext::VCOContext(const PLLDefaults* defaults) { Reset(defaults); }

void VCOContext::Reset(const PLLDefaults* defaults) {
  const PLLDefaults& d = PLLDefaults::Resolve(defaults);
  loaded = 0;
  modelName.clear();
  spareText.clear();
  Notes.clear();
  kind = 1;
  Fmin.SetDefault(0, false);
  Fmax.SetDefault(0, false);
  tuningLaw = kIdealKv;
  DesignKv.SetUnset(true);
  Kv.SetDefault(d.dVCO_Kv, false);
  F0.SetDefault(d.dVCO_F0, false);
  V0.SetDefault(0, false);
  V1.SetDefault(d.dVCO_V1, false);
  V2.SetDefault(d.dVCO_V2, false);
  F1.SetDefault(d.dVCO_F1, false);
  F2.SetDefault(d.dVCO_F2, false);
  Ct.SetDefault(0, false);
  TuningTable.dimension(0);
  Multiband.dimension(0);
  MultibandModel.SetUnset(true);
  MBAuxData.SetUnset(true);
  LextType = 0;
  LextL0 = 1e-9;
  LextNom.SetDefault(1e-9, false);
  LextLmin = 0;
  LextLmax = 1e-6;
  DividerN.SetUnset(true);
  dDivJitter.SetUnset(true);
  DriverCurrent.SetUnset(true);
  options = 0;
  VCXO_Fpull.SetDefault(0, false);
  OutputType = 0;
  SlewRate = 1e9;
  OutputVpp = 1.0;
  spareValue1.SetDefault(0, false);
  spareValue2.SetDefault(0, false);
  datasheetItems = 0;
  Manuf.clear();
  ManufWWW.clear();
  Webpage.clear();
  FPull = FPush = Pwr2nd = Power = Vcc = Icc = 0;
  spareText2.clear();
  spareInt = 0;
  Kv_tol = NomKv = NomPN10k = NomPN100k = 0;
  Stability_ppm = Tmin = Tmax = 0;
  libraryStamp = 0;
  // The resolved set goes in, so the noise data and the fields above come from the same defaults
  // even when the argument was null.
  phaseNoise.ResetToVCODefaults(&d);
}

// The table's frequency span; 1e7 for a table of fewer than two points.
double VCOContext::TableMinFrequency() const {
  if (TuningTable.n < 4) return 1e7;
  // Only the two end points are compared, so the table may run up or down in frequency, but a peak
  // or dip between the ends goes unnoticed.
  return std::min(TuningTable[1], LastFrequency(TuningTable));
}

double VCOContext::TableMaxFrequency() const {
  if (TuningTable.n < 4) return 1e7;
  return std::max(TuningTable[1], LastFrequency(TuningTable));
}

// Fmin overrides or narrows what the law's own data give, except that a single table without bands
// is limited by F1 and F2 instead.
double VCOContext::GetMinFrequency() const {
  const bool given = !Fmin.IsNotUsed();
  switch (tuningLaw) {
    case kIdealKv:
      return given ? Fmin.value : 0;
    case kTwoPoint:
    case kDatasheetKv:
      // A given limit can only narrow the two-point range: F1 = 1e9 with Fmin = 0.8e9 still gives
      // 1e9.
      return given ? std::max(Fmin.value, F1.value) : F1.value;
    case kTable: {
      if (TuningBands.n == 0) {
        // F1 and F2 may stand in either order here. With F1 = 2e9, F2 = 1e9 and a table from
        // 1.2e9, the result is 1.2e9.
        if (!F1.IsNotUsed() && !F2.IsNotUsed())
          return std::max(std::min(F1.value, F2.value), TableMinFrequency());
        return TableMinFrequency();
      }
      if (given) return Fmin.value;
      // The first band decides for the whole list whether limits or tables are read, so a list
      // should not mix bands with and without limits.
      const bool fromLimits = TuningBands[0].BandFmin > 0;
      double lowest = std::numeric_limits<double>::max();
      bool any = false;
      for (int i = 0; i < TuningBands.n; ++i) {
        const VCOTuningBand& b = TuningBands[i];
        if (!fromLimits && b.table.n < 2) continue;
        // The first pair counts as the band's lowest frequency, so band tables have to rise in
        // frequency.
        lowest = std::min(lowest, fromLimits ? b.BandFmin : b.table[1]);
        any = true;
      }
      // When no band had a usable table, 0 is returned instead of the huge starting value.
      return any ? lowest : 0;
    }
    case kMultiband:
      return Fmin.value;
    default:
      return 0;
  }
}

double VCOContext::GetMaxFrequency() const {
  const bool given = !Fmax.IsNotUsed();
  switch (tuningLaw) {
    case kIdealKv:
      // Without a given limit this law has no real upper end, so 1e12 serves as an open one.
      return given ? Fmax.value : 1e12;
    case kTwoPoint:
    case kDatasheetKv:
      return given ? std::min(Fmax.value, F2.value) : F2.value;
    case kTable: {
      if (TuningBands.n == 0) {
        if (!F1.IsNotUsed() && !F2.IsNotUsed())
          return std::min(std::max(F1.value, F2.value), TableMaxFrequency());
        return TableMaxFrequency();
      }
      if (given) return Fmax.value;
      const bool fromLimits = TuningBands[0].BandFmax > 0;
      // The search starts at the most negative double, so the first usable band always replaces
      // it.
      double highest = std::numeric_limits<double>::lowest();
      bool any = false;
      for (int i = 0; i < TuningBands.n; ++i) {
        const VCOTuningBand& b = TuningBands[i];
        if (!fromLimits && b.table.n < 2) continue;
        highest = std::max(highest, fromLimits ? b.BandFmax : LastFrequency(b.table));
        any = true;
      }
      return any ? highest : 0;
    }
    case kMultiband:
      return Fmax.value;
    default:
      return 0;
  }
}

double VCOContext::GetMinTuningVoltage() const {
  switch (tuningLaw) {
    case kTwoPoint:
    case kDatasheetKv:
      return V1.value;
    case kTable: {
      const Vector<double>& t = TuningBands.n > 0 ? TuningBands[0].table : TuningTable;
      return t.n > 0 ? t[0] : 0;
    }
    case kMultiband:
      return TuningBands.n > 0 ? V1.value : 0;
    default:
      return 0;
  }
}

double VCOContext::GetMaxTuningVoltage() const {
  switch (tuningLaw) {
    case kTwoPoint:
    case kDatasheetKv:
      return V2.value;
    case kTable: {
      const Vector<double>& t = TuningBands.n > 0 ? TuningBands[0].table : TuningTable;
      // Integer division finds the last whole pair: 6 numbers give index 4, and 7 numbers also
      // give 4, leaving out the odd one.
      return t.n >= 2 ? t[2 * (t.n / 2) - 2] : 0;
    }
    case kMultiband:
      if (TuningBands.n > 0) return V2.value;
      return Multiband.n > 0 ? Multiband[Multiband.n - 1] : 0;
    default:
      return 0;
  }
}

// A false result doesn't mean v is untouched, since the multiband law may write a substitute
// voltage before failing. Callers have to test the result before using v.
bool VCOContext::TuningVoltageAt(double f, double* v) const {
  switch (tuningLaw) {
    case kIdealKv:
      if (Kv.value == 0) return false;
      *v = (f - F0.value) / Kv.value + V0.value;
      return true;
    case kTwoPoint:
      // Equal frequencies would divide by zero. If F1 is above F2, every f fails one of the two
      // range tests.
      if (f < F1.value || f > F2.value || F1.value == F2.value) return false;
      *v = V1.value + (f - F1.value) / (F2.value - F1.value) * (V2.value - V1.value);
      return true;
    case kTable:
      return TableVoltageAt(f, v);
    case kDatasheetKv:
      // The line has slope Kv and passes through the midpoint of the two points, not through the
      // points themselves. With 1e9 to 2e9 over 0 to 10 V and Kv = 5e7, 1.5e9 gives 5 V but 1e9
      // gives -5 V, so the result can leave V1 to V2.
      if (f < F1.value || f > F2.value || !(Kv.value > 0)) return false;
      *v = (f - ((F1.value + F2.value) - (V1.value + V2.value) * Kv.value) / 2) / Kv.value;
      return true;
    case kMultiband:
      return MultibandVoltageAt(f, v);
    default:
      return false;
  }
}

// Linear between the two points whose frequencies bracket f; the table's last
// frequency itself lies outside (the test is strict at that end).
bool VCOContext::TableVoltageAt(double f, double* v) const {
  const Vector<double>& t = TuningTable;
  if (t.n < 4 || t.n % 2 != 0) return false;
  const int points = t.n / 2;
  const bool ascending = t[t.n - 1] > t[1];
  for (int i = 1; i < points; ++i) {
    const double fa = t[2 * i - 1];
    const double fb = t[2 * i + 1];
    // A flat step has no slope to invert and would divide by zero below.
    if (fa == fb) continue;
    // Each step owns its starting frequency but not its end, so a point shared by two steps is
    // matched by the second one.
    const bool inside = ascending ? (fa <= f && f < fb) : (fa >= f && f > fb);
    if (!inside) continue;
    const double va = t[2 * i - 2];
    const double vb = t[2 * i];
    *v = va + (f - fa) / (fb - fa) * (vb - va);
    return true;
  }
  return false;
}

bool VCOContext::MultibandVoltageAt(double f, double* v) const {
  if (f < GetMinFrequency() || f > GetMaxFrequency()) return false;
  if (TuningBands.n > 0) {
    for (int i = 0; i < TuningBands.n; ++i) {
      // Where bands overlap, the first in the list wins. A band can contain f by its limits while
      // its table does not reach f; the voltage is then the middle of the band's voltages.
      if (TuningBands[i].Contains(f)) {
        *v = TuningBands[i].TuningVoltageAt(f);
        return true;
      }
    }
    return false;
  }
  const Vector<double>& m = Multiband;
  if (m.n == 0) return false;
  const int bands = m.n / 6;
  // The very first number selects the form of the whole list: nonzero means polynomials, zero
  // means one straight line per band.
  if (m[0] != 0) {
    for (int k = 0; k < bands; ++k) {
      // The first band whose sixth number exceeds f is taken, so bands must be listed in rising
      // frequency.
      if (m[6 * k + 5] > f) {
        VCOBandPolynomial band;
        band.SetFromTable(m, k, 1);
        return band.InverseLookup(f, v);
      }
    }
  } else {
    for (int k = 0; k < bands; ++k) {
      if (m[6 * k + 4] > f) {
        const double slope = m[6 * k + 3];
        if (slope == 0) return false;  // a flat band gives no voltage
        // The line runs back from the band's reference point. With slope 5e7, frequency 2e9 and
        // voltage 5, f = 1.9e9 gives 3 V, while 1.7e9 gives -1 V and is refused with v set to 0.
        double x = (f - m[6 * k + 4]) / slope + m[6 * k + 5];
        if (x < 0) {
          *v = 0;
          return false;
        }
        *v = x;
        return true;
      }
    }
  }
  *v = m[m.n - 1];
  return false;
}

int VCOContext::FindOutputDivider(double f) const {
  const double lo = GetMinFrequency();
  const double hi = GetMaxFrequency();
  if (lo <= f && f <= hi) return 1;
  if (DividerN.IsNotUsed() || !DividerN.IsTableValued()) return 0;
  for (int i = 0; i < DividerN.table.n; ++i) {
    // Dividers are tried as whole numbers in list order, and the first fit wins even if a later
    // one would sit better. For a range of 2e9 to 3e9 and f = 9e8, the list 2, 3 gives 1.8e9, then
    // 2.7e9, and returns 3.
    const int d = DividerOf(DividerN.table[i]);
    if (lo <= d * f && d * f <= hi) return d;
  }
  return 0;
}

int VCOContext::SelectBand(double fLow, double fHigh) const {
  if (TuningBands.n == 0) return -1;
  // All bands are scored in one unit, hertz or volts, as margins of different units could not be
  // compared. The first band makes the choice.
  const bool byFrequency = TuningBands[0].BandFmax > 0 && TuningBands[0].BandFmin > 0;
  int best = -1;
  double bestScore = -1;
  for (int i = 0; i < TuningBands.n; ++i) {
    const VCOTuningBand& b = TuningBands[i];
    const double score = byFrequency ? b.FrequencyMargin(fLow, fHigh) : b.VoltageMargin(fLow, fHigh);
    // The strict test keeps the first of equal bands, and the start value of -1 stops a band whose
    // voltage margin failed from being chosen.
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  // A margin of 0 still fits, with the request ending exactly on a band edge. A score between -1
  // and 0 can win the loop but is rejected here.
  return bestScore >= 0 ? best : -1;
}

bool VCOContext::FitBandDivider(int index, double fLow, double fHigh) {
  // The index is not checked, so the -1 that SelectBand can return has to be caught by the caller.
  const VCOTuningBand& band = TuningBands[index];
  if (DividerN.IsNotUsed() && band.Contains(fLow) && band.Contains(fHigh)) {
    lastDivider = 1;
    return true;
  }
  if (DividerN.IsTableValued()) {
    for (int i = 0; i < DividerN.table.n; ++i) {
      // lastDivider is overwritten with each attempt and is left changed on failure too, so it
      // means something only after a true result. The value is used untruncated, unlike in
      // FindOutputDivider.
      lastDivider = DividerN.table[i];
      if (band.Contains(lastDivider * fHigh) && band.Contains(lastDivider * fLow)) return true;
    }
  }
  lastDivider = DividerN.value;
  return band.Contains(lastDivider * fHigh) && band.Contains(lastDivider * fLow);
}

int VCOContext::FindTuningBand(const char* text) const {
  for (int i = 0; i < TuningBands.n; ++i)
    if (text && TuningBands[i].name == text) return i;
  return -1;
}

std::uint32_t VCOContext::CheckTuningVoltages(PLLContext& design) const {
  // The flags start from zero on each call. A voltage field may keep its earlier value when its
  // frequency is unreached, so read the flag first.
  design.vcoCheckFlags = 0;
  if (!TuningVoltageAt(design.GetMaxVCOFrequency(), &design.vtAtMaxVCOFrequency))
    design.vcoCheckFlags |= kMaxVCOFrequencyUnreached;
  if (!TuningVoltageAt(design.GetMinVCOFrequency(), &design.vtAtMinVCOFrequency))
    design.vcoCheckFlags |= kMinVCOFrequencyUnreached;
  return design.vcoCheckFlags;
}

bool VCOContext::FindNoiseOffset(double carrier, double level, double* offset) const {
  if (IsMultiband()) {
    for (int i = 0; i < TuningBands.n; ++i) {
      const VCOTuningBand& b = TuningBands[i];
      // A band without noise points is passed over, and the record's own phase noise answers if no
      // band qualifies.
      if (b.Contains(carrier) && b.phaseNoise.pointTable.n > 0)
        return b.phaseNoise.FindOffsetForLevel(carrier, level, offset);
    }
  }
  return phaseNoise.FindOffsetForLevel(carrier, level, offset);
}

void VCOContext::SelectBandHalf(bool upper) {
  const int n = TuningBands.n;
  if (upper) {
    if (n > 0) {
      // With an odd count the middle band goes to the upper set: of 5 bands, the upper set is 2 to
      // 4 and the lower is 0 and 1. This branch does not test kDoubledBands, so calling it twice
      // halves the list twice.
      Vector<VCOTuningBand> kept(n - n / 2);
      for (int i = n / 2; i < n; ++i) kept[i - n / 2] = TuningBands[i];
      TuningBands.Swap(kept);
    }
    Fmin = F1;
    Fmax = F2;
    LextType = 0;
  } else if (LextType & kDoubledBands) {
    if (n > 0) {
      Vector<VCOTuningBand> kept(n / 2);
      for (int i = 0; i < n / 2; ++i) kept[i] = TuningBands[i];
      TuningBands.Swap(kept);
    }
    // Clearing the doubled bit makes a second call for the lower set do nothing; the low byte of
    // the type survives.
    LextType &= 0xFF;
  }
}
