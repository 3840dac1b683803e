// One member of an object template, with the options and selections that make its choice lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/CStringWithID.h"
#include "foundation/SimpleList.h"
#include "foundation/Slist.h"
#include "foundation/Vector.h"

namespace platform {
class Archive;
}
class ELObjTemplate;
class ELVariable;
class LibVariable;
class SymbolParser;
class YASymbol;
class YAUpdateSource;

// Every record of the template file starts with this version word. Readers
// take any value: files with other words exist and read the same way.
constexpr std::int16_t kTemplateRecordVersion = 1;

// One option of an options member: a bit value, the symbol name that stands
// for it in library text and the text shown to the user.
class ELOption {
 public:
  ELOption() = default;
  ELOption(const ELOption&) = delete;
  ELOption& operator=(const ELOption&) = delete;
  virtual ~ELOption() = default;

  void Serialize(platform::Archive& ar);

  std::int32_t index = -1;  // position in the template source; not consulted
  std::string text;
  std::string valueName;
  std::int32_t identifier = 0;
  ELOption* next = nullptr;
};

// One selection of a selector member: it applies to a model whose text
// defines every required name and none of the excluded ones.
class ELSelection {
 public:
  ELSelection() = default;
  ELSelection(const ELSelection&) = delete;
  ELSelection& operator=(const ELSelection&) = delete;
  virtual ~ELSelection() = default;

  void Serialize(platform::Archive& ar);

  // 1 when the required names are all defined and the excluded names all
  // undefined in the parsed model. The lists are cut at ';' and end at the
  // first empty piece. Used flags are left alone.
  int ConditionsHold(SymbolParser& parser) const;

  std::string text;
  std::int32_t index = -1;            // position in the template source; not consulted
  std::int32_t valueIdentifier = -1;  // the file does not carry it: set from the position on loading
  std::int32_t searchOrder = 0;       // 1 is tried first; 0 never
  std::string requiredNames;
  std::string excludedNames;
  ELSelection* next = nullptr;
};

class ELTemplate {
 public:
  enum Kind : std::int32_t {
    kNoKind = -1,
    kDouble = 1,
    kString = 2,
    kOptions = 3,
    kSelector = 4,
    kSwitch = 5,
  };

  // Attribute bits of flags, each named after the attribute word that sets it.
  static constexpr std::int32_t kInt = 0x1;
  static constexpr std::int32_t kAutoPrec = 0x2;
  static constexpr std::int32_t kNonZero = 0x8;
  static constexpr std::int32_t kMin = 0x10;
  static constexpr std::int32_t kGtMin = 0x20;
  static constexpr std::int32_t kMax = 0x40;
  static constexpr std::int32_t kLtMax = 0x80;
  static constexpr std::int32_t kEngMult = 0x100;
  static constexpr std::int32_t kInc = 0x200;
  static constexpr std::int32_t kRatio = 0x400;
  static constexpr std::int32_t kUnits = 0x800;
  static constexpr std::int32_t kDef = 0x1000;
  static constexpr std::int32_t kOmitOk = 0x2000;
  static constexpr std::int32_t kHidden = 0x4000;
  static constexpr std::int32_t kBold = 0x8000;
  static constexpr std::int32_t kSpc = 0x10000;
  static constexpr std::int32_t kInput = 0x20000;
  static constexpr std::int32_t kSeparator = 0x40000;
  static constexpr std::int32_t kMultiples = 0x80000;
  static constexpr std::int32_t kNoise = 0x100000;
  static constexpr std::int32_t kOnOff = 0x200000;
  static constexpr std::int32_t kMonteCarlo = 0x2000000;

  // The step of a numeric member written with neither inc nor ratio.
  static constexpr double kDefaultRatio = 1.1;
  // A member record with empty texts and no options, selections or cases.
  static constexpr std::size_t kMinRecordBytes = 2 + 4 * 8 + 6 * 4 + 4 * 1 + 3 * 4;

  ELTemplate();
  ELTemplate(const ELTemplate&) = delete;
  ELTemplate& operator=(const ELTemplate&) = delete;
  virtual ~ELTemplate();

  // The member record; loading also builds the options, selections and case blocks.
  void Serialize(platform::Archive& ar);
  // The same inside case blocks nested `depth` deep.
  void Serialize(platform::Archive& ar, int depth);

  // "double", "string", "options", "selector", "switch" or "UNKNOWN - ERROR".
  std::string KindName() const;
  static const char* KindName(int kind);

  // Options members only; other kinds leave choices untouched. With *mask 0
  // (or no mask) an option of identifier 0 is left out.
  void GetOptionChoices(Vector<CStringWithID>& choices, const unsigned* mask) const;
  // Selector members only: one choice per selection, with its value identifier.
  void GetSelectorChoices(Vector<CStringWithID>& choices) const;
  ELSelection* FindSelection(int searchOrder) const;
  // Options members only: the value names of the value's bits joined by
  // " + "; 1 when every bit belongs to an option. Other kinds return 0 and
  // leave text untouched.
  int OptionsText(std::string& text, double value) const;

  // The value objects of the member. The makers return a new object bound to
  // the member (the caller owns it), or null for a kind that has no value;
  // the binders adopt `symbol` when its type fits the kind, else return null.
  ELVariable* CreateVariable(YAUpdateSource* owner);
  ELVariable* BindVariable(YASymbol* symbol, YAUpdateSource* owner);
  LibVariable* CreateLibVariable();
  LibVariable* BindLibVariable(YASymbol* symbol);

  bool Has(std::int32_t bits) const { return (flags & bits) != 0; }

  std::int32_t flags = 0;
  std::int32_t kind = kNoKind;
  std::string name;
  std::string libraryName;
  std::int32_t indentStep = 0;  // not in the file
  std::int32_t icon = -1;
  std::int32_t helpId = 0;
  double step = 0;
  std::string units;
  double minimum = 0;
  double maximum = 0;
  std::int32_t precision = 0;
  double defaultValue = 0;
  std::string defaultText;
  Slist<ELOption> options;
  std::int32_t optionMask = 0;
  Slist<ELSelection> selections;
  std::unique_ptr<SimpleNameList<ELObjTemplate>> cases;  // null when the member has none
  ELTemplate* next = nullptr;
};
