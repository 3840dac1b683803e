// The tutorial page list as the user edits it: page names joined by ";".
#pragma once

#include <string>
#include <vector>

// The names joined by ";", none after the last.
std::string JoinTutorialPages(const std::vector<std::string>& pages);
// The pieces of the text: up to each ";" while the next ";" lies after the start of the piece,
// then the text after the last ";"; a text with no ";" after its first character is one piece.
std::vector<std::string> SplitTutorialPages(const std::string& text);
