// One line of formatted text as a text result holds it and the worksheet text object draws it.
#pragma once

#include <string>

// A font as the engine describes it; the drawing layer makes the real one.
struct YAFont {
  std::string face;
  int height = 0;
  int weight = 0;
};

struct YATextLine {
  enum Style { kText = 0, kBold = 1, kHeading = 3 };

  std::string text;
  const YAFont* font = nullptr;  // not owned
  int size = 0;
  int indent = 0;
  int extra1 = 0;
  int extra2 = 0;
  int style = kText;
};
