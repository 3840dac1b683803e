// Binary archive: bounds-checked little-endian reading and writing.
#include "platform/core/Archive.h"

#include <QFile>
#include <QString>
#include <cstring>
#include <utility>

#include "platform/core/CodePage.h"

namespace platform {

namespace {

// UTF-16 code units (little-endian byte pairs) to the single-byte code page;
// a pair of surrogates is one character, a lone surrogate becomes '?'.
std::string FromWide(const std::uint8_t* p, std::size_t units) {
  // Each unit is assembled low byte first, so the bytes AC 20 give 0x20AC, which ToCodePage turns
  // into the single byte 0x80.
  std::string out;
  // A unit yields at most one byte, so this reservation is an upper bound.
  out.reserve(units);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t u = p[2 * i] | (p[2 * i + 1] << 8);
    // The bound on i + 1 keeps the look at the next unit inside the buffer; a high surrogate in
    // last place falls through to the lone case below.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const char32_t low = p[2 * i + 2] | (p[2 * i + 3] << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Skips the low half as well, so the pair gives one '?' and not two. When the next unit is
        // no low surrogate it is left for the next round and converted on its own.
        ++i;
        out += '?';  // outside the basic plane: never in the code page
        continue;
      }
    }
    out += (u >= 0xD800 && u <= 0xDFFF) ? '?' : ToCodePage(u);
  }
  return out;
}

std::string Describe(std::string_view what, std::size_t count, std::size_t at, std::size_t left) {
  return "archive ends early: " + std::string(what) + " needs " + std::to_string(count) + " bytes at byte " +
         std::to_string(at) + ", only " + std::to_string(left) + " remain";
}

}  // namespace

// what() carries the file name as a prefix when there is one, while Message() stays without it, so
// a caller can show the two parts separately.
ArchiveError::ArchiveError(const std::string& message, const std::string& file)
    : std::runtime_error(file.empty() ? message : file + ": " + message), message_(message), file_(file) {}

Archive::Archive(bool loading, std::vector<std::uint8_t> data, std::string name)
    : loading_(loading), data_(std::move(data)), name_(std::move(name)) {}

Archive Archive::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
  return Archive(true, std::move(bytes), std::move(name));
}

Archive Archive::FromFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly))
    throw ArchiveError("cannot be opened: " + file.errorString().toStdString(), path);
  // readAll reports no failure through its result, which may just be shorter or empty, hence the
  // check of error() afterwards.
  const QByteArray content = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw ArchiveError("cannot be read: " + file.errorString().toStdString(), path);
  return Archive(true, std::vector<std::uint8_t>(content.begin(), content.end()), path);
}

Archive Archive::ForStoring(std::string name) { return Archive(false, {}, std::move(name)); }

void Archive::Fail(std::string_view message) const {
  throw ArchiveError(std::string(message) + " (at byte " + std::to_string(Position()) + ")", name_);
}

void Archive::RequireLoading() const {
  if (!loading_) throw ArchiveError("archive is open for storing, not for loading", name_);
}

void Archive::RequireStoring() const {
  if (loading_) throw ArchiveError("archive is open for loading, not for storing", name_);
}

// The gate in front of reads: it throws before pos_ moves, so pos_ stays at or below data_.size()
// and the subtraction in Remaining() cannot wrap. The direction is checked first because
// Remaining() is 0 for a storing archive, which would otherwise be reported as data that ends
// early.
void Archive::Require(std::size_t count, std::string_view what) const {
  RequireLoading();
  if (count > Remaining()) throw ArchiveError(Describe(what, count, pos_, Remaining()), name_);
}

std::uint64_t Archive::ReadLittleEndian(std::size_t size) {
  Require(size, "a number");
  std::uint64_t v = 0;
  // Byte i lands at bit 8 * i: 34 12 gives 0x34 | 0x12 << 8 = 0x1234. Widening to 64 bits before
  // the shift is needed for bytes 4 to 7; `size` must not exceed 8.
  for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t(data_[pos_ + i]) << (8 * i);
  pos_ += size;
  return v;
}

void Archive::WriteLittleEndian(std::uint64_t value, std::size_t size) {
  RequireStoring();
  // Appends the lowest byte first, the mirror of ReadLittleEndian: 0x1234 in two bytes becomes 34
  // 12.
  for (std::size_t i = 0; i < size; ++i) data_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The signed readers take the unsigned bits and narrow them to their own width, which restores the
// sign: the byte FF is read as 255 and becomes -1.
std::int8_t Archive::ReadInt8() { return static_cast<std::int8_t>(ReadLittleEndian(1)); }
std::uint8_t Archive::ReadUInt8() { return static_cast<std::uint8_t>(ReadLittleEndian(1)); }
std::int16_t Archive::ReadInt16() { return static_cast<std::int16_t>(ReadLittleEndian(2)); }
std::uint16_t Archive::ReadUInt16() { return static_cast<std::uint16_t>(ReadLittleEndian(2)); }
std::int32_t Archive::ReadInt32() { return static_cast<std::int32_t>(ReadLittleEndian(4)); }
std::uint32_t Archive::ReadUInt32() { return static_cast<std::uint32_t>(ReadLittleEndian(4)); }
std::int64_t Archive::ReadInt64() { return static_cast<std::int64_t>(ReadLittleEndian(8)); }
std::uint64_t Archive::ReadUInt64() { return ReadLittleEndian(8); }

float Archive::ReadFloat() {
  const auto bits = static_cast<std::uint32_t>(ReadLittleEndian(4));
  float v;
  // Copies the bit pattern instead of converting the number: 00 00 80 3F is read as 0x3F800000,
  // which is 1.0f, not 1065353216.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

double Archive::ReadDouble() {
  const std::uint64_t bits = ReadLittleEndian(8);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void Archive::ReadRaw(void* out, std::size_t count) {
  Require(count, "a block");
  // memcpy must not be given a null pointer even for zero bytes, and data() of an empty vector may
  // be null.
  if (count != 0) std::memcpy(out, data_.data() + pos_, count);
  pos_ += count;
}

std::vector<std::uint8_t> Archive::ReadBytes(std::size_t count) {
  // Checked before the vector is built, so an oversized count fails without an allocation.
  Require(count, "a block");
  std::vector<std::uint8_t> out(data_.begin() + pos_, data_.begin() + pos_ + count);
  pos_ += count;
  return out;
}

// Reads the length prefix, which grows from 1 to 2, 4 and 8 bytes, an all-ones value meaning that
// the next size follows. FF 2C 01 is 300 characters; FF FE FF 03 is the wide marker and then 3
// units. The result is not yet checked against what remains; ReadString does that.
std::size_t Archive::ReadStringLength(bool* wide) {
  *wide = false;
  std::uint8_t b = ReadUInt8();
  if (b < 0xFF) return b;
  std::uint16_t w = ReadUInt16();
  if (w == 0xFFFE) {
    // Wide marker: the length follows again in the same escalating form.
    *wide = true;
    b = ReadUInt8();
    if (b < 0xFF) return b;
    w = ReadUInt16();
  }
  // After the wide marker 0xFFFE is an ordinary length; without it, that value was taken as the
  // marker above.
  if (w < 0xFFFF) return w;
  const std::uint32_t d = ReadUInt32();
  if (d < 0xFFFFFFFFu) return d;
  // The result is capped at half of SIZE_MAX so that doubling it for wide text in ReadString
  // cannot wrap to a small number and pass the check there.
  const std::uint64_t q = ReadUInt64();
  // Anything this long cannot fit in what remains; Require says so.
  return q > SIZE_MAX / 2 ? SIZE_MAX / 2 : static_cast<std::size_t>(q);
}

std::string Archive::ReadString() {
  RequireLoading();
  // Kept so that the error names where the string begins, since pos_ has moved past the length
  // prefix by then.
  const std::size_t start = pos_;
  bool wide = false;
  const std::size_t length = ReadStringLength(&wide);
  const std::size_t bytes = wide ? length * 2 : length;
  if (bytes > Remaining()) {
    throw ArchiveError("string at byte " + std::to_string(start) + " declares " + std::to_string(length) +
                           (wide ? " wide characters" : " characters") + ", only " +
                           std::to_string(Remaining()) + " bytes remain",
                       name_);
  }
  const std::uint8_t* p = data_.data() + pos_;
  pos_ += bytes;
  if (wide) return FromWide(p, length);
  return std::string(reinterpret_cast<const char*>(p), length);
}

// Looks at the count without consuming anything, so pos_ must already stand at the first element.
std::size_t Archive::CheckCount(std::int64_t count, std::size_t minBytesEach) {
  RequireLoading();
  // Avoids a division by zero below and still bounds the count by the bytes that remain.
  if (minBytesEach == 0) minBytesEach = 1;
  if (count < 0)
    throw ArchiveError("negative count " + std::to_string(count) + " at byte " + std::to_string(pos_), name_);
  // Dividing avoids the overflow that count * minBytesEach could have. With 10 bytes left and 4
  // per element the limit is 2, so a count of 3 throws.
  if (static_cast<std::uint64_t>(count) > Remaining() / minBytesEach) {
    throw ArchiveError("count " + std::to_string(count) + " at byte " + std::to_string(pos_) +
                           " is larger than the " + std::to_string(Remaining()) + " bytes that remain allow",
                       name_);
  }
  return static_cast<std::size_t>(count);
}

std::size_t Archive::ReadCount(std::size_t minBytesEach) {
  std::uint64_t count = ReadUInt16();
  if (count == 0xFFFF) {
    count = ReadUInt32();
    if (count == 0xFFFFFFFFu) count = ReadUInt64();
  }
  // A larger value would turn negative in the cast and be reported as such; capped, it is rejected
  // as too large.
  if (count > INT64_MAX) count = INT64_MAX;
  return CheckCount(static_cast<std::int64_t>(count), minBytesEach);
}

std::vector<std::string> Archive::ReadStringList() {
  const std::size_t count = ReadCount(1);  // every string takes at least its length byte
  std::vector<std::string> out;
  // ReadCount has bounded the count by the remaining bytes, so a damaged count cannot cause a huge
  // reservation.
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) out.push_back(ReadString());
  return out;
}

void Archive::WriteInt8(std::int8_t v) { WriteLittleEndian(static_cast<std::uint8_t>(v), 1); }
void Archive::WriteUInt8(std::uint8_t v) { WriteLittleEndian(v, 1); }
void Archive::WriteInt16(std::int16_t v) { WriteLittleEndian(static_cast<std::uint16_t>(v), 2); }
void Archive::WriteUInt16(std::uint16_t v) { WriteLittleEndian(v, 2); }
void Archive::WriteInt32(std::int32_t v) { WriteLittleEndian(static_cast<std::uint32_t>(v), 4); }
void Archive::WriteUInt32(std::uint32_t v) { WriteLittleEndian(v, 4); }
void Archive::WriteInt64(std::int64_t v) { WriteLittleEndian(static_cast<std::uint64_t>(v), 8); }
void Archive::WriteUInt64(std::uint64_t v) { WriteLittleEndian(v, 8); }

void Archive::WriteFloat(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteLittleEndian(bits, 4);
}

void Archive::WriteDouble(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteLittleEndian(bits, 8);
}

void Archive::WriteRaw(const void* data, std::size_t count) {
  // `data` must not point into this archive's own Bytes(): a vector cannot insert a range of
  // itself.
  RequireStoring();
  const auto* p = static_cast<const std::uint8_t*>(data);
  data_.insert(data_.end(), p, p + count);
}

void Archive::WriteString(std::string_view text) {
  RequireStoring();
  // Picks the shortest prefix ReadStringLength understands: 254 takes one byte, 255 is written as
  // FF FF 00, and 0xFFFE moves on to the 32-bit form. A string that is too long throws before
  // anything is appended.
  const std::size_t n = text.size();
  if (n < 0xFF) {
    WriteUInt8(static_cast<std::uint8_t>(n));
  } else if (n < 0xFFFE) {  // 0xFFFE is the wide marker, 0xFFFF the escape to 32 bits
    WriteUInt8(0xFF);
    WriteUInt16(static_cast<std::uint16_t>(n));
  } else if (n < 0xFFFFFFFFu) {
    WriteUInt8(0xFF);
    WriteUInt16(0xFFFF);
    WriteUInt32(static_cast<std::uint32_t>(n));
  } else {
    throw ArchiveError("string of " + std::to_string(n) + " characters is too long to store", name_);
  }
  WriteRaw(text.data(), n);
}

void Archive::WriteCount(std::size_t count) {
  RequireStoring();
  // Unlike in a string length, 0xFFFE is a plain count here, as ReadCount expects; 65535 is the
  // first to need the escape and is stored as FF FF FF FF 00 00.
  if (count < 0xFFFF) {
    WriteUInt16(static_cast<std::uint16_t>(count));
  } else if (count < 0xFFFFFFFFu) {
    WriteUInt16(0xFFFF);
    WriteUInt32(static_cast<std::uint32_t>(count));
  } else {
    throw ArchiveError("count " + std::to_string(count) + " is too large to store", name_);
  }
}

void Archive::WriteStringList(const std::vector<std::string>& texts) {
  WriteCount(texts.size());
  for (const std::string& t : texts) WriteString(t);
}

}  // namespace platform
