// VersionText: a program version as written ("5.80.01") that can be compared.
#pragma once

#include <string>

class VersionText {
 public:
  VersionText() = default;
  explicit VersionText(const char* text) { Parse(text); }

  // Keeps the text and splits it at its first two points into major, minor and build.
  void Parse(const char* text);
  // 1 when this version is higher than other, -1 when lower, 0 when equal;
  // only major and minor take part, build does not.
  int Compare(const char* other) const;
  bool IsNewerThan(const char* other) const { return Compare(other) > 0; }

  std::string text;
  int major = 0;
  int minor = 0;
  int build = 0;
};
