// The text form in which the schematic symbol libraries are authored, read into sub-schematics.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "schematic/YASubSchematic.h"

// "file:line: what is wrong".
class SymbolSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One statement a line, "#" to the end of a line a comment, texts in double
// quotes with \" and \\ escapes, numbers decimal or 0x hexadecimal:
//   symbol NAME                      starts a symbol ("end" closes it)
//   alias NAME OTHER                 a copy of an earlier symbol under another name
//   terminal X Y ID
//   component KIND X Y [key value]...  KIND resistor, capacitor, ground, vco,
//       ref, pin, bus, inductor, mixer, filter, mux or a number; keys: orient,
//       pins, input, scale, colour, link, control, des, val, desat X Y,
//       valat X Y, desalign, valalign, and the words deshidden, valhidden and hidden
//       (the whole component, until a model that binds its value shows it)
//   line X1 Y1 X2 Y2 [flags N] [style N] [colour N] [control TEXT]
//   dot X Y R
//   text X Y TEXT [role N] [align N] [control TEXT]
//   textbox X Y TEXT [key value]...  a form field; keys: link, label, labelat
//       (left, right, above, below), tip, role, align, width, rows, border,
//       colour, control, and the words readonly, checkbox and simple (drawn as
//       a plain text of as many lines as the value holds)
// Everything a symbol's stored record holds can be written, control strings
// and pin and input bits included.
std::vector<std::unique_ptr<YASubSchematic>> ReadSymbolSource(const std::string& text,
                                                              const std::string& file);
