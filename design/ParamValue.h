// ParamValue: one numeric parameter of a design sub-record with its state word and optional table.
#pragma once

#include <cstdint>

#include "design/EditableValueState.h"
#include "foundation/Vector.h"
#include "platform/core/Archive.h"

class SymbolParser;

// Copies member-wise (the table deeply); the records that hold it rely on that.
class ParamValue {
 public:
  // State bits of `flags`.
  static constexpr std::uint32_t kNotUsed = 0x1;
  static constexpr std::uint32_t kDefaulted = 0x2;
  static constexpr std::uint32_t kSet = 0x4;
  static constexpr std::uint32_t kReserved = 0x8;
  static constexpr std::uint32_t kTableValued = 0x10;
  static constexpr std::uint32_t kSelected = 0x20;

  static constexpr int kVersion = 2;

  bool IsNotUsed() const { return (flags & kNotUsed) != 0; }
  bool IsDefaulted() const { return (flags & kDefaulted) != 0; }
  bool IsSet() const { return (flags & kSet) != 0; }
  bool IsTableValued() const { return (flags & kTableValued) != 0; }

  bool HasTable() const { return IsTableValued() && table.n > 1; }
  int GetTableSize() const { return table.n; }
  double GetTableEntry(int i) const { return table[i]; }
  bool TryGetTableEntry(int i, double* out) const;
  // As TryGetTableEntry, with a single value standing as entry 0; nothing for an unset value.
  bool TryGetEntry(int i, double* out) const;
  double GetMax() const;
  double GetMin() const;
  double GetTableMax() const;
  double GetTableMin() const;
  // Exact comparison, with the table entries when table-valued.
  bool Contains(double x) const;
  void GetTableAsInts(Vector<int>& out) const;

  void SetValue(double x);
  void UpdateValue(double x);
  void SetDefault(double x, bool notUsed);
  void SetUnset(bool notUsed);
  void SetTable(const Vector<double>& values);
  void SetSelected(double x);
  void SetSelectedValue(const double& x);
  void Scale(double k);
  void CopyFrom(const ParamValue& source);

  // One variable of a parsed library model; an absent name takes the default
  // unscaled and is marked defaulted (and, for the optional form, not used).
  void ReadFromLibrary(SymbolParser& model, const char* name, double defaultValue, double scale);
  void ReadOptionalFromLibrary(SymbolParser& model, const char* name, double defaultValue, double scale);
  void SetFromELDouble(const EditableValueState& p);

  void Serialize(platform::Archive& ar);

  double value = 0;
  std::uint32_t flags = 0;
  Vector<double> table;
  double selected = 0;

 private:
  void TakeTable(const Vector<double>& values);
};
