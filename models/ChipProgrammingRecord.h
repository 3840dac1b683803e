// What the chip-programming settings need to know of the design beyond the chip itself.
#pragma once

#include <cstdint>

// The system fills the design side; the active chip adds its reference-path entries.
class ChipProgrammingRecord {
 public:
  // vcoDividerMode bits, as the specifications hold them.
  static constexpr std::uint32_t kDividerInside = 0x1;
  static constexpr std::uint32_t kDividerOutside = 0x2;

  double pdFrequency = 0;
  double referenceFrequency = 0;
  std::uint32_t vcoDividerMode = 0;
  int outsideDivider = 1;
  int insideDivider = 1;
  int referenceDoubler = 0;
  // Filled by the chip.
  int doublerAvailable = 0;
  int divide2Available = 0;
  int useDivide2 = 0;
  int csrIndex = 0;
};
