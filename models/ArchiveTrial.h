// A copy of what is left to read in an archive, for reading a record once into a scratch object first.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Archive.h"

// A record that fails half-way must not leave its object half-loaded: the reader tries the copy on a
// scratch object and reads the real archive only when that succeeded.
inline platform::Archive TrialCopy(const platform::Archive& ar) {
  const std::vector<std::uint8_t>& bytes = ar.Bytes();
  return platform::Archive::FromBytes(
      std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(ar.Position()), bytes.end()),
      ar.Name());
}
