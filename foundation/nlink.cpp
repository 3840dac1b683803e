// nlink: an owned copy of an element's name.
#include "foundation/nlink.h"

#include <cstring>
#include <new>

#include "foundation/Exceptions.h"

namespace {

// Gives an element its own heap copy of a name, made by one helper for construction and assignment
// alike; a null name is stored as an empty text.
char* CopyName(const char* name) {
  if (!name) name = "";
  std::size_t size = std::strlen(name) + 1;
  char* copy = new (std::nothrow) char[size];
  if (!copy) throw XMemError("nlink::nlink");
  std::memcpy(copy, name, size);
  return copy;
}

}  // namespace

nlink::nlink(const char* name) : next(nullptr), name(CopyName(name)) {}

nlink::nlink(const nlink& other) : next(nullptr), name(CopyName(other.name)) {}

nlink& nlink::operator=(const nlink& other) {
  if (this != &other) {
    // Copied before the old name is freed, so a failed allocation throws with the element
    // unchanged.
    char* copy = CopyName(other.name);
    delete[] name;
    name = copy;
  }
  return *this;
}

nlink::~nlink() { delete[] name; }
