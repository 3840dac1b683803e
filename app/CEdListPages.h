// The parameter list as printed pages: the laid-out rows top to bottom, as many A4 pages as they need.
#pragma once

#include "platform/core/PageSource.h"

class CEdListViewWidget;

// One list unit prints as ten dots of a 600 dpi printer (0.42 mm) whatever
// the device, so the list keeps its proportions on paper; a row cut by a
// page's end is printed again whole at the top of the next page.
class CEdListPages : public platform::PageSource {
 public:
  // Page units (0.1 mm) per list unit.
  static constexpr double kScale = 10.0 / 600.0 * 254.0;

  explicit CEdListPages(CEdListViewWidget& list) : list_(list) {}

  int PageCount() const override;
  platform::PageSize GetPageSize() const override { return {}; }
  void DrawPage(int page, platform::DrawContext& dc, const platform::LogicalRect& printable) override;

  // The list's y where a page starts, for printable areas of this height in list units.
  int PageTop(int page, int pageHeight) const;

 private:
  // List units that fit the height of the A4 page inside the default margins.
  int PageHeight() const;

  CEdListViewWidget& list_;
};
