// The shipped font families and the application's font.
#include "platform/gui/ProjectFonts.h"

#include <QApplication>
#include <QStringList>

namespace platform::gui {

namespace {

struct Substitution {
  const char* face;
  const char* family;
};

// clang-format off
constexpr Substitution kSubstitutions[] = {
    {"Arial", kSansFamily},         {"Helvetica", kSansFamily},      {"MS Sans Serif", kSansFamily},
    {"MS Shell Dlg", kSansFamily},  {"MS Shell Dlg 2", kSansFamily}, {"Segoe UI", kSansFamily},
    {"Tahoma", kSansFamily},        {"Verdana", kSansFamily},        {"Sans Serif", kSansFamily},
    {"sans-serif", kSansFamily},    {"Sans", kSansFamily},
    {"Times New Roman", kSerifFamily}, {"Times", kSerifFamily},      {"Serif", kSerifFamily},
    {"serif", kSerifFamily},
    {"Courier New", kMonoFamily},   {"Courier", kMonoFamily},        {"Monospace", kMonoFamily},
    {"monospace", kMonoFamily},
};
// clang-format on

}  // namespace

QFont SansFont() {
  QFont f(QString::fromLatin1(kSansFamily));
  f.setPointSizeF(kPointSize);
  f.setStyleHint(QFont::SansSerif);
  return f;
}

QFont FixedFont() {
  QFont f(QString::fromLatin1(kMonoFamily));
  f.setPointSizeF(kPointSize);
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  return f;
}

void UseProjectFonts() {
  for (const Substitution& s : kSubstitutions)
    QFont::insertSubstitutions(QString::fromLatin1(s.face), QStringList{QString::fromLatin1(s.family)});
  QApplication::setFont(SansFont());
}

}  // namespace platform::gui
