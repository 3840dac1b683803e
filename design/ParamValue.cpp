// ParamValue: queries, setters with their exact flag transitions, and the archive form.
#include "design/ParamValue.h"

#include <limits>

#include "design/RecordVersion.h"

namespace {

constexpr std::uint32_t kDataMarks = ParamValue::kNotUsed | ParamValue::kDefaulted | ParamValue::kReserved;

// Truncates toward zero. A table read from a file may hold entries that no int
// holds (or NaN); they become the smallest int, as the catalogue's divider
// lists do, instead of an undefined conversion.
int TruncatedEntry(double x) {
  if (x > std::numeric_limits<int>::min() - 1.0 && x < std::numeric_limits<int>::max() + 1.0)
    return static_cast<int>(x);
  return std::numeric_limits<int>::min();
}

}  // namespace

bool ParamValue::TryGetTableEntry(int i, double* out) const {
  if (i < 0 || i >= table.n) return false;
  *out = table[i];
  return true;
}

bool ParamValue::TryGetEntry(int i, double* out) const {
  if (IsNotUsed()) return false;
  if (IsTableValued()) return TryGetTableEntry(i, out);
  if (i != 0) return false;
  *out = value;
  return true;
}

double ParamValue::GetTableMax() const {
  double best = table[0];
  for (int i = 1; i < table.n; ++i)
    if (table[i] > best) best = table[i];
  return best;
}

double ParamValue::GetTableMin() const {
  double best = table[0];
  for (int i = 1; i < table.n; ++i)
    if (table[i] < best) best = table[i];
  return best;
}

double ParamValue::GetMax() const { return IsTableValued() ? GetTableMax() : value; }

double ParamValue::GetMin() const { return IsTableValued() ? GetTableMin() : value; }

bool ParamValue::Contains(double x) const {
  if (!IsTableValued()) return x == value;
  for (int i = 0; i < table.n; ++i)
    if (table[i] == x) return true;
  return false;
}

void ParamValue::GetTableAsInts(Vector<int>& out) const {
  out.dimension(table.n);
  for (int i = 0; i < table.n; ++i) out[i] = TruncatedEntry(table[i]);
}

void ParamValue::SetValue(double x) {
  value = x;
  if (IsTableValued()) table.dimension(0);
  flags = (flags & ~(kDataMarks | kTableValued)) | kSet;
}

void ParamValue::UpdateValue(double x) {
  value = x;
  flags &= ~kDataMarks;
}

void ParamValue::SetDefault(double x, bool notUsed) {
  value = x;
  flags = (flags & ~(kReserved | kNotUsed)) | kDefaulted | (notUsed ? kNotUsed : 0);
}

void ParamValue::SetUnset(bool notUsed) { flags = notUsed ? (flags | kNotUsed) : (flags & ~kNotUsed); }

void ParamValue::TakeTable(const Vector<double>& values) {
  table = values;
  flags = (flags & ~kDataMarks) | kSet | kTableValued;
}

void ParamValue::SetTable(const Vector<double>& values) { TakeTable(values); }

void ParamValue::SetSelected(double x) {
  selected = x;
  flags |= kSelected;
}

void ParamValue::SetSelectedValue(const double& x) {
  value = selected = x;
  flags = (flags & ~(kDefaulted | kReserved)) | kTableValued | kSelected;
}

void ParamValue::Scale(double k) {
  value *= k;
  selected *= k;
  if (IsTableValued())
    for (int i = 0; i < table.n; ++i) table[i] *= k;
}

void ParamValue::CopyFrom(const ParamValue& source) {
  if (source.flags & kDefaulted) {
    SetValue(source.value);
    flags |= source.flags & (kNotUsed | kDefaulted);
  } else if (source.flags & kNotUsed) {
    flags = source.flags;
    value = source.value;
  } else if (source.flags & kTableValued) {
    TakeTable(source.table);
  } else {
    SetValue(source.value);
  }
}

void ParamValue::SetFromELDouble(const EditableValueState& p) {
  flags &= ~(kDefaulted | kReserved);
  value = p.value;
  flags = p.notUsed ? (flags | kNotUsed) : (flags & ~kNotUsed);
  if (p.allowedValues && p.allowedValues->n > 0) {
    table = *p.allowedValues;
    selected = p.value;
    flags |= kTableValued | kSelected;
  } else {
    flags &= ~(kTableValued | kSelected);
  }
}

void ParamValue::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteDouble(value);
    ar.WriteUInt32(flags);
    if (flags & kTableValued) table.Serialize(ar);
    return;
  }
  int version = ReadRecordVersion(ar, "parameter value", kVersion);
  value = ar.ReadDouble();
  flags = ar.ReadUInt32();
  // Version 1 had no table: the earlier contents stay.
  if ((flags & kTableValued) && version > 1) table.Serialize(ar);
  // A table-valued parameter without entries has no limits to give; its value
  // is the only figure it carries, so it reads as that single value.
  if ((flags & kTableValued) && table.n == 0) flags &= ~(kTableValued | kSelected);
}
