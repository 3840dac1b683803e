// Test helper: puts LC_NUMERIC into a locale whose decimal point is a comma.
#pragma once

#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/core/Process.h"

namespace testing_locale {

// Builds a German locale into a private folder (the machine need not have
// one installed) and makes it the LC_NUMERIC locale. False when the locale
// tools are missing; the caller then skips.
inline bool UseCommaDecimalLocale() {
  static QTemporaryDir dir;
  static const bool built = [] {
    if (!dir.isValid()) return false;
    const std::string out = dir.filePath("de_DE.ISO-8859-1").toStdString();
    const platform::ProcessResult r =
        platform::RunAndWait({"localedef", "-c", "-i", "de_DE", "-f", "ISO-8859-1", out});
    return r.started && (r.exitCode == 0 || r.exitCode == 1);
  }();
  if (!built) return false;
  setenv("LOCPATH", dir.path().toLocal8Bit().constData(), 1);
  const bool ok = std::setlocale(LC_NUMERIC, "de_DE.ISO-8859-1") != nullptr;
  unsetenv("LOCPATH");
  return ok;
}

}  // namespace testing_locale
