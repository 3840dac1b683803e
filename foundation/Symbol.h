// The named values that model texts leave behind: numbers, texts, vectors, arrays and blocks.
#pragma once

#include <iosfwd>
#include <string>

#include "foundation/Vector.h"
#include "foundation/nlink.h"

// A numeric symbol, and the base of every other kind. Every kind carries the
// numeric field: a vector keeps its default there, the other kinds 0 unless an
// assignment set it.
class Symbol : public nlink {
 public:
  // Bits of flags.
  static constexpr int Used = 1;        // a loader took the value for a model parameter
  static constexpr int Predefined = 2;  // defined by the caller before parsing

  explicit Symbol(const char* name, double value = 0) : nlink(name), value(value), flags(0) {}
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;
  ~Symbol() override = default;

  virtual int Kind() const { return 1; }
  // Copies a vector's values into out and returns their count; other kinds return 0 and leave out alone.
  virtual int CopyValues(Vector<double>& out) const;
  virtual bool IsVector() const { return false; }
  virtual void Dump(std::ostream& out) const;

  double value;
  int flags;
};

class VectorSymbol : public Symbol {
 public:
  explicit VectorSymbol(const char* name) : Symbol(name), count(0), hasDefault(false) {}

  int Kind() const override { return 2; }
  int CopyValues(Vector<double>& out) const override;
  bool IsVector() const override { return true; }
  void Dump(std::ostream& out) const override;

  Vector<double> values;
  int count;
  bool hasDefault;  // the default itself is the numeric field
};

class StringSymbol : public Symbol {
 public:
  StringSymbol(const char* name, std::string text) : Symbol(name), text(std::move(text)) {}

  int Kind() const override { return 3; }
  void Dump(std::ostream& out) const override;

  std::string text;
};

// Raw text between <name> and </name>.
class BlockSymbol : public Symbol {
 public:
  BlockSymbol(const char* name, std::string text) : Symbol(name), text(std::move(text)) {}

  int Kind() const override { return 4; }
  void Dump(std::ostream& out) const override;

  std::string text;
};

class VectorOfStringsSymbol : public Symbol {
 public:
  explicit VectorOfStringsSymbol(const char* name) : Symbol(name), count(0) {}

  int Kind() const override { return 5; }
  void Dump(std::ostream& out) const override;
  // Copies the texts into out and returns their count.
  int CopyStrings(Vector<std::string>& out) const;

  Vector<std::string> values;
  int count;
  std::string defaultText;
};

// A dimensioned array whose elements are symbols of any kind, each named after the array.
class ArraySymbol : public Symbol {
 public:
  explicit ArraySymbol(const char* name) : Symbol(name), dimension(0) {}
  ~ArraySymbol() override;

  int Kind() const override { return 6; }
  void Dump(std::ostream& out) const override;

  // n elements, all empty; elements held before are deleted.
  void SetDimension(int n);
  // Null outside 0..dimension-1 and for an empty slot.
  Symbol* GetElement(int i) const;
  // Takes s only into an empty slot inside the dimension; true when it did.
  bool SetElement(int i, Symbol* s);
  // Deletes the element at i; false when there was none.
  bool DeleteElement(int i);

  Vector<Symbol*> elements;  // owned, null where unset
  int dimension;
};

// A one-argument function that expressions may call by name.
class FunctionName : public nlink {
 public:
  FunctionName(const char* name, double (*function)(double)) : nlink(name), function(function) {}

  double (*function)(double);
};
