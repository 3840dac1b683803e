// nlink: hash-table element base that owns a copy of its name.
#pragma once

class nlink {
 public:
  explicit nlink(const char* name);
  nlink(const nlink& other);
  nlink& operator=(const nlink& other);
  virtual ~nlink();

  nlink* next;  // the bucket-list link, set by the list; a copy starts unlinked
  char* name;   // owned, zero-terminated
};
