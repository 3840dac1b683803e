// Makes a data text (a library text, a name, a title) safe to place inside a rich-text line.
#pragma once

#include <string>
#include <string_view>

// Backslashes and braces are escaped and bytes above 0x7F (code page 1252)
// become \'hh, so the text can neither start a control word nor open or close
// a group; control bytes below 0x20 become \'hh too, so that they read back.
// Tabs and line feeds are kept: the writer handles them as layout; a carriage
// return, the other half of a line end, is dropped.
std::string EscapeRichText(std::string_view text);
