// Buffer handling and copying of library editor model records.
#include "library/LibraryModel.h"

#include <algorithm>
#include <cstring>
#include <new>

// Manages the byte buffer of a model record and makes renamed copies of the record. Allocate sets
// the capacity and clips the length to it, SetData fills up to that capacity, and Copy goes
// through Allocate, so a failed buffer allocation shows as capacity 0 and length 0.
unsigned char* LibraryModel::Allocate(int size) {
  data_.reset();
  capacity_ = 0;
  if (size > 0) {
    data_.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(size)]);
    if (data_) capacity_ = size;
  }
  length_ = std::min(length_, capacity_);
  return data_.get();
}

int LibraryModel::SetData(const void* bytes, int count) {
  // A refused count leaves the old bytes and length in place.
  if (count > capacity_ || count < 0) return 0;
  if (count > 0) std::memcpy(data_.get(), bytes, static_cast<std::size_t>(count));
  length_ = count;
  return 1;
}

LibraryModel* LibraryModel::Copy(const char* newName) const {
  auto* copy = new LibraryModel;
  copy->state = state;
  copy->name = newName != nullptr ? std::string(newName) : name + "(copy)";
  copy->text = text;
  if (capacity_ > 0) {
    copy->Allocate(capacity_);
    if (length_ > 0 && copy->capacity_ >= length_) std::memcpy(copy->data_.get(), data_.get(), length_);
  }
  copy->length_ = std::min(length_, copy->capacity_);
  // With a line feed present, the text from it on is kept: ".model A", line feed, "Is=1" copied as
  // B becomes ".model "B"", line feed, "Is=1".
  if (!text.empty() && text.compare(0, 6, ".model") == 0) {
    std::size_t lf = text.find('\n');
    copy->text = ".model \"" + copy->name + "\"" + (lf == std::string::npos ? text : text.substr(lf));
  }
  return copy;
}

void LibraryModel::FreeData() {
  data_.reset();
  capacity_ = 0;
  length_ = 0;
}
