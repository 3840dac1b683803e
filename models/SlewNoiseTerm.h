// Noise of a slowly slewing reference input, added to the chip's floor.
#pragma once

class ParamValue;

namespace platform {
class Archive;
}

class SlewNoiseTerm {
 public:
  static constexpr short kVersion = 1;

  // level = entry 2k + 1, referenceSlew = entry 2k + 2 of the table; missing entries give no term.
  void LoadFromTable(const ParamValue& table, int k);
  // The floor with the term added on a power scale; unchanged without a term.
  double Combine(double slew, double floor) const;
  double GetTerm(double slew) const;
  void Serialize(platform::Archive& ar);

  double level = 0;          // dB at the reference slew rate
  double referenceSlew = 0;  // 0 or less: no term
};
