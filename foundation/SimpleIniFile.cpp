// Named sections of key and value pairs rendered as INI-style text.
#include "foundation/SimpleIniFile.h"

#include <charconv>
#include <cstring>

#include "foundation/Exceptions.h"

namespace {

// The refusal is thrown as the program's own error record, whose text is fixed: one text per
// kind of entry says which one was at fault.
void RefuseLineBreak(const char* text, const char* refusal) {
  if (text && std::strpbrk(text, "\r\n")) throw XError(refusal, 0);
}

constexpr const char* kSectionRefusal =
    "Settings section name contains a line break, which would add lines to the settings file";
constexpr const char* kKeyRefusal =
    "Settings key contains a line break, which would add lines to the settings file";
constexpr const char* kValueRefusal =
    "Settings value contains a line break, which would add lines to the settings file";

}  // namespace

bool SimpleIniFile::SelectSection(const char* name, bool create) {
  if (!name) {
    current = nullptr;
    return true;
  }
  RefuseLineBreak(name, kSectionRefusal);
  if (IniSection* found = sections.Find(name)) {
    current = found;
    return true;
  }
  if (!create) {
    current = nullptr;
    return false;
  }
  current = sections.Append(new IniSection(name));
  return true;
}

bool SimpleIniFile::SetString(const char* key, const char* value, bool create) {
  if (!current || !key) return false;
  RefuseLineBreak(key, kKeyRefusal);
  RefuseLineBreak(value, kValueRefusal);
  if (!value) value = "";
  if (IniEntry* found = current->entries.Find(key)) {
    found->value = value;
    return true;
  }
  if (!create) return false;
  current->entries.Append(new IniEntry(key, value));
  return true;
}

bool SimpleIniFile::SetDouble(const char* key, double value, bool create) {
  // Fixed notation with six decimals, independent of the process locale; the widest double
  // takes 309 digits before the point.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
  *result.ptr = '\0';
  return SetString(key, text, create);
}

bool SimpleIniFile::SetInt(const char* key, int value, bool create) {
  char text[16];
  const auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return SetString(key, text, create);
}

void SimpleIniFile::AppendText(std::string& out) const {
  for (const IniSection* s = sections.head; s; s = s->next) {
    out += "\n[";
    out += s->name;
    out += "]\n";
    for (const IniEntry* e = s->entries.head; e; e = e->next) {
      out += e->key;
      out += '=';
      out += e->value;
      out += '\n';
    }
  }
}
