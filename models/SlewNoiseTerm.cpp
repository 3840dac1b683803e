// The reference-input slew term: a level at a reference slew, rising 20 dB per decade of slower slew.
#include "models/SlewNoiseTerm.h"

#include <cmath>

#include "design/ParamValue.h"
#include "platform/core/Archive.h"

void SlewNoiseTerm::LoadFromTable(const ParamValue& table, int k) {
  double l = 0, s = 0;
  // A table shorter than the index asks for is a library fault: no term rather than a crash.
  if (k < 0 || !table.TryGetTableEntry(2 * k + 1, &l) || !table.TryGetTableEntry(2 * k + 2, &s)) {
    level = 0;
    referenceSlew = 0;
    return;
  }
  level = l;
  referenceSlew = s;
}

double SlewNoiseTerm::GetTerm(double slew) const { return level + 20 * std::log10(referenceSlew / slew); }

double SlewNoiseTerm::Combine(double slew, double floor) const {
  if (referenceSlew <= 0) return floor;
  if (floor == 0) floor = level;
  return 10 * std::log10(std::pow(10.0, floor / 10) + std::pow(10.0, GetTerm(slew) / 10));
}

void SlewNoiseTerm::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteDouble(level);
    ar.WriteDouble(referenceSlew);
  } else {
    ar.ReadInt16();
    level = ar.ReadDouble();
    referenceSlew = ar.ReadDouble();
  }
}
