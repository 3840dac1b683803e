// Element types shared by the list and hash-table tests.
#pragma once

#include <string>

#include "foundation/nlink.h"

// Counts how many elements have been destroyed, so a test can tell deleted from dropped.
struct Tracked {
  static inline int destroyed = 0;
  explicit Tracked(int id, std::string name = "") : id(id), name(std::move(name)) {}
  Tracked(const Tracked&) = default;
  virtual ~Tracked() { ++destroyed; }

  Tracked* next = nullptr;
  int id;
  std::string name;
};

// A tree child that lives inside its parent when flag bit 1 is set.
struct Child {
  explicit Child(const char* name, int flags = 0) : flags(flags), label(name) {}
  virtual ~Child() = default;
  bool IsEmbedded() const { return (flags & 1) != 0; }
  std::string GetName() const { return label; }

  Child* next = nullptr;
  int flags;
  std::string label;
};

// A symbol-like element that takes its name and link from nlink.
struct Named : nlink {
  explicit Named(const char* name, int value = 0) : nlink(name), value(value) {}
  int value;
};
