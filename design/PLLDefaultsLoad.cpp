// PLLDefaults::Load: reading the defaults file in the model-definition language.
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "design/PLLDefaults.h"
#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ReadFile.h"

namespace {

// Truncates toward zero; a number no int can hold keeps the fallback rather
// than giving an undefined conversion.
int ToIntField(double x, double fallback) {
  if (!std::isfinite(x) || x <= static_cast<double>(std::numeric_limits<int>::min()) - 1 ||
      x >= static_cast<double>(std::numeric_limits<int>::max()) + 1) {
    return static_cast<int>(fallback);
  }
  return static_cast<int>(x);
}

}  // namespace

bool PLLDefaults::Load(const char* path) {
  if (!path) return true;
  std::string bytes;
  const bool read = static_cast<bool>(platform::ReadFileBytes(path, bytes));
  std::istringstream file(bytes);
  if (!read) {
    SetFallbackValues();
    return false;
  }
  PLLDefaults loaded;
  std::string wrongKind;
  try {
    SymbolParser parser(&file, true);
    parser.ParseStatements();
    for (int i = 0; i < kVariableCount; ++i) {
      const Variable& v = kVariables[i];
      // A text or a vector has no number to give: its value would read as 0.
      if (parser.IsDefined(v.name) && !parser.IsNumber(v.name)) {
        wrongKind += (wrongKind.empty() ? "" : ", ") + std::string(v.name);
        continue;
      }
      double x = parser.GetNumberOrDefine(v.name, v.fallback);
      if (v.intField) {
        loaded.*v.intField = ToIntField(x, v.fallback);
      } else {
        loaded.*v.doubleField = x;
      }
    }
  } catch (const BadSyntax& e) {
    SetFallbackValues();
    platform::ShowMessageBox("Syntax Error in file " + std::string(path) + ": " + e.message + " " + e.detail,
                             platform::MessageButtons::Ok);
    return false;
  }
  *this = loaded;
  if (!wrongKind.empty()) {
    platform::ShowMessageBox("Syntax Error in file " + std::string(path) + ": Number expected for " + wrongKind,
                             platform::MessageButtons::Ok);
    return false;
  }
  return true;
}
