// A drawing context that writes down every call instead of drawing, for tests of anything that draws.
#pragma once

#include <string>
#include <vector>

#include "platform/core/DrawContext.h"

namespace platform {

// Every call becomes one line of text, in call order, numbers in the C
// locale with up to 6 significant digits ("%g"), colours as rgb(r,g,b), texts
// in double quotes. Mapping and state calls are recorded as well.
//
// Fixed metrics, whatever the font's family or weight:
//   ascent = 0.8 x height, descent = 0.2 x height (their sum the height);
//   every character (UTF-8 code point) advances 0.5 x height, so the
//   average width is 0.5 x height and "abcd" is 2 x height wide;
//   96 pixels per inch across and up unless SetPixelsPerInch says otherwise.
class RecordingDrawContext : public DrawContext {
 public:
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  void SetPixelsPerInch(double x, double y) {
    ppiX_ = x;
    ppiY_ = y;
  }

  void SetMapping(const LogicalRect& logical, const DeviceRect& device) override;
  double PixelsPerInchX() const override { return ppiX_; }
  double PixelsPerInchY() const override { return ppiY_; }
  void SetPen(const Pen& pen) override;
  void SetBrush(const Brush& brush) override;
  void SetFont(const Font& font) override;
  void SetTextColour(Colour colour) override;
  void SetBackgroundColour(Colour colour) override;
  void SetBackgroundMode(BackgroundMode mode) override;

  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void Polyline(const std::vector<LogicalPoint>& points) override;
  void Polygon(const std::vector<LogicalPoint>& points) override;
  void Rectangle(const LogicalRect& r) override;
  void Ellipse(const LogicalRect& r) override;
  void Arc(const LogicalRect& box, double startAngle, double sweepAngle) override;
  void FillRect(const LogicalRect& r, Colour colour) override;
  void StrokePath(const Path& path) override;
  void FillPath(const Path& path) override;
  void StrokeAndFillPath(const Path& path) override;
  void FillRegion(const Region& region, Colour colour) override;
  void FrameRegion(const Region& region, Colour colour) override;
  void DrawText(double x, double y, const std::string& text, unsigned align = TextAlign::Left) override;
  LogicalPoint TextExtent(const std::string& text) const override;
  TextMetrics GetTextMetrics() const override;
  void DrawBitmap(const Bitmap& bitmap, const LogicalRect& r) override;
  void SetClipRect(const LogicalRect& r) override;
  void ClearClip() override;

 private:
  void Record(std::string call) { calls_.push_back(std::move(call)); }

  std::vector<std::string> calls_;
  double ppiX_ = 96, ppiY_ = 96;
};

// How the recording writes a path: its segments separated by "; ", for
// example "M(0, 0); L(1, 0); C(1, 1, 2, 1, 2, 0); A(0, 0, 2, 2, 90, 180); Z".
std::string DescribePath(const Path& path);

}  // namespace platform
