// What an editable parameter takes from its template member and from a library value, as plain records.
#pragma once

#include <string>
#include <vector>

#include "foundation/CStringWithID.h"
#include "foundation/Vector.h"

// The template members and library values live in the library layer, above
// this one; the library side fills these records from them when it binds a
// parameter, so that the parameters never reach up into the library classes.

// Attribute bits of a template member's flag word, as the template file holds them.
namespace ELMemberAttr {
constexpr unsigned Int = 0x1;
constexpr unsigned AutoPrec = 0x2;
constexpr unsigned NonZero = 0x8;
constexpr unsigned Min = 0x10;
constexpr unsigned GtMin = 0x20;
constexpr unsigned Max = 0x40;
constexpr unsigned LtMax = 0x80;
constexpr unsigned EngMult = 0x100;
constexpr unsigned Inc = 0x200;
constexpr unsigned Ratio = 0x400;
constexpr unsigned Def = 0x1000;
constexpr unsigned OmitOk = 0x2000;
constexpr unsigned Input = 0x20000;
constexpr unsigned Multiples = 0x80000;
constexpr unsigned Noise = 0x100000;
constexpr unsigned OnOff = 0x200000;
}  // namespace ELMemberAttr

// The fields of a template member that a parameter reads.
struct ELMemberSettings {
  int kind = 0;  // the member's kind number: 1 double, 2 string, 3 options, 4 selector
  std::string name;
  unsigned attributes = 0;  // ELMemberAttr bits
  int helpId = 0;
  double step = 0;  // increment with Inc, ratio with Ratio
  std::string units;
  double minimum = 0;
  double maximum = 0;
  int precision = 0;
  double defaultValue = 0;
  // Text members: the default text. Options members: the options read with
  // the member's option mask. Selector members: the selections.
  std::string defaultText;
  std::vector<CStringWithID> choices;
};

// A library value as a parameter takes it.
struct ELLibraryValue {
  // Bits of `flags`, those of the library value.
  static constexpr unsigned kDefaultTaken = 0x1;
  static constexpr unsigned kList = 0x2;
  static constexpr unsigned kListHasDefault = 0x4;
  static constexpr unsigned kOmitted = 0x8;

  bool isNumber = true;  // false for a text value, which a numeric parameter ignores
  unsigned flags = kOmitted;
  double value = 0;
  Vector<double> list;
  // Of a text value: the text and the list of texts.
  std::string text;
  std::vector<std::string> textList;
  // Of the value's member: its kind, default text and choices (options read
  // with the value as mask, or the selections).
  int memberKind = 0;
  std::string memberDefaultText;
  std::vector<CStringWithID> memberChoices;
};
