// OpAmpData: the op-amp record of an active loop filter in the design.
#pragma once

#include <cstdint>
#include <string>

#include "design/ParamValue.h"
#include "platform/core/Archive.h"

class PLLDefaults;

// Created and deleted by the design record only. The supply rails in force are
// the design record's own; VMax and VMin are carried for the library's sake.
class OpAmpData {
 public:
  static constexpr int kVersion = 4;
  // Values of `kind`.
  static constexpr int kCleared = 0;
  static constexpr int kCustom = 1;
  static constexpr int kLibrary = 2;
  static constexpr int kChipPreset = 99;

  // A null defaults pointer means the running application's.
  explicit OpAmpData(const PLLDefaults* defaults = nullptr);
  OpAmpData(const OpAmpData&) = delete;
  OpAmpData& operator=(const OpAmpData&) = delete;

  void Reset(const PLLDefaults* defaults);
  // The op amp integrated in some chips.
  void SetChipPreset();
  // Zero noise and offsets, unity gain; rails and texts stay.
  void Clear();
  void Serialize(platform::Archive& ar);

  std::string modelName;
  std::string Description;
  std::string Notes;
  int kind = kCustom;
  ParamValue VNoise;
  ParamValue INoise;
  ParamValue VOffset;
  ParamValue IOffset;
  ParamValue IBias;
  ParamValue VMax;
  ParamValue VMin;
  ParamValue VnCornerFreq;
  ParamValue InCornerFreq;
  ParamValue Av;
  std::uint32_t libraryStamp = 0;
};
