// Vector<T>: a counted array whose subscripts are always range-tested.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>

#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"

namespace vector_detail {

// Obtains n value-initialised elements, or null when the request cannot be met
// (including a byte size that does not fit in the address space, and an
// element whose own construction ran out of storage). Plain numbers
// and pointers therefore start at zero rather than with whatever the heap held.
template <class T>
T* Allocate(int n) {
  if (n < 0 || static_cast<std::size_t>(n) > PTRDIFF_MAX / sizeof(T)) return nullptr;
  try {
    return new (std::nothrow) T[static_cast<std::size_t>(n)]();
  } catch (const std::bad_alloc&) {
    return nullptr;  // an element that could not get its own storage
  }
}

}  // namespace vector_detail

template <class T>
class Vector {
 public:
  explicit Vector(int n = 0) : n(n), data(nullptr) {
    if (n < 0) throw XError("Bad dimension in Vector::Vector", 0);
    if (n > 0) {
      data = vector_detail::Allocate<T>(n);
      if (!data) throw XMemError("Vector::Vector");
    }
  }

  Vector(const Vector& other) : n(other.n), data(nullptr) {
    if (n <= 0) return;
    data = vector_detail::Allocate<T>(n);
    if (!data) throw XMemError("Vector copy constructor");
    try {
      std::copy(other.data, other.data + n, data);
    } catch (...) {
      delete[] data;
      throw;
    }
  }

  virtual ~Vector() {
    delete[] data;
    data = nullptr;
  }

  // The argument is already a copy, so self-assignment is harmless.
  Vector& operator=(Vector other) {
    Swap(other);
    return *this;
  }

  T& operator[](int i) {
    if (i < 0 || i >= n) throw XError("Vector subscript out of range", 0);
    return data[i];
  }
  const T& operator[](int i) const {
    if (i < 0 || i >= n) throw XError("Vector subscript out of range", 0);
    return data[i];
  }

  // Re-dimensions to n fresh elements; the old contents are never kept. A count
  // <= 0 leaves an empty vector (count 0, no storage): a negative count would
  // otherwise stand as a negative size that loops and writers take at its word.
  // When storage cannot be had the vector is left empty, so that no count ever
  // stands without its storage.
  void dimension(int newCount) {
    if (newCount < 0) newCount = 0;
    if (newCount == n) return;
    delete[] data;
    data = nullptr;
    n = 0;
    if (newCount > 0) {
      data = vector_detail::Allocate<T>(newCount);
      if (!data) throw XMemError("Vector<T>::dimension");
    }
    n = newCount;
  }

  // Changes the count keeping the first min(old, new) elements. Resize(0) keeps
  // an empty but present storage. On failure the vector is unchanged.
  void Resize(int newCount) { ResizeKeeping(newCount); }

  // As Resize; the elements beyond the old count are set to fill.
  void Resize(int newCount, T fill) {
    int kept = ResizeKeeping(newCount);
    if (kept >= 0) std::fill(data + kept, data + n, fill);
  }

  void Fill(T value) {
    if (n > 0) std::fill(data, data + n, value);
  }

  // Exchanges count and storage; nothing is copied or allocated.
  void Swap(Vector& other) {
    std::swap(n, other.n);
    std::swap(data, other.data);
  }

  // Re-dimensions to count and copies count values from values.
  void Assign(int count, const T* values) {
    dimension(count);
    if (n > 0) std::copy(values, values + n, data);
  }

  // Re-dimensions to source's count plus extra, copies source and sets the
  // extra elements that follow to value.
  void AssignPadded(const Vector& source, int extra, T value) {
    int copied = std::max(source.n, 0);
    dimension(copied + extra);
    if (n <= 0) return;
    int kept = std::min(copied, n);
    std::copy(source.data, source.data + kept, data);
    std::fill(data + kept, data + n, value);
  }

  bool Contains(const T& value) const { return n > 0 && std::find(data, data + n, value) != data + n; }

  // Archive form: a 32-bit count, then the elements as 8-byte IEEE doubles.
  // A negative count, or one larger than the rest of the archive can hold, is a
  // corrupt file: refused before anything is allocated (ArchiveError, the
  // vector unchanged).
  void Serialize(platform::Archive& ar) requires std::same_as<T, double> {
    if (ar.IsStoring()) {
      ar.WriteInt32(n);
      for (int i = 0; i < n; ++i) ar.WriteDouble(data[i]);
      return;
    }
    const std::int32_t count = ar.ReadInt32();
    ar.CheckCount(count, sizeof(double));
    dimension(count);
    for (int i = 0; i < n; ++i) data[i] = ar.ReadDouble();
  }

  int n;    // users read it directly as the vector's size
  T* data;  // null whenever the vector has no storage

 private:
  // Returns the number of elements carried over when the count changed, -1 when it did not.
  int ResizeKeeping(int newCount) {
    if (newCount == n) return -1;
    if (newCount < 0) throw XMemError("Vector<T>::dimension");
    T* fresh = vector_detail::Allocate<T>(newCount);
    if (!fresh) throw XMemError("Vector<T>::dimension");
    int kept = std::clamp(std::min(n, newCount), 0, newCount);
    try {
      std::copy(data, data + kept, fresh);
    } catch (...) {
      delete[] fresh;
      throw;
    }
    delete[] data;
    data = fresh;
    n = newCount;
    return kept;
  }
};
