// CStringWithID: a display text paired with a numeric code, for option lists.
#pragma once

#include <string>
#include <utility>

namespace platform {
class Archive;
}

class CStringWithID {
 public:
  CStringWithID() = default;
  CStringWithID(int id, std::string text) : id(id), text(std::move(text)) {}
  CStringWithID(const CStringWithID&) = default;
  CStringWithID& operator=(const CStringWithID&) = default;
  virtual ~CStringWithID() = default;

  // The id as a 32-bit integer, then the text in the archive's string form.
  void Serialize(platform::Archive& ar);

  int id = -1;
  std::string text;
};
