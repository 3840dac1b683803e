// A design record's numeric value as a numeric parameter takes it.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

// The design records live above this layer; their side fills this record so
// that the parameter never reaches up into them. The bits are those of the
// design record's state word.
struct ELValueRecord {
  static constexpr std::uint32_t kUnset = 0x1;
  static constexpr std::uint32_t kDefaulted = 0x2;
  static constexpr std::uint32_t kHoldsValue = 0x4;
  static constexpr std::uint32_t kTable = 0x10;
  static constexpr std::uint32_t kSelected = 0x20;

  double value = 0;
  std::uint32_t flags = 0;
  Vector<double> table;
  double selected = 0;
};
