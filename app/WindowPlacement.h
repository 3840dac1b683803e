// Where the main window opens: the stored placement when it still lies on the screens, else a default
// rectangle on the primary screen; and the record the profile keeps of it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Screen pixels; right and bottom lie just outside, as a screen's own edges do.
struct PlacementRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // A point on the right or bottom edge is outside.
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const PlacementRect&, const PlacementRect&) = default;
};

// Show states as the profile's record names them.
namespace ShowState {
constexpr int Normal = 1;
constexpr int Minimized = 2;
constexpr int Maximized = 3;
constexpr int Show = 5;
constexpr int Restore = 9;
}  // namespace ShowState

// The window's normal (restored) rectangle and how it was shown.
struct WindowPlacementRecord {
  PlacementRect normal;
  int showState = ShowState::Normal;
  friend bool operator==(const WindowPlacementRecord&, const WindowPlacementRecord&) = default;
};

// "WP": five 32-bit little-endian integers, left, top, right, bottom and the show state (20 bytes).
std::vector<std::uint8_t> EncodePlacement(const WindowPlacementRecord& record);
// Nothing for a value of another size, an empty or inverted rectangle, a rectangle beyond any screen's
// reach, or a show state outside 0..11.
std::optional<WindowPlacementRecord> DecodePlacement(const std::vector<std::uint8_t>& bytes);

// The rectangle of a first start: with cx and cy the size of the primary
// screen's work area, left = (cx - cy) / 3 or 0 when negative, top = 30 or 0
// when cy is below 200, right = cx - left, bottom = cy - top, offset by the
// work area's origin.
PlacementRect DefaultPlacement(const PlacementRect& primaryWorkArea);

struct PlacementChoice {
  PlacementRect normal;
  // True when the stored placement was taken.
  bool stored = false;
};

// The stored placement is read only when "WPM" is 0, and taken when at least
// two of its top-left corner, bottom-right corner and centre lie on a screen
// and it was shown normally (show state 1, 5 or 9); else the default.
PlacementChoice ChoosePlacement(int wpm, const std::optional<std::vector<std::uint8_t>>& wp,
                                const std::vector<PlacementRect>& screens,
                                const PlacementRect& primaryWorkArea);
