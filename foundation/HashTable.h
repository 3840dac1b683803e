// HashTable<T>: a fixed number of Slist<T> buckets keyed by an element's name.
#pragma once

#include <cstdint>
#include <new>

#include "foundation/Exceptions.h"
#include "foundation/ListElement.h"
#include "foundation/Slist.h"

// h = h*2 XOR c over the name's bytes taken as signed chars, wrapping at 32 bits.
// Stored symbol tables were laid out by this hash, so it must not change.
inline std::int32_t HashName(const char* name) {
  std::uint32_t h = 0;
  for (const char* p = name ? name : ""; *p; ++p)
    h = (h << 1) ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
  return static_cast<std::int32_t>(h);
}

// |h| modulo the bucket count; the magnitude is unsigned so INT32_MIN maps into range.
inline int HashBucket(std::int32_t h, int nbuckets) {
  std::uint32_t magnitude = h < 0 ? 0u - static_cast<std::uint32_t>(h) : static_cast<std::uint32_t>(h);
  return static_cast<int>(magnitude % static_cast<std::uint32_t>(nbuckets));
}

template <class T>
class HashTable {
 public:
  explicit HashTable(int n) : buckets(nullptr), nbuckets(n), count(0) {
    if (n < 0) throw XError("HashTable - negative table size", 0);
    buckets = new (std::nothrow) Slist<T>[static_cast<std::size_t>(n)];
    if (!buckets) throw XMemError("HashTable::HashTable");
  }
  HashTable(const HashTable&) = delete;
  HashTable& operator=(const HashTable&) = delete;
  virtual ~HashTable() {
    DeleteAll();
    delete[] buckets;
  }

  void DeleteAll() {
    for (int i = 0; i < nbuckets; ++i) buckets[i].DeleteAll();
    count = 0;
  }

  // Exact, case-sensitive lookup; null when absent.
  T* Find(const char* name) const {
    if (nbuckets <= 0) return nullptr;
    const Slist<T>& bucket = buckets[HashBucket(HashName(name), nbuckets)];
    for (T* e = bucket.head; e; e = list_detail::NextOf(e))
      if (list_detail::NameEquals(*e, name)) return e;
    return nullptr;
  }

  // Appends e to its bucket and returns null; when the name is already present
  // returns that element and leaves e with the caller.
  T* Add(T* e) {
    if (nbuckets <= 0) throw XError("HashTable - no buckets", 0);
    T* present = list_detail::WithName(*e, [this](const char* name) { return Find(name); });
    if (present) return present;
    buckets[BucketOf(*e)].Append(e);
    ++count;
    return nullptr;
  }

  T* First() const { return FirstFrom(0); }

  // Iterates bucket by bucket, in insertion order within a bucket.
  T* Next(const T* e) const {
    if (!e) return nullptr;
    if (T* following = list_detail::NextOf(e)) return following;
    return FirstFrom(BucketOf(*e) + 1);
  }

  Slist<T>* buckets;
  int nbuckets;
  int count;

 private:
  int BucketOf(const T& e) const {
    return list_detail::WithName(e,
                                 [this](const char* name) { return HashBucket(HashName(name), nbuckets); });
  }

  T* FirstFrom(int bucket) const {
    for (int i = bucket; i < nbuckets; ++i)
      if (buckets[i].head) return buckets[i].head;
    return nullptr;
  }
};
