// TagRecord: construction, name check and the 46-byte archive form.
#include "design/TagRecord.h"

#include <cstring>
#include <string>

// Builds, checks and archives a named block. Loading does not compare the magic or the name, so a
// reader calls Serialize first and then CheckName, which sets valid from the result.
TagRecord::TagRecord(const char* text, short version, short subVersion, short length)
    : magic(kMagic), name{}, version(version), subVersion(subVersion), reserved(0), length(length), valid(1) {
  if (text) std::strncpy(name, text, kNameBytes - 1);
  name[kNameBytes - 1] = '\0';
  if (length > 0) payload.assign(static_cast<std::size_t>(length), 0);
}

bool TagRecord::CheckName(const char* expected) {
  // strcmp would run past the field if it had no terminator, so one is looked for first.
  const void* end = std::memchr(name, '\0', kNameBytes);
  bool ok = magic == kMagic && end && expected && std::strcmp(name, expected) == 0;
  valid = ok ? 1 : 0;
  return ok;
}

void TagRecord::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    // The fixed part is 4 + 32 + 2 + 2 + 4 + 2 = 46 bytes, read back in the same order.
    ar.WriteUInt32(magic);
    // Bytes after the terminator carry no meaning; zeros keep files comparable.
    char field[kNameBytes] = {};
    std::memcpy(field, name, strnlen(name, kNameBytes));
    ar.WriteRaw(field, kNameBytes);
    ar.WriteInt16(version);
    ar.WriteInt16(subVersion);
    ar.WriteInt32(reserved);
    ar.WriteInt16(length);
    if (length > 0) {
      // The caller may have resized the payload; the bytes written must match the length just
      // stored.
      payload.resize(static_cast<std::size_t>(length), 0);
      ar.WriteRaw(payload.data(), payload.size());
    }
    return;
  }
  magic = ar.ReadUInt32();
  std::memset(name, 0, kNameBytes);
  std::size_t available = ar.Remaining() < kNameBytes ? ar.Remaining() : kNameBytes;
  ar.ReadRaw(name, available);
  if (available < kNameBytes) valid = 0;  // the reads below then report the short file
  version = ar.ReadInt16();
  subVersion = ar.ReadInt16();
  reserved = ar.ReadInt32();
  length = ar.ReadInt16();
  payload.clear();
  // Cast to size_t, a negative length would become a huge count.
  if (length < 0) {
    ar.Fail("tagged record \"" + std::string(name, strnlen(name, kNameBytes)) +
            "\" has a negative payload length");
  }
  if (length > 0) payload = ar.ReadBytes(static_cast<std::size_t>(length));
}
