// Dialog units: sizes of dialogs built in code, scaled by the dialog's font.
#pragma once

#include <QFont>
#include <QSize>

namespace platform::gui {

// One horizontal unit is a quarter of the font's average character width,
// one vertical unit an eighth of its height, so a layout keeps its proportions
// with a larger font or a higher screen scale.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int units) const;
  int Y(int units) const;
  QSize Size(int w, int h) const { return QSize(X(w), Y(h)); }

 private:
  double baseX_;
  double baseY_;
};

}  // namespace platform::gui
