// An auxiliary-output body as versions 2 and 3 wrote it (no chip-type code, no paths), with the
// parameters' own bodies taken from `from`.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/AuxiliaryOutputs.h"
#include "platform/core/Archive.h"

inline std::vector<std::uint8_t> OldAuxiliaryBody(AuxiliaryOutputs& from, std::int16_t version) {
  platform::Archive a = platform::Archive::ForStoring();
  a.WriteInt16(version);
  a.WriteInt32(1);  // available
  a.WriteInt32(2);  // kind
  a.WriteString("AUX");
  a.WriteString("MAIN");
  a.WriteInt32(0);                    // divide-by-2 stage
  a.WriteInt32(1);                    // VCO divider
  if (version >= 3) a.WriteInt32(0);  // flags
  from.auxOutputs.Serialize(a);
  from.output.Serialize(a);
  from.source.Serialize(a);
  from.dividerN.Serialize(a);
  from.divideBy2.Serialize(a);
  from.frequency.Serialize(a);
  from.outputDivider.Serialize(a);
  if (version >= 3) from.selectOutput.Serialize(a);
  return a.Bytes();
}
