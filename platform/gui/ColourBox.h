// ColourBox: a swatch of one colour that opens the colour dialog when clicked.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QColorDialog;

namespace platform::gui {

// The owning dialog sets and reads `color` directly; the swatch keeps it only
// when the user confirms the colour dialog.
class ColourBox : public QWidget {
 public:
  explicit ColourBox(QWidget* parent = nullptr);

  QColor color = Qt::black;

  // Opens the colour dialog as a click does; true when a colour was chosen.
  bool ChooseColour();

  // Called with the colour dialog before it runs (tests press its buttons from here).
  void SetDialogHook(std::function<void(QColorDialog&)> hook) { hook_ = std::move(hook); }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::function<void(QColorDialog&)> hook_;
};

}  // namespace platform::gui
