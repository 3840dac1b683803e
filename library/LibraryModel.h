// One model block of a library file as the library editor keeps it.
#pragma once

#include <memory>
#include <string>

class LibraryModel {
 public:
  LibraryModel() = default;
  virtual ~LibraryModel() = default;

  LibraryModel(const LibraryModel&) = delete;
  LibraryModel& operator=(const LibraryModel&) = delete;

  // Replaces the buffer by one of `size` bytes (none for a size <= 0).
  unsigned char* Allocate(int size);
  // 0 when count exceeds the capacity; else copies the bytes and returns 1.
  int SetData(const void* bytes, int count);
  // A new record owned by the caller, named `newName`, or the old name
  // followed by "(copy)" when it is null; a ".model" first line is rewritten
  // to the copy's name.
  LibraryModel* Copy(const char* newName) const;
  void FreeData();

  const unsigned char* GetData() const { return data_.get(); }
  int GetCapacity() const { return capacity_; }
  int GetLength() const { return length_; }

  std::string name;
  std::string text;  // the model block, beginning with its control line
  int state = 0;

 private:
  std::unique_ptr<unsigned char[]> data_;
  int capacity_ = 0;
  int length_ = 0;
};
