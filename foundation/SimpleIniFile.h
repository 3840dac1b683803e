// Named sections of key and value pairs, kept in creation order and rendered as INI-style text.
#pragma once

#include <string>

#include "foundation/SimpleList.h"

// Builds the settings text handed to the chip-programming tool. Names and keys are
// case-sensitive and unique; values are written as they are. A section name, key or value
// holding a line break would smuggle extra lines into that tool's input, so it is refused:
// the Set and Select operations throw XError saying which kind of entry held it.
class SimpleIniFile {
 public:
  struct IniEntry {
    IniEntry(const char* k, const char* v) : key(k), value(v) {}
    const std::string& GetName() const { return key; }
    std::string key;
    std::string value;
    IniEntry* next = nullptr;
  };

  struct IniSection {
    explicit IniSection(const char* n) : name(n) {}
    std::string name;
    SimpleNameList<IniEntry> entries;
    IniSection* next = nullptr;
  };

  SimpleIniFile() = default;
  SimpleIniFile(const SimpleIniFile&) = delete;
  SimpleIniFile& operator=(const SimpleIniFile&) = delete;
  virtual ~SimpleIniFile() = default;

  // Makes the named section current, appending it when missing and create is set. A null
  // name clears the current section (true); a missing one without create leaves no section
  // current (false).
  bool SelectSection(const char* name, bool create);
  // Sets key in the current section; false when none is current, the key is null, or the
  // key is missing and create is clear. A null value stores an empty text.
  bool SetString(const char* key, const char* value, bool create);
  // The value printed with six decimals and no exponent ("%f").
  bool SetDouble(const char* key, double value, bool create);
  bool SetInt(const char* key, int value, bool create);
  // Appends the rendered text to out: "\n[name]\n" per section, then "key=value\n" per entry.
  void AppendText(std::string& out) const;

  SimpleNameList<IniSection> sections;
  IniSection* current = nullptr;
};
