// VCOContext::VCOTuningBand: range tests, margins, voltages and the band's archive forms.
#include <algorithm>

#include "design/RecordVersion.h"
#include "design/VCOContext.h"
#include "foundation/TableInterpolation.h"

using Band = VCOContext::VCOTuningBand;

namespace {

// Voltage of the last (V, f) pair of a table of at least one pair.
double LastVoltage(const Vector<double>& t) { return t[2 * (t.n / 2) - 2]; }
double LastFrequency(const Vector<double>& t) { return t[2 * (t.n / 2) - 1]; }

}  // namespace

Band::VCOTuningBand() { phaseNoise.ResetToVCODefaults(nullptr); }

bool Band::Contains(double f) const {
  // BandFmin alone switches to the stored limits, so a band that sets it needs BandFmax as well.
  // Otherwise the table decides and must rise in frequency.
  if (BandFmin > 0) return BandFmin <= f && f <= BandFmax;
  return table.n >= 4 && table[1] <= f && f <= LastFrequency(table);
}

double Band::FrequencyMargin(double fLow, double fHigh) const {
  // The smaller distance to an edge counts, and it is negative when the request sticks out. A band
  // of 1e9 to 2e9 asked for 1.2e9 to 1.5e9 gives 2e8.
  return std::min(BandFmax - fHigh, fLow - BandFmin);
}

double Band::VoltageMargin(double fLow, double fHigh) const {
  if (table.n <= 3) return -1;
  double vLow = 0;
  double vHigh = 0;
  if (!InterpolateXAtY(table, fLow, &vLow) || !InterpolateXAtY(table, fHigh, &vHigh)) return -1;
  // This is the voltage left at the tighter end: a table of 0 to 10 V with the request at 2 to 7 V
  // gives 2.
  return std::min(LastVoltage(table) - vHigh, vLow - table[0]);
}

double Band::GetVmin() const {
  if (flags & kOwnVoltageLimits) return Vmin;
  return table.n > 0 ? table[0] : 0;
}

double Band::GetVmax() const {
  if (flags & kOwnVoltageLimits) return Vmax;
  return table.n < 5 ? 0 : LastVoltage(table);
}

double Band::TuningVoltageAt(double f) const {
  double v = 0;
  if (InterpolateXAtY(table, f, &v)) return v;
  return (GetVmin() + GetVmax()) / 2;
}

void Band::SetOwnPhaseNoise(bool on) { flags = on ? (flags | kOwnPhaseNoise) : (flags & ~kOwnPhaseNoise); }

void Band::Serialize(platform::Archive& ar, int legacyForm) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteUInt32(flags);
    ar.WriteString(name);
    ar.WriteDouble(BandFmin);
    ar.WriteDouble(BandFmax);
    ar.WriteDouble(BandFmaxNom);
    ar.WriteDouble(Vmin);
    ar.WriteDouble(Vmax);
    // Phase noise is stored only for a band that owns it, with a marker the reader tests. Without
    // it, the reader leaves phaseNoise as it was, which for a new band means the VCO defaults.
    const bool own = (flags & kOwnPhaseNoise) != 0;
    ar.WriteInt32(own ? 1 : 0);
    if (own) phaseNoise.Serialize(ar);
    table.Serialize(ar);
    return;
  }
  // The legacy form has no version number to recognise it by, so the caller must say which form
  // follows.
  if (legacyForm) {
    name = ar.ReadString();
    BandFmin = ar.ReadDouble();
    BandFmax = ar.ReadDouble();
    table.Serialize(ar);
    flags = 0;
    BandFmaxNom = Vmin = Vmax = 0;
    return;
  }
  int version = ReadRecordVersion(ar, "VCO tuning band", kVersion);
  flags = ar.ReadUInt32();
  name = ar.ReadString();
  BandFmin = ar.ReadDouble();
  BandFmax = ar.ReadDouble();
  if (version >= 2) {
    BandFmaxNom = ar.ReadDouble();
    Vmin = ar.ReadDouble();
    Vmax = ar.ReadDouble();
    if (ar.ReadInt32() != 0) phaseNoise.Serialize(ar);
  } else {
    BandFmaxNom = Vmin = Vmax = 0;
  }
  table.Serialize(ar);
}
