// VCOShortformSource: the process-wide registered VCO catalogue builder.
#include "design/VCOShortformSource.h"

#include <utility>

namespace {
VCOShortformSource* current = nullptr;
}  // namespace

VCOShortformSource* VCOShortformSource::Current() { return current; }

VCOShortformSource* VCOShortformSource::SetCurrent(VCOShortformSource* source) {
  return std::exchange(current, source);
}
