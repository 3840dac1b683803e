// Small text forms: points, rectangles, quoted names and numbers without their column padding.
#pragma once

#include <string>

// "(x, y)" of xy[0], xy[1].
std::string FormatPoint(const int* xy);
// "(l, t, r, b)" of ltrb[0..3].
std::string FormatRect(const int* ltrb);
// The name unchanged when it is an identifier (a letter or "_", then letters,
// digits and "_"), otherwise the name between double quotes.
std::string QuoteIfNotIdentifier(const char* name);
// The text without the leading and trailing blanks a formatted number is padded with to line up in a
// column; empty when it is all blanks.
std::string WithoutPadding(const std::string& text);
