// Archive form of an id-and-text pair.
#include "foundation/CStringWithID.h"

#include <utility>

#include "platform/core/Archive.h"

void CStringWithID::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(id);
    ar.WriteString(text);
  } else {
    // Read both before changing either, so a truncated archive leaves the pair as it was.
    int readId = ar.ReadInt32();
    std::string readText = ar.ReadString();
    id = readId;
    text = std::move(readText);
  }
}
