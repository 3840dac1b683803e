// Binary archive: little-endian numbers and length-prefixed strings, loaded from or stored to bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Every failure of an archive: data that ends early, a count or length larger
// than what remains, a read from a storing archive (or the reverse), a file
// that cannot be read. Record readers throw it too (Archive::Fail) for
// contents they cannot accept, so that one handler covers a bad file.
class ArchiveError : public std::runtime_error {
 public:
  // `file` is empty when the archive has no file behind it.
  explicit ArchiveError(const std::string& message, const std::string& file = {});

  const std::string& Message() const { return message_; }
  const std::string& File() const { return file_; }

 private:
  std::string message_;
  std::string file_;
};

// One direction only, chosen when it is made: a loading archive reads a fixed
// block of bytes, a storing archive appends to its own buffer. Nothing is read
// from disk lazily and nothing is written to disk until the caller saves the
// bytes (SaveFile.h), so a failed store never leaves a half-written file.
//
// Strings are byte strings in the program's single-byte code page
// (Windows-1252), stored unchanged; the wide form some writers produce is
// converted to it on reading.
class Archive {
 public:
  // Loads from bytes held in memory; `name` is what errors report as the file.
  static Archive FromBytes(std::vector<std::uint8_t> bytes, std::string name = {});
  // Loads the whole file; throws ArchiveError naming it when it cannot be read.
  static Archive FromFile(const std::string& path);
  // Stores into memory; `name` is what errors report as the file.
  static Archive ForStoring(std::string name = {});

  bool IsLoading() const { return loading_; }
  bool IsStoring() const { return !loading_; }
  const std::string& Name() const { return name_; }

  // Bytes read so far (loading) or written so far (storing).
  std::size_t Position() const { return loading_ ? pos_ : data_.size(); }
  // Bytes still unread; 0 for a storing archive.
  std::size_t Remaining() const { return loading_ ? data_.size() - pos_ : 0; }
  bool AtEnd() const { return Remaining() == 0; }
  // The whole content: what was loaded, or what has been stored so far.
  const std::vector<std::uint8_t>& Bytes() const { return data_; }

  std::int8_t ReadInt8();
  std::uint8_t ReadUInt8();
  std::int16_t ReadInt16();
  std::uint16_t ReadUInt16();
  std::int32_t ReadInt32();
  std::uint32_t ReadUInt32();
  std::int64_t ReadInt64();
  std::uint64_t ReadUInt64();
  float ReadFloat();
  double ReadDouble();
  void ReadRaw(void* out, std::size_t count);
  std::vector<std::uint8_t> ReadBytes(std::size_t count);
  std::string ReadString();
  // An element count (16-bit, or 0xFFFF and 32-bit) checked against what
  // remains, given the fewest bytes one element can take.
  std::size_t ReadCount(std::size_t minBytesEach);
  // The form of string lists and string arrays alike: a count, then the strings.
  std::vector<std::string> ReadStringList();

  // Checks a count read by other means (say a 32-bit field) before anything is
  // allocated for it: throws when it is negative or when `count` elements of at
  // least `minBytesEach` bytes cannot fit in what remains.
  std::size_t CheckCount(std::int64_t count, std::size_t minBytesEach);

  void WriteInt8(std::int8_t v);
  void WriteUInt8(std::uint8_t v);
  void WriteInt16(std::int16_t v);
  void WriteUInt16(std::uint16_t v);
  void WriteInt32(std::int32_t v);
  void WriteUInt32(std::uint32_t v);
  void WriteInt64(std::int64_t v);
  void WriteUInt64(std::uint64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  void WriteRaw(const void* data, std::size_t count);
  void WriteBytes(const std::vector<std::uint8_t>& bytes) { WriteRaw(bytes.data(), bytes.size()); }
  void WriteString(std::string_view text);
  void WriteCount(std::size_t count);
  void WriteStringList(const std::vector<std::string>& texts);

  // Throws ArchiveError with the file name and the current byte position, for
  // record readers that meet something they cannot accept.
  [[noreturn]] void Fail(std::string_view message) const;

 private:
  Archive(bool loading, std::vector<std::uint8_t> data, std::string name);

  std::uint64_t ReadLittleEndian(std::size_t size);
  void WriteLittleEndian(std::uint64_t value, std::size_t size);
  void RequireLoading() const;
  void RequireStoring() const;
  void Require(std::size_t count, std::string_view what) const;
  std::size_t ReadStringLength(bool* wide);

  bool loading_;
  std::vector<std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::string name_;
};

}  // namespace platform
