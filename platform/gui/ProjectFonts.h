// The fonts the program ships with: every window, list, tip and page asks for these families by name, so
// a machine with other fonts lays the program out as one that has only these.
#pragma once

#include <QFont>

namespace platform::gui {

inline constexpr const char* kSansFamily = "Liberation Sans";
inline constexpr const char* kSerifFamily = "Liberation Serif";
inline constexpr const char* kMonoFamily = "Liberation Mono";
inline constexpr double kPointSize = 9;

// The application's text font and its fixed-pitch companion, at the program's size.
QFont SansFont();
QFont FixedFont();

// Makes the sans font the application's and maps the faces that documents and pages name (the old
// desktop's "Arial", "Times New Roman", "Courier New", the generic names) onto the shipped families.
// Call once, right after the application object is made; calling again changes nothing.
void UseProjectFonts();

}  // namespace platform::gui
