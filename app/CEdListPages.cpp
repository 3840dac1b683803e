// Printing the parameter list: pages broken between rows, each drawn through the list's painter.
#include "app/CEdListPages.h"

#include <algorithm>
#include <cmath>

#include "app/CEdListViewWidget.h"
#include "platform/gui/Printing.h"

int CEdListPages::PageHeight() const {
  const platform::PageSize a4;
  const double printable = (a4.heightMm - 2 * platform::gui::kDefaultMarginMm) * 10;
  return std::max(1, static_cast<int>(printable / kScale));
}

int CEdListPages::PageTop(int page, int pageHeight) const {
  // Walks the pages: each ends before the first row that does not fit whole.
  int top = 0;
  for (int p = 0; p < page; ++p) {
    int next = top + pageHeight;
    for (int i = 0; i < list_.GetShownRowCount(); ++i) {
      const EdListRect& r = list_.GetShownRow(i)->rect;
      if (r.top >= top && r.top < next && r.bottom > next && r.top > top) {
        next = r.top;
        break;
      }
    }
    top = next;
  }
  return top;
}

int CEdListPages::PageCount() const {
  const int height = PageHeight();
  int pages = 1;
  while (PageTop(pages, height) < list_.GetLayoutHeight()) ++pages;
  return pages;
}

void CEdListPages::DrawPage(int page, platform::DrawContext& dc, const platform::LogicalRect& printable) {
  const int height = std::max(1, static_cast<int>(printable.Height() / kScale));
  const int top = PageTop(page, height), bottom = PageTop(page + 1, height);
  // The printable area in device pixels, and the list part of this page mapped onto its top.
  const platform::DevicePoint a = dc.ToDevice(printable.left, printable.top);
  const double perUnit = kScale / dc.UnitsPerPixel();
  const int width = list_.GetTotalWidth();
  dc.SetMapping(
      {0, static_cast<double>(-(top + height)), static_cast<double>(width), static_cast<double>(-top)},
      {a.x, a.y, width * perUnit, height * perUnit});
  list_.PaintRows(dc, top, bottom, false);
}
