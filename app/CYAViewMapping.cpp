// The worksheet view's arithmetic, kept apart from the window so that it is tested without one.
#include "app/CYAViewMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The value is truncated before the range check, so a fraction above kMaxZoom still passes. NaN
// must go first: it would slip through both comparisons.
std::optional<int> CYAViewMapping::ZoomFromValue(double percent) {
  if (!std::isfinite(percent)) return std::nullopt;
  const double whole = std::trunc(percent);
  if (whole < kMinZoom || whole > kMaxZoom) return std::nullopt;
  return static_cast<int>(whole);
}

// Rounds halves away from zero by working on magnitudes: 5 * 1 / 2 gives 3, and -5 * 1 / 2 gives
// -3. The product is 64-bit so it can't overflow; c must not be zero.
int CYAViewMapping::MulDiv(int a, int b, int c) {
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = std::abs(static_cast<std::int64_t>(c)) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (std::abs(product) + half) / std::abs(static_cast<std::int64_t>(c));
  return static_cast<int>(negative ? -magnitude : magnitude);
}

void CYAViewMapping::SetZoom(int percent) {
  zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
  // The extent shrinks as the zoom grows: 200% halves it, which doubles the scale in Zoomed.
  windowExtent_ = MulDiv(scale_ * kUnitsPerInch, 100, zoom_);
}

double CYAViewMapping::ViewportExtent(double devicePixelsPerInch, bool printing) const {
  // The minimum applies on screen only; print keeps the device's true resolution.
  return printing ? devicePixelsPerInch : std::max(devicePixelsPerInch, double(minPixelsPerInch_));
}

SheetTransform CYAViewMapping::Zoomed(double devicePixelsPerInch, bool printing) const {
  return {ViewportExtent(devicePixelsPerInch, printing) / windowExtent_, 0, 0};
}

SheetTransform CYAViewMapping::Fitted(int clientWidth, int clientHeight, DrawSize sheet) {
  if (clientWidth <= 0 || clientHeight <= 0 || sheet.cx <= 0 || sheet.cy <= 0) return {};
  const double rx = double(sheet.cx) / clientWidth, ry = double(sheet.cy) / clientHeight;
  // The tighter axis sets the scale and the other is centred, in pixels: a 1000 x 800 sheet in a
  // 500 x 800 client gives scale 0.5 and a y offset of 200.
  if (rx > ry) return {1 / rx, 0, (clientHeight * rx - sheet.cy) / 2 / rx};
  return {1 / ry, (clientWidth * ry - sheet.cx) / 2 / ry, 0};
}

DrawSize CYAViewMapping::ExtentTakingIn(DrawSize sheet, const std::vector<DrawRect>& objects) {
  DrawSize extent = sheet;
  for (const DrawRect& o : objects) {
    const DrawRect r = o.Normalised();
    // An object that ends on or inside an edge leaves it where the sheet puts it.
    if (r.right > sheet.cx) extent.cx = std::max(extent.cx, r.right + kObjectMargin);
    // Sheet y runs negative downwards, so the normalised top is the object's lowest edge.
    if (-r.top > sheet.cy) extent.cy = std::max(extent.cy, -r.top + kObjectMargin);
  }
  return extent;
}

DrawPoint CYAViewMapping::Snap(DrawPoint p, int spacingX, int spacingY) {
  DrawPoint out = p;
  if (spacingX > 0) out.x = static_cast<int>(std::floor((p.x + spacingX / 2.0) / spacingX) * spacingX);
  if (spacingY > 0) {
    // y snaps by magnitude, mirroring about zero, unlike x: with spacing 50, y -25 goes to -50 but
    // x -25 goes to 0.
    const double m = std::floor((std::abs(p.y) + spacingY / 2.0) / spacingY) * spacingY;
    out.y = static_cast<int>(p.y < 0 ? -m : m);
  }
  return out;
}

DrawRect CYAViewMapping::PictureBounds(const DrawRect& selection) {
  DrawRect r = selection.Normalised();
  ++r.right;
  // With y pointing up, the larger y is the upper edge, so this widens the picture at the top.
  ++r.bottom;
  return r;
}

DrawSize CYAViewMapping::PictureSizeHundredthsMm(const DrawRect& pictureBounds) {
  return {pictureBounds.Width() * 10, pictureBounds.Height() * 10};
}
