// Base units from the font: the average width of the Latin letters and the line height.
#include "platform/gui/DialogUnits.h"

#include <QFontMetricsF>
#include <cmath>

namespace platform::gui {

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetricsF m(font);
  baseX_ = m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
  baseY_ = m.height();
}

int DialogUnits::X(int units) const { return static_cast<int>(std::lround(units * baseX_ / 4.0)); }

int DialogUnits::Y(int units) const { return static_cast<int>(std::lround(units * baseY_ / 8.0)); }

}  // namespace platform::gui
