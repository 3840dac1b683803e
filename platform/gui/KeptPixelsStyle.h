// The application's style with its large elements kept as pixels: a tall element (a page's scroll bar, a
// view's frame) is drawn once; while the calls it makes stay the same, the pixels kept from then are laid
// down in pieces small enough that the raster engine paints them on the painting thread instead of handing
// them to its worker threads, whose waking and waiting cost more than the pixels.
#pragma once

#include <QProxyStyle>
#include <memory>

namespace platform::gui {

class KeptPixelsStyle final : public QProxyStyle {
 public:
  // Draws as the style named `key` does (the application's current style when empty).
  explicit KeptPixelsStyle(const QString& key = {});
  ~KeptPixelsStyle() override;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;

  // How many elements were laid down from kept pixels and how many drawn afresh into them (for tests).
  struct Counts {
    long laidDown = 0;
    long drawn = 0;
  };
  Counts GetCounts() const;

 private:
  class Store;
  std::unique_ptr<Store> store_;
};

// Makes the application's style a kept-pixels one over the style it has. Call once, after the application
// object is made and before the first window; calling again changes nothing.
void UseKeptPixelsStyle();

}  // namespace platform::gui
