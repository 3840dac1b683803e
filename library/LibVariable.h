// Library values: one template member's value as a library model's text gives it, as a number or a text.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "dataflow/YASymbol.h"
#include "foundation/Vector.h"

class ELTemplate;
class Symbol;
class SymbolParser;

// Ties a value to its template member and records how the value was obtained.
// Its symbol name is the member's library name.
class LibVariable : public YASymbol {
 public:
  // Bits of flags; a parse replaces all four.
  static constexpr std::int32_t kDefaulted = 0x1;    // absent: the member's default was taken
  static constexpr std::int32_t kList = 0x2;         // the value is a list
  static constexpr std::int32_t kListDefault = 0x4;  // the list had a default element, now the scalar value
  static constexpr std::int32_t kOmitted = 0x8;      // absent and allowed to be: nothing is held
  static constexpr std::int32_t kResolveBits = kDefaulted | kList | kListDefault | kOmitted;

  // Values written back as lists break their line before an element that
  // would run past this column.
  static constexpr int kWriteWidth = 75;

  explicit LibVariable(const char* name);
  ~LibVariable() override;

  int IsVariable() const override { return 1; }

  // Binds the member (not owned); OnTemplateSet follows a change to a non-null one.
  void SetTemplate(ELTemplate* member);
  ELTemplate* GetTemplate() const { return template_; }

  // A diagnostic description of the value.
  virtual void Dump(std::ostream& out) const;
  // The value as a line of library model text; nothing when defaulted or omitted.
  // A value the library text cannot hold throws XError before anything is written.
  virtual void Write(std::ostream& out) const;
  // Takes the value from a parsed model, marking the symbol it takes used;
  // problems are appended to errors as lines. Never throws.
  virtual void Resolve(SymbolParser& parser, std::string& errors);
  virtual void OnTemplateSet();

  std::int32_t flags = kOmitted;

 protected:
  void DumpHeader(std::ostream& out) const;
  // The symbol the model gives the member, or nullptr when it gives none: the
  // member is then marked defaulted (the caller takes the default) or omitted
  // as its template allows, else the "must be defined" error is appended.
  Symbol* FindModelSymbol(SymbolParser& parser, std::string& errors);

  ELTemplate* template_ = nullptr;
};

// A number or a list of numbers: also the bit set of an options member and
// the value of a selector member.
class LibDouble : public LibVariable {
 public:
  explicit LibDouble(const char* name);
  ~LibDouble() override;

  int GetSymbolType() const override { return kLibraryNumber; }
  int GetValueType() const override { return 1; }
  int GetValue(double* out) const override;

  void Dump(std::ostream& out) const override;
  void Write(std::ostream& out) const override;
  void Resolve(SymbolParser& parser, std::string& errors) override;

  // Multiplies the value and every list element, unless defaulted or omitted.
  void Scale(double factor);
  // Multiplies list elements first, first + stride, ... (n / stride of them),
  // unless defaulted or omitted or not a list.
  void ScaleEvery(double factor, int first, int stride);

  double value = 0;
  Vector<double> list;

 private:
  void ResolveDouble(SymbolParser& parser, std::string& errors);
  void ResolveOptions(SymbolParser& parser, std::string& errors);
  void ResolveSelector(SymbolParser& parser, std::string& errors);
};

// A text or a list of texts.
class LibString : public LibVariable {
 public:
  explicit LibString(const char* name);
  ~LibString() override;

  int GetSymbolType() const override { return kLibraryText; }
  int GetValueType() const override { return 4; }

  void Dump(std::ostream& out) const override;
  void Write(std::ostream& out) const override;
  void Resolve(SymbolParser& parser, std::string& errors) override;

  std::string text;
  Vector<std::string> list;
};
