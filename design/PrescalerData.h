// PrescalerData: the external-prescaler record of the design.
#pragma once

#include <cstdint>
#include <string>

#include "design/ParamValue.h"
#include "platform/core/Archive.h"

// Created and deleted by the design record only.
class PrescalerData {
 public:
  static constexpr int kVersion = 3;
  // Bits of `datasheetItems`: what the library model gave.
  static constexpr std::uint32_t kHasManufWWW = 0x1;
  static constexpr std::uint32_t kHasWebpage = 0x2;
  static constexpr std::uint32_t kHasFMin = 0x4;
  static constexpr std::uint32_t kHasFMax = 0x8;
  static constexpr std::uint32_t kHasNoiseData = 0x30;
  static constexpr std::uint32_t kHasVcc = 0x40;
  static constexpr std::uint32_t kHasIcc = 0x80;

  PrescalerData() { Reset(); }
  PrescalerData(const PrescalerData&) = delete;
  PrescalerData& operator=(const PrescalerData&) = delete;

  void Reset();
  void Serialize(platform::Archive& ar);

  std::uint32_t datasheetItems;
  std::string modelName;
  std::string spareText1;
  std::string spareText2;
  std::string Notes;
  int kind;         // 0 library record, 1 custom record
  ParamValue divN;  // a table lists the ratios of a dual-modulus part
  ParamValue FMax;
  ParamValue FMin;
  int noiseKind;  // 0 none, 1 point and floor, 2 corner and floor
  ParamValue PNFloor;
  ParamValue PNCorner;
  ParamValue PNFlickerCorner;
  ParamValue PNFlickerAlpha;
  ParamValue PNLevel;
  ParamValue PNOffsetFreq;
  ParamValue PN_MeasFreq;
  ParamValue PN_MeasN;
  int measuredAtInput;  // 1: PN_MeasFreq is the input frequency
  std::string Manuf;
  std::string ManufWWW;
  std::string Webpage;
  double Vcc;
  double Icc;
  std::uint32_t libraryStamp;
};
