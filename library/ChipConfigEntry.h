// ChipConfigEntry: one way a catalogue chip can serve a design (VCO divider, prescaler, PD frequency,
// modulus).
#pragma once

#include <cstdint>
#include <string>

#include "design/MultibandDesign.h"

struct ChipConfigEntry {
  // Bits of `flags`.
  static constexpr std::uint32_t kDefault = 0x1;
  static constexpr std::uint32_t kDividerOutside = 0x2;
  static constexpr std::uint32_t kPDFrequencySet = 0x4;
  static constexpr std::uint32_t kChannelStepSet = 0x8;
  static constexpr std::uint32_t kModulusSet = 0x10;
  static constexpr std::uint32_t kSharedPrescalers = 0x20;
  static constexpr std::uint32_t kNoInductor = 0x40;
  static constexpr std::uint32_t kMultiband = 0x80;
  static constexpr std::uint32_t kDescribed = 0x100;
  static constexpr std::uint32_t kFixedPrescalerNeeded = 0x200;

  void Clear();
  // The chip's one configuration when there is no VCO divider choice.
  void MakeDefault();
  bool IsDefault() const { return (flags & kDefault) != 0; }
  bool IsMultiband() const { return (flags & kMultiband) != 0; }
  bool IsOutside() const { return (flags & kDividerOutside) != 0; }
  // The VCO output ratio the loop sees: divider over multiplier outside the loop, else 1.
  double Ratio() const;
  // Marks the entry as described; empty for the default configuration.
  std::string Describe();

  std::uint32_t flags = 0;
  int vcoDivider = 0;
  int vcoMultiplier = 1;
  int checkResult = 0;
  int prescalerP = 0;
  int modulus = 0;
  double pdFrequency = 0;
  double channelStep = 0;
  double inductor = 0;
  MultibandDesign bands;
  int modulusMin = 0;
  int modulusMax = 0;
  std::string prescalerText;
  std::string note;
  double spare = 0;
};
