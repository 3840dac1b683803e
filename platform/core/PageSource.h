// A document as pages for printing: how many, how large, and each page drawn through the drawing interface.
#pragma once

#include "platform/core/DrawContext.h"

namespace platform {

struct PageSize {
  double widthMm = 210;
  double heightMm = 297;
};

// Printing asks for the count and size first, then draws the pages it
// prints, in order. Each page starts with a mapping of 0.1 mm units, y up,
// whose origin is the bottom left corner of the printable area (the paper
// inside the margins); the context's pixels per inch are the printer's.
class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual int PageCount() const = 0;
  // The paper the pages are laid out for.
  virtual PageSize GetPageSize() const = 0;
  // `page` counts from 0; `printable` is the printable area in the starting
  // mapping, (0, 0) to its width and height.
  virtual void DrawPage(int page, DrawContext& dc, const LogicalRect& printable) = 0;
};

}  // namespace platform
