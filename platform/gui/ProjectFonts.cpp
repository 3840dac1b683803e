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

namespace {

// Hinted in height only, whatever the machine's font configuration says: full hinting rounds each
// glyph's advance, so the same text would measure differently from one desktop to the next.
QFont Shipped(const char* family, QFont::StyleHint hint) {
  QFont f(QString::fromLatin1(family));
  f.setPointSizeF(kPointSize);
  f.setStyleHint(hint);
  f.setHintingPreference(QFont::PreferVerticalHinting);
  return f;
}

}  // namespace

QFont SansFont() { return Shipped(kSansFamily, QFont::SansSerif); }

QFont FixedFont() {
  QFont f = Shipped(kMonoFamily, QFont::Monospace);
  f.setFixedPitch(true);
  return f;
}

void UseProjectFonts() {
  for (const Substitution& s : kSubstitutions)
    QFont::insertSubstitutions(QString::fromLatin1(s.face), QStringList{QString::fromLatin1(s.family)});
  QApplication::setFont(SansFont());
}

}  // namespace platform::gui
