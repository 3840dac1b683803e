// The main window's placement record and the choice between it and the default rectangle.
#include "app/WindowPlacement.h"

namespace {

// Far beyond any desktop of screens side by side; a record out here is damaged.
constexpr int kReach = 1 << 20;

// Appends four bytes, lowest first, whatever the machine's own byte order: 258 becomes 2, 1, 0, 0.
// Shifting the unsigned value keeps negative coordinates well defined.
void PutInt(std::vector<std::uint8_t>& out, int value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// Rebuilds what PutInt wrote, starting from the highest byte. The caller makes sure that four
// bytes exist from at onward.
int GetInt(const std::vector<std::uint8_t>& in, std::size_t at) {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | in[at + static_cast<std::size_t>(i)];
  return static_cast<int>(bits);
}

bool OnAScreen(const std::vector<PlacementRect>& screens, int x, int y) {
  for (const PlacementRect& s : screens)
    if (s.Holds(x, y)) return true;
  return false;
}

}  // namespace

// Five values of four bytes make 20. Their order is the format, and DecodePlacement reads them at
// the same offsets.
std::vector<std::uint8_t> EncodePlacement(const WindowPlacementRecord& record) {
  std::vector<std::uint8_t> out;
  out.reserve(20);
  PutInt(out, record.normal.left);
  PutInt(out, record.normal.top);
  PutInt(out, record.normal.right);
  PutInt(out, record.normal.bottom);
  PutInt(out, record.showState);
  return out;
}

std::optional<WindowPlacementRecord> DecodePlacement(const std::vector<std::uint8_t>& bytes) {
  // The length is checked before GetInt indexes the bytes.
  if (bytes.size() != 20) return std::nullopt;
  WindowPlacementRecord record;
  record.normal = {GetInt(bytes, 0), GetInt(bytes, 4), GetInt(bytes, 8), GetInt(bytes, 12)};
  record.showState = GetInt(bytes, 16);
  const PlacementRect& r = record.normal;
  const auto inReach = [](int v) { return v > -kReach && v < kReach; };
  // These limits also keep later sums such as left + right far from overflow.
  if (!inReach(r.left) || !inReach(r.top) || !inReach(r.right) || !inReach(r.bottom)) return std::nullopt;
  if (r.right <= r.left || r.bottom <= r.top) return std::nullopt;
  if (record.showState < 0 || record.showState > 11) return std::nullopt;
  return record;
}

PlacementRect DefaultPlacement(const PlacementRect& primaryWorkArea) {
  const int cx = primaryWorkArea.Width();
  const int cy = primaryWorkArea.Height();
  // A third of the excess width is left free on each side. A work area of 1920 by 1040 at 0, 0
  // gives left 293 and top 30, so the window runs from 293, 30 to 1627, 1010. An area taller than
  // wide uses its full width.
  int left = (cx - cy) / 3;
  if (left < 0) left = 0;
  const int top = cy < 200 ? 0 : 30;
  return {primaryWorkArea.left + left, primaryWorkArea.top + top, primaryWorkArea.left + cx - left,
          primaryWorkArea.top + cy - top};
}

PlacementChoice ChoosePlacement(int wpm, const std::optional<std::vector<std::uint8_t>>& wp,
                                const std::vector<PlacementRect>& screens,
                                const PlacementRect& primaryWorkArea) {
  if (wpm == 0 && wp) {
    if (const std::optional<WindowPlacementRecord> record = DecodePlacement(*wp)) {
      const int state = record->showState;
      const bool shownNormally =
          state == ShowState::Restore || state == ShowState::Show || state == ShowState::Normal;
      const PlacementRect& r = record->normal;
      // Two of three points must be on some screen: top left, bottom right and centre. On one 1920
      // by 1080 screen, a window from 1000, 100 to 2200, 900 has its corner outside but its centre
      // at 1600, 500 inside, so it is kept.
      const int onScreen = int{OnAScreen(screens, r.left, r.top)} +
                           int{OnAScreen(screens, r.right, r.bottom)} +
                           int{OnAScreen(screens, (r.left + r.right) / 2, (r.top + r.bottom) / 2)};
      if (onScreen >= 2 && shownNormally) return {r, true};
    }
  }
  // Reached for a non-zero wpm, a missing or rejected record, too few points on screen, or another
  // show state.
  return {DefaultPlacement(primaryWorkArea), false};
}
