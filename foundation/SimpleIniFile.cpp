// Named sections of key and value pairs rendered as INI-style text.
#include "foundation/SimpleIniFile.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace {

void RefuseLineBreak(const char* text, const char* what, const char* entry) {
  if (text && std::strpbrk(text, "\r\n")) {
    throw std::invalid_argument(std::string("Settings ") + what + " \"" + entry +
                                "\" contains a line break, which would add lines to the settings file");
  }
}

}  // namespace

bool SimpleIniFile::SelectSection(const char* name, bool create) {
  if (!name) {
    current = nullptr;
    return true;
  }
  RefuseLineBreak(name, "section name", name);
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
  RefuseLineBreak(key, "key", key);
  RefuseLineBreak(value, "value of key", key);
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
