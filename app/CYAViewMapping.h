// How a worksheet view maps the sheet's logical units (0.1 mm, y up) onto pixels: zoom, the minimum
// pixels per inch, the fit of the whole sheet into a window, snapping to the grid, and the copied picture's
// bounds.
#pragma once

#include <optional>
#include <vector>

#include "schematic/DrawGeometry.h"

// Device pixel x = originX + x * scale, y = originY - y * scale (before scrolling).
struct SheetTransform {
  double scale = 1;  // pixels per logical unit
  double originX = 0;
  double originY = 0;
};

class CYAViewMapping {
 public:
  static constexpr int kMinZoom = 25;
  static constexpr int kMaxZoom = 400;
  static constexpr int kUnitsPerInch = 254;
  static constexpr int kDefaultMinPixelsPerInch = 110;
  static constexpr const char* kZoomRangeMessage = "Zoom must be between 25% and 400%";

  // The zoom a typed percentage gives: its integer part; none outside 25 to 400 (or not a number).
  static std::optional<int> ZoomFromValue(double percent);
  // a * b / c rounded to the nearest integer, halves away from zero, in 64 bits.
  static int MulDiv(int a, int b, int c);

  void SetZoom(int percent);
  int Zoom() const { return zoom_; }
  // The window extent: logical units that span the viewport extent (254 at 100 %).
  int WindowExtent() const { return windowExtent_; }
  void SetMinPixelsPerInch(int ppi) { minPixelsPerInch_ = ppi; }
  int MinPixelsPerInch() const { return minPixelsPerInch_; }

  // The device's pixels per inch, raised to the minimum on screens (never on paper).
  double ViewportExtent(double devicePixelsPerInch, bool printing) const;
  // The transform outside fit mode: the sheet's top left corner at the origin.
  SheetTransform Zoomed(double devicePixelsPerInch, bool printing) const;
  // The whole sheet fitted into a client area and centred across the spare direction.
  static SheetTransform Fitted(int clientWidth, int clientHeight, DrawSize sheet);
  // Logical units left beyond the farthest object's right and bottom edges.
  static constexpr int kObjectMargin = 50;
  // The sheet's size, widened where an object (its bounds, corners in any order, y up from the sheet's
  // top edge at 0) reaches past its right or bottom edge, to the object's edge and the margin.
  static DrawSize ExtentTakingIn(DrawSize sheet, const std::vector<DrawRect>& objects);

  void SetFitMode(bool on) { fitMode_ = on; }
  bool FitMode() const { return fitMode_; }

  // Rounds to the nearest multiple of the spacings: x half up along the whole
  // axis, y symmetrically about 0.
  static DrawPoint Snap(DrawPoint p, int spacingX, int spacingY);
  // The selection's bounds normalised and widened by one unit right and at the bottom (the highest y).
  static DrawRect PictureBounds(const DrawRect& selection);
  // The picture's size in hundredths of a millimetre.
  static DrawSize PictureSizeHundredthsMm(const DrawRect& pictureBounds);

 private:
  int zoom_ = 100;
  int scale_ = 1;
  int windowExtent_ = kUnitsPerInch;
  int minPixelsPerInch_ = kDefaultMinPixelsPerInch;
  bool fitMode_ = false;
};
