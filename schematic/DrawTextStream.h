// The brace-delimited text form's primitives: strings, points, rectangles, sizes, and the escaped text.
#pragma once

#include <iosfwd>
#include <string>

#include "schematic/DrawGeometry.h"

// Readers throw PWS_error naming the item ("string", "point", "rect",
// "size") on a wrong brace; a number that does not parse leaves the stream
// failed and the next brace test throws; a coordinate outside the sheet
// (SheetRange.h) throws PWS_error with the reason.
void WriteTextString(std::ostream& os, const std::string& s);
std::string ReadTextString(std::istream& is);
void WriteTextPoint(std::ostream& os, DrawPoint p);
DrawPoint ReadTextPoint(std::istream& is);
void WriteTextRect(std::ostream& os, const DrawRect& r);
DrawRect ReadTextRect(std::istream& is);
void WriteTextSize(std::ostream& os, DrawSize s);
DrawSize ReadTextSize(std::istream& is);

// Skips blanks and requires `brace`; throws PWS_error(what) otherwise.
void ExpectTextBrace(std::istream& is, char brace, const char* what);

// Line breaks as "\n" and "\r", the whole between "~" marks, so that a text
// starting with a blank or holding line breaks survives the string reader.
std::string EscapeDrawText(const std::string& text);
std::string UnescapeDrawText(const std::string& text);
