// OscillatorData: the reference or local-oscillator record of the design.
#pragma once

#include <cstdint>
#include <string>

#include "design/ParamValue.h"
#include "design/PhaseNoiseData.h"
#include "platform/core/Archive.h"

class PLLDefaults;

// Created and deleted by the design record only. A null defaults pointer means
// the running application's (PLLDefaults::Application).
class OscillatorData {
 public:
  static constexpr int kVersion = 4;

  explicit OscillatorData(const PLLDefaults* defaults = nullptr);
  OscillatorData(const OscillatorData&) = delete;
  OscillatorData& operator=(const OscillatorData&) = delete;

  // Texts, Fmin and Fmax keep their values.
  void Reset(const PLLDefaults* defaults);
  void Serialize(platform::Archive& ar);

  std::string spareText1;
  std::string modelName;
  std::string spareText2;
  std::string Notes;
  int kind = 1;  // 0 library record, 1 custom record
  ParamValue Frequency;
  ParamValue Fmin;
  ParamValue Fmax;
  PhaseNoiseData phaseNoise;
  std::uint32_t libraryStamp = 0;
};
