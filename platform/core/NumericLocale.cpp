/*
 * Pins the number-formatting category of the process locale to "C" and lets callers check that it
 * still holds.
 */
#include "platform/core/NumericLocale.h"

#include <clocale>
#include <cstring>

namespace platform {

void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

bool NumericLocaleIsC() {
  const char* name = std::setlocale(LC_NUMERIC, nullptr);
  return name != nullptr && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}

}  // namespace platform
