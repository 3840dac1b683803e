// Typed access to the symbols of a model text: definitions, tests, values and the unused-symbol list.
#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"

namespace {

// Looks names up in the shared table `symbols` and tests Kind() before casting a symbol to its
// concrete class, so these values must match what Kind() returns. The methods differ in how they
// treat an absent name: some fail, others answer false, zero, null or the caller's default.
// Reading `value` needs no kind test, because it is a field of the base Symbol. Definitions made
// here keep an existing symbol of the same name rather than replace it.
enum Kind { kNumber = 1, kVector = 2, kString = 3, kBlock = 4, kStringVector = 5, kArray = 6 };

// A null name is looked up as the empty string, so neither Find nor a symbol constructor is handed
// a null pointer.
const char* Text(const char* name) { return name ? name : ""; }

}  // namespace

// Callers use the result without a null test, so this relies on Fail leaving by exception.
Symbol* SymbolParser::FindOrThrow(const char* name) const {
  Symbol* symbol = symbols.Find(Text(name));
  if (!symbol) Fail("Undefined Symbol: ", Text(name));
  return symbol;
}

// The first definition wins: a taken name returns false and keeps its value. Because Find has
// ruled out a duplicate, the result of Add needs no test.
bool SymbolParser::DefineNumber(const char* name, double value, bool predefined) {
  if (symbols.Find(Text(name))) return false;
  auto* symbol = new Symbol(Text(name), value);
  if (predefined) symbol->flags |= Symbol::Predefined;
  symbols.Add(symbol);
  return true;
}

bool SymbolParser::DefineString(const char* name, const char* text, bool predefined) {
  if (symbols.Find(Text(name))) return false;
  auto* symbol = new StringSymbol(Text(name), Text(text));
  if (predefined) symbol->flags |= Symbol::Predefined;
  symbols.Add(symbol);
  return true;
}

// Reading an absent name defines it, so the first default sticks: asking for 5 and later for 7
// under the same name gives 5 both times.
double SymbolParser::GetNumberOrDefine(const char* name, double defaultValue) {
  if (const Symbol* symbol = symbols.Find(Text(name))) return symbol->value;
  symbols.Add(new Symbol(Text(name), defaultValue));
  return defaultValue;
}

bool SymbolParser::IsDefined(const char* name) const { return symbols.Find(Text(name)) != nullptr; }

// An undefined name fails here and in IsString, whereas the vector tests below answer false.
bool SymbolParser::IsNumber(const char* name) const { return FindOrThrow(name)->Kind() == kNumber; }

bool SymbolParser::IsString(const char* name) const { return FindOrThrow(name)->Kind() == kString; }

bool SymbolParser::IsVector(const char* name) const {
  const Symbol* symbol = symbols.Find(Text(name));
  return symbol && symbol->Kind() == kVector;
}

bool SymbolParser::IsStringVector(const char* name) const {
  const Symbol* symbol = symbols.Find(Text(name));
  return symbol && symbol->Kind() == kStringVector;
}

// For an array the element at index decides. Any other symbol ignores index and can pass only when
// requireArray is false.
bool SymbolParser::IsVectorAt(const char* name, int index, bool requireArray) const {
  const Symbol* symbol = symbols.Find(Text(name));
  if (!symbol) return false;
  if (symbol->Kind() == kArray) {
    const Symbol* element = static_cast<const ArraySymbol*>(symbol)->GetElement(index);
    return element && element->Kind() == kVector;
  }
  return !requireArray && symbol->Kind() == kVector;
}

// There is no kind test: a vector written {1, 2; 7} reads as its default, 7.
double SymbolParser::GetNumber(const char* name) const {
  const Symbol* symbol = symbols.Find(Text(name));
  if (!symbol) {
    const std::string message = "Undefined symbol \"" + std::string(Text(name)) + "\" at " + PositionText();
    Fail(message.c_str());
  }
  return symbol->value;
}

double SymbolParser::GetNumberOr(const char* name, double defaultValue) const {
  const Symbol* symbol = symbols.Find(Text(name));
  return symbol ? symbol->value : defaultValue;
}

std::string SymbolParser::GetString(const char* name) const {
  const Symbol* symbol = FindOrThrow(name);
  if (symbol->Kind() != kString) Fail(Text(name), " should be string");
  return static_cast<const StringSymbol*>(symbol)->text;
}

// A symbol of another kind also yields the default, where GetString would fail.
void SymbolParser::GetStringOr(std::string& out, const char* name, const char* defaultText) const {
  const Symbol* symbol = symbols.Find(Text(name));
  if (symbol && symbol->Kind() == kString)
    out = static_cast<const StringSymbol*>(symbol)->text;
  else
    out = Text(defaultText);
}

int SymbolParser::GetVector(const char* name, Vector<double>& out) const {
  const Symbol* symbol = FindOrThrow(name);
  if (symbol->Kind() != kVector) Fail(Text(name), " should be vector");
  return symbol->CopyValues(out);
}

int SymbolParser::GetStringVector(const char* name, Vector<std::string>& out) const {
  const Symbol* symbol = symbols.Find(Text(name));
  // `out` is left untouched here, so a caller that reuses it must go by the returned 0.
  if (!symbol || symbol->Kind() != kStringVector) return 0;
  return static_cast<const VectorOfStringsSymbol*>(symbol)->CopyStrings(out);
}

int SymbolParser::GetArrayDimension(const char* name) const {
  const Symbol* symbol = symbols.Find(Text(name));
  // 0 can mean an absent name, a symbol of another kind or an array dimensioned to 0.
  return symbol && symbol->Kind() == kArray ? static_cast<const ArraySymbol*>(symbol)->dimension : 0;
}

// The array keeps ownership of the element, so the pointer must not outlive a replacement of that
// element.
Symbol* SymbolParser::GetArrayElement(const char* name, int index) const {
  const Symbol* symbol = symbols.Find(Text(name));
  if (!symbol || symbol->Kind() != kArray) return nullptr;
  return static_cast<const ArraySymbol*>(symbol)->GetElement(index);
}

int SymbolParser::GetArrayVector(const char* name, int index, Vector<double>& out, bool requireArray) const {
  const Symbol* symbol = symbols.Find(Text(name));
  // An absent name gives 0 even with requireArray; that flag rejects an existing symbol that is
  // not an array.
  if (!symbol) return 0;
  if (symbol->Kind() == kArray) {
    const Symbol* element = static_cast<const ArraySymbol*>(symbol)->GetElement(index);
    return element ? element->CopyValues(out) : 0;
  }
  if (requireArray) Fail(Text(name), " should be array");
  return symbol->CopyValues(out);
}

// An element that does not exist reads as 0, as an absent name does.
double SymbolParser::GetArrayNumber(const char* name, int index, bool requireArray) const {
  const Symbol* symbol = symbols.Find(Text(name));
  if (!symbol) return 0;
  if (symbol->Kind() == kArray) {
    const Symbol* element = static_cast<const ArraySymbol*>(symbol)->GetElement(index);
    return element ? element->value : 0;
  }
  // Without requireArray a plain symbol stands for every index.
  if (requireArray) Fail(Text(name), " should be array");
  return symbol->value;
}

// The pointer refers to the symbol's own text and lasts no longer than that symbol. Null means no
// such block, which differs from an empty one.
const char* SymbolParser::GetBlockText(const char* name) const {
  const Symbol* symbol = symbols.Find(Text(name));
  return symbol && symbol->Kind() == kBlock ? static_cast<const BlockSymbol*>(symbol)->text.c_str() : nullptr;
}

// Call this before the pass whose use of symbols is to be measured, and ListUnusedSymbols after
// it.
void SymbolParser::ClearUsedFlags() {
  for (Symbol* symbol = symbols.First(); symbol; symbol = symbols.Next(symbol))
    symbol->flags &= ~Symbol::Used;
}

// Names come out in the table's order, and the result is true when at least one was listed.
bool SymbolParser::ListUnusedSymbols(std::vector<std::string>& out, bool excludePredefined) const {
  out.clear();
  for (const Symbol* symbol = symbols.First(); symbol; symbol = symbols.Next(symbol)) {
    if (symbol->flags & Symbol::Used) continue;
    if (excludePredefined && (symbol->flags & Symbol::Predefined)) continue;
    out.emplace_back(symbol->name);
  }
  return !out.empty();
}
