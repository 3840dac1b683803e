// CStringWithID: a display text paired with a numeric code, for option lists.
#pragma once

#include <string>
#include <utility>

class CStringWithID {
 public:
  CStringWithID() = default;
  CStringWithID(int id, std::string text) : id(id), text(std::move(text)) {}
  CStringWithID(const CStringWithID&) = default;
  CStringWithID& operator=(const CStringWithID&) = default;
  virtual ~CStringWithID() = default;

  int id = -1;
  std::string text;
};
