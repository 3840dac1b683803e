// Painting the parameter list through DrawContext: grid lines, tree lines and boxes, row images, labels,
// value cells with their compact placement and truncation, icon cells and the current-cell frame.
#pragma once

#include <limits>

#include "dataflow/CEdListView.h"
#include "platform/core/DrawContext.h"

namespace platform::gui {
class ImageList;
}

// What the list is painted with; colours in the engine's 0x00BBGGRR form.
struct EdListPaintStyle {
  platform::Font font;  // the normal font; the bold one is the same made bold
  platform::Colour window = platform::Rgb(255, 255, 255);
  platform::Colour windowText = platform::Rgb(0, 0, 0);
  const platform::gui::ImageList* rowImages = nullptr;    // may be null: rows are drawn without images
  const platform::gui::ImageList* stateImages = nullptr;  // the icon cells' images; may be null
  bool showCursor = false;                                // the list or its editor has the focus
  int clientWidth = 0;                                    // how wide a section band is drawn
  // Only the rows wholly inside this band of the list are painted (a printed page).
  int fromY = std::numeric_limits<int>::min();
  int toY = std::numeric_limits<int>::max();
};

// Paints the shown rows in list units (one a pixel, y down); the caller has
// mapped list units onto its device with EdListMapping. Truncation marks and
// compact placements follow what was measured.
void PaintEdList(platform::DrawContext& dc, CEdListView& list, const EdListPaintStyle& style);

// The mapping that shows the list part from (scrollX, scrollY) in a device
// area of width x height pixels at its top left corner.
void SetEdListMapping(platform::DrawContext& dc, int scrollX, int scrollY, int width, int height);

// A list rectangle in the y-up logical units of the mapping above.
platform::LogicalRect ToLogical(const EdListRect& r);
