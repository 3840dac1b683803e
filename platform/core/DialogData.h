// Reading numbers typed into dialog fields, with the range checks a dialog applies when it is confirmed.
#pragma once

#include <string>

namespace platform {

// Each returns an empty text and sets *out when the field holds a number in
// [min, max] (C-locale, blanks around it allowed); otherwise the message the
// dialog shows before it puts the focus back into the field, and *out is left.
std::string ReadDoubleField(const std::string& text, double min, double max, double* out);
std::string ReadFloatField(const std::string& text, double min, double max, float* out);
std::string ReadIntField(const std::string& text, int min, int max, int* out);

}  // namespace platform
