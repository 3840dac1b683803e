// The one drawing interface of model objects, plots and schematics: logical units with the y axis up, mapped
// onto a device that a backend (the screen, an image, SVG, PDF, the printer, a recording) stands for.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DrawTypes.h"

namespace platform {

// What a backend kept of a layer that an object draws again and again (a plot's grid, tick labels and
// titles), so that the same drawing again costs a copy of pixels. The object that draws the layer holds it;
// a copy of the object starts with nothing kept.
class DrawLayer {
 public:
  struct Kept {
    virtual ~Kept() = default;
  };
  DrawLayer() = default;
  DrawLayer(const DrawLayer&) {}
  DrawLayer& operator=(const DrawLayer&) {
    kept.reset();
    return *this;
  }
  std::unique_ptr<Kept> kept;
};

// The mapping puts a logical rectangle onto a device rectangle, y flipped so
// that logical y grows upward; text stands upright (or at its font's angle)
// whatever the mapping. The drawing state (pen, brush, font, text and
// background colours) stays until it is set again.
class DrawContext {
 public:
  virtual ~DrawContext() = default;

  virtual void SetMapping(const LogicalRect& logical, const DeviceRect& device);
  DevicePoint ToDevice(double x, double y) const { return {x * sx_ + ox_, y * sy_ + oy_}; }
  LogicalPoint ToLogical(const DevicePoint& p) const { return {(p.x - ox_) / sx_, (p.y - oy_) / sy_}; }
  // Normalised: width and height are not negative.
  DeviceRect ToDevice(const LogicalRect& r) const;
  // device x = x * sx + ox, device y = y * sy + oy; sy < 0 while y grows upward.
  struct Mapping {
    double sx, sy, ox, oy;
  };
  Mapping GetMapping() const { return {sx_, sy_, ox_, oy_}; }
  // Logical units per device pixel across x and up y.
  double UnitsPerPixel() const;
  double UnitsPerPixelY() const;
  // The device's logical pixels per inch (a screen 96, a printer its resolution).
  virtual double PixelsPerInchX() const = 0;
  virtual double PixelsPerInchY() const = 0;

  virtual void SetPen(const Pen& pen) { pen_ = pen; }
  virtual void SetBrush(const Brush& brush) { brush_ = brush; }
  virtual void SetFont(const Font& font) { font_ = font; }
  virtual void SetTextColour(Colour colour) { textColour_ = colour; }
  virtual void SetBackgroundColour(Colour colour) { backgroundColour_ = colour; }
  virtual void SetBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
  const Pen& GetPen() const { return pen_; }
  const Brush& GetBrush() const { return brush_; }
  const Font& GetFont() const { return font_; }
  Colour GetTextColour() const { return textColour_; }
  Colour GetBackgroundColour() const { return backgroundColour_; }
  BackgroundMode GetBackgroundMode() const { return backgroundMode_; }

  // Lines with the pen; outlines with the pen, insides with the brush.
  virtual void MoveTo(double x, double y) { current_ = {x, y}; }
  virtual void LineTo(double x, double y) = 0;
  LogicalPoint CurrentPoint() const { return current_; }
  virtual void Polyline(const std::vector<LogicalPoint>& points) = 0;
  virtual void Polygon(const std::vector<LogicalPoint>& points) = 0;
  virtual void Rectangle(const LogicalRect& r) = 0;
  virtual void Ellipse(const LogicalRect& r) = 0;
  // The arc of the ellipse inscribed in `box` from `startAngle` through
  // `sweepAngle` degrees (counter-clockwise when positive), with the pen; the
  // current point stays.
  virtual void Arc(const LogicalRect& box, double startAngle, double sweepAngle) = 0;
  // No outline.
  virtual void FillRect(const LogicalRect& r, Colour colour) = 0;
  virtual void StrokePath(const Path& path) = 0;
  virtual void FillPath(const Path& path) = 0;
  virtual void StrokeAndFillPath(const Path& path) = 0;
  // The joined outline of the region's shapes: filled with a colour, or
  // framed by a line one device pixel wide.
  virtual void FillRegion(const Region& region, Colour colour) = 0;
  virtual void FrameRegion(const Region& region, Colour colour) = 0;

  // One line of text in the font and text colour, standing at (x, y) as
  // `align` says along its baseline; on the background colour when the
  // background mode is opaque.
  virtual void DrawText(double x, double y, const std::string& text, unsigned align = TextAlign::Left) = 0;
  // Width along the baseline and height (the font's height), in logical units.
  virtual LogicalPoint TextExtent(const std::string& text) const = 0;
  virtual TextMetrics GetTextMetrics() const = 0;
  // Lines split at "\n", and with TextAlign::WordWrap broken at spaces to fit
  // the width (a longer word keeps its own line), placed in the rectangle by
  // `format` and drawn upright; nothing is clipped. Returns the height of the
  // block.
  double DrawTextInRect(const LogicalRect& r, const std::string& text, unsigned format);
  // Width of the widest line and height of the block; `wrapWidth` <= 0 breaks
  // only at "\n".
  LogicalPoint TextBlockExtent(const std::string& text, double wrapWidth) const;
  // The lines of a block as DrawTextInRect breaks them.
  std::vector<std::string> BreakLines(const std::string& text, double wrapWidth) const;

  virtual void DrawBitmap(const Bitmap& bitmap, const LogicalRect& r) = 0;
  virtual void SetClipRect(const LogicalRect& r) = 0;
  virtual void ClearClip() = 0;

  // Draws what `draw` draws on this context, state included. A backend that keeps pixels may lay down what
  // it kept in `layer` instead, when `draw` makes the very same calls from the same state and mapping as the
  // last time; `draw` may run more than once and draws the same each time. By default (and in the
  // recording context) it simply draws.
  virtual void DrawCached(DrawLayer& layer, const std::function<void(DrawContext&)>& draw);

 protected:
  void SetCurrentPoint(const LogicalPoint& p) { current_ = p; }
  // Mapping, pen, brush, font, colours, background mode and current point as another context has them; a
  // backend brings its device along itself.
  void CopyStateFrom(const DrawContext& other);

 private:
  // device = (x * sx + ox, y * sy + oy), sy < 0 for y up
  double sx_ = 1, sy_ = -1, ox_ = 0, oy_ = 0;
  Pen pen_;
  Brush brush_;
  Font font_;
  Colour textColour_ = 0;
  Colour backgroundColour_ = Rgb(255, 255, 255);
  BackgroundMode backgroundMode_ = BackgroundMode::Transparent;
  LogicalPoint current_;
};

// A font's angle as a quarter turn 0 to 3.
int QuarterTurns(int angle);

}  // namespace platform
