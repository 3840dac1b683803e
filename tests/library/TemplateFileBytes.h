// Builds template-file images field by field, independently of the code that reads them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class TemplateFileBytes {
 public:
  TemplateFileBytes& I16(int v) { return Little(static_cast<std::uint16_t>(v), 2); }
  TemplateFileBytes& I32(long long v) { return Little(static_cast<std::uint32_t>(v), 4); }
  TemplateFileBytes& F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return Little(bits, 8);
  }
  // The short string form: one length byte (texts here stay below 255).
  TemplateFileBytes& Str(const std::string& s) {
    bytes.push_back(static_cast<std::uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // The wide form: 0xFF, 0xFFFE, the length in characters, UTF-16LE code units.
  TemplateFileBytes& WideStr(const std::u16string& s) {
    bytes.push_back(0xFF);
    I16(0xFFFE);
    bytes.push_back(static_cast<std::uint8_t>(s.size()));
    for (char16_t c : s) I16(c);
    return *this;
  }

  // An object-template record header: version, name, identifier, flags, member count.
  TemplateFileBytes& Template(const std::string& name, int identifier, int flags, int members,
                              int version = 1) {
    return I16(version).Str(name).I32(identifier).I32(flags).I32(members);
  }
  // A member record up to and including its units; counts follow separately.
  TemplateFileBytes& Member(int kind, const std::string& name, const std::string& lib, int flags = 0,
                            int version = 1) {
    I16(version).F64(1.5).F64(1.1).F64(100).F64(-5);
    I32(flags).I32(0).I32(7).I32(-1).I32(4).I32(kind);
    return Str("").Str(lib).Str(name).Str("Hz");
  }
  // A member with no options, selections or cases.
  TemplateFileBytes& PlainMember(int kind, const std::string& name, int version = 1) {
    return Member(kind, name, name, 0, version).I32(0).I32(0).I32(0);
  }
  TemplateFileBytes& Option(int id, int index, const std::string& valueName, const std::string& text,
                            int version = 1) {
    return I16(version).I32(id).I32(index).Str(valueName).Str(text);
  }
  TemplateFileBytes& Selection(int index, int order, const std::string& required, const std::string& text,
                               const std::string& excluded, int version = 1) {
    return I16(version).I32(index).I32(order).Str(required).Str(text).Str(excluded);
  }

  std::string Text() const { return std::string(bytes.begin(), bytes.end()); }

  std::vector<std::uint8_t> bytes;

 private:
  TemplateFileBytes& Little(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
};
