// The parameter list's painting: each shown row, then its cells, then the current-cell frame.
#include "controls/EdListPainter.h"

#include <algorithm>

#include "controls/IconCell.h"
#include "platform/gui/ImageList.h"

namespace {

using platform::Colour;
using platform::Rgb;

// Draws an enabled list back to front: grid lines first, then each listed row that lies wholly
// inside the style's vertical band, and the current-cell frame last so that nothing covers it.
// Painting also measures: it records on rows and cells whether their text was cut off, and may
// move a cell between its compact and normal placement, which is why the list is not const.
// Rectangles are in list units with y down and are negated on their way to the DrawContext, whose
// y runs up. Every row expects the normal font to be selected when it starts, so code that selects
// the bold font must put the normal one back.
constexpr Colour kGridLine = Rgb(225, 225, 225);
constexpr Colour kTreeLine = 0x808080;
constexpr Colour kBand = Rgb(225, 224, 255);
constexpr Colour kEditableFrame = Rgb(0, 255, 0);

// Coordinates name pixels, and the added half aims at their centres: pixel (3, 10) becomes the
// point (3.5, -10.5). The half is added before the negation, because y is still counted downwards
// here.
void Line(platform::DrawContext& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0 + 0.5, -(y0 + 0.5));
  dc.LineTo(x1 + 0.5, -(y1 + 0.5));
}

// The tree's lines and expander boxes are one list unit wide, so they grow with the window's scale as the
// rows and texts do; a zero-width pen stays one device pixel, faint and blurred at 200 %.
constexpr platform::Pen kTreePen{kTreeLine, 1, platform::PenStyle::Solid};

// A one-pixel outline on the rectangle's outermost pixels.
void Frame(platform::DrawContext& dc, const EdListRect& r, Colour colour, double width = 0) {
  dc.SetPen({colour, width, platform::PenStyle::Solid});
  // Right and bottom are exclusive, so a rectangle from 0 to 10 is outlined at 0.5 and 9.5. The
  // fifth point repeats the first to close the outline.
  dc.Polyline({{r.left + 0.5, -(r.top + 0.5)},
               {r.right - 0.5, -(r.top + 0.5)},
               {r.right - 0.5, -(r.bottom - 0.5)},
               {r.left + 0.5, -(r.bottom - 0.5)},
               {r.left + 0.5, -(r.top + 0.5)}});
}

EdListRect Inset(const EdListRect& r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// One line of text in a rectangle, clipped to it, vertically centred.
void TextIn(platform::DrawContext& dc, const EdListRect& r, const std::string& text, unsigned align) {
  dc.SetClipRect(ToLogical(r));
  const double y = -(r.top + r.bottom) / 2.0;
  const unsigned h = align & EdListAlign::HorizontalMask;
  if (h == EdListAlign::Centre)
    dc.DrawText((r.left + r.right) / 2.0, y, text, platform::TextAlign::Centre | platform::TextAlign::Middle);
  else if (h == EdListAlign::Right)
    dc.DrawText(r.right - 1, y, text, platform::TextAlign::Right | platform::TextAlign::Middle);
  else
    dc.DrawText(r.left, y, text, platform::TextAlign::Left | platform::TextAlign::Middle);
  // Without this, whatever is drawn next would still be clipped to this text's rectangle.
  dc.ClearClip();
}

void PaintTextCell(platform::DrawContext& dc, CEdListView& list, EdListRow& row, ELStringSubItem& cell,
                   const EdListPaintStyle& style) {
  // Measured in the font now selected, which is the normal one because PaintRow restores it before
  // it reaches the cells.
  const double width = dc.TextExtent(cell.Text()).x;
  if (const int compact = cell.GetCompactWidth(); compact > 0) {
    // The text must stay under the compact width by more than 4 units: with a compact width of 60,
    // a text of 55 fits and one of 56 does not. A compact width of 0 or less skips this choice.
    const bool fits = width < compact - 4;
    // The cell is placed again only when the answer differs from its flag, so repainting an
    // unchanged cell does not redo its layout.
    if (fits != ((cell.GetCellFlags() & EdListSubItem::kCompact) != 0)) {
      cell.SetCellFlag(EdListSubItem::kCompact, fits);
      list.PlaceCell(row, cell);
    }
  }
  // Read after the possible PlaceCell call, so this same paint already uses the new placement.
  const EdListRect r = cell.GetRect();
  cell.SetCellFlag(EdListSubItem::kTruncated, width > r.Width());
  dc.FillRect(ToLogical(r), style.window);
  Frame(dc, r, style.window);
  // ELColours::WindowText stands for "no colour of its own" and is replaced by the style's text
  // colour; other colours are used as they are. PaintRow treats row colours the same way.
  dc.SetTextColour(cell.GetTextColor() == ELColours::WindowText ? style.windowText : cell.GetTextColor());
  dc.SetBackgroundColour(style.window);
  TextIn(dc, Inset(r, 1), cell.Text(), cell.GetFormat());
  // The green frame needs both flags: the cell must be editable and its row must ask for such
  // frames.
  if ((cell.GetFlags() & ELStringView::kEditable) && (row.style & EdListRow::kFrameEditable))
    Frame(dc, Inset(r, 1), kEditableFrame);
}

void PaintRow(platform::DrawContext& dc, CEdListView& list, EdListRow& row, const EdListPaintStyle& style) {
  platform::Font bold = style.font;
  bold.bold = true;
  const Colour text = row.textColor == ELColours::WindowText ? style.windowText : row.textColor;
  // A band row is a section heading. It returns early, so it gets no tree lines, box, image or
  // cells.
  if (row.style & EdListRow::kBand) {
    const EdListRect band{row.rect.left, row.rect.top, std::max(row.rect.right, style.clientWidth),
                          row.rect.bottom};
    dc.FillRect(ToLogical(band), kBand);
    // A raised edge: light above and left, dark below and right.
    dc.SetPen({Rgb(255, 255, 255), 0, platform::PenStyle::Solid});
    // The upper edge lies on pixel row top - 1, just above the filled area, while the lower edge
    // lies on the band's own last row.
    Line(dc, band.left, band.bottom - 1, band.left, band.top - 1);
    Line(dc, band.left, band.top - 1, band.right - 1, band.top - 1);
    dc.SetPen({kTreeLine, 0, platform::PenStyle::Solid});
    Line(dc, band.right - 1, band.top - 1, band.right - 1, band.bottom - 1);
    Line(dc, band.left, band.bottom - 1, band.right - 1, band.bottom - 1);
    dc.SetFont(bold);
    dc.SetTextColour(text);
    TextIn(dc, band, row.GetText(), EdListAlign::Centre);
    dc.SetFont(style.font);
    return;
  }
  dc.SetPen(kTreePen);
  // The branch starts below the centre of the parent's box, where the parent draws its vertical
  // line, so the two meet.
  if ((row.style & EdListRow::kTreeLines) && row.parent)
    Line(dc, row.parent->boxCentreX, row.centreY, row.lineX, row.centreY);
  if (row.hasBox) {
    const EdListRect& b = row.boxRect;
    dc.FillRect(ToLogical(b), row.backColor);
    // Frame selects its own pen, so it is given the tree pen's colour and width; the lines that
    // follow then look the same as those drawn before it.
    Frame(dc, b, kTreeLine, kTreePen.width);
    // This bar alone is the minus of an expanded row; the vertical bar below turns it into the
    // plus of a collapsed one. In a box from 0 to 9 the bar runs from pixel 2 to pixel 6, leaving
    // the frame and one blank pixel at each end.
    Line(dc, b.left + 2, row.centreY, b.right - 3, row.centreY);
    if (!row.IsExpanded()) Line(dc, row.boxCentreX, b.top + 2, row.boxCentreX, b.bottom - 3);
    if (row.style & EdListRow::kTreeLines)
      Line(dc, row.boxCentreX, b.bottom, row.boxCentreX, row.lastChildCentreY);
  }
  if (row.icon >= 0 && style.rowImages) {
    const platform::Bitmap& image = style.rowImages->BitmapAt(row.icon);
    if (!image.Empty())
      dc.DrawBitmap(image, ToLogical({row.iconX, row.iconY, row.iconX + CEdListView::kRowImageSize,
                                      row.iconY + CEdListView::kRowImageSize}));
  }
  const bool isBold =
      (row.style & EdListRow::kBold) || (!row.parent && (row.style & EdListRow::kBoldTopLevel));
  // Fonts are set only around bold labels: a font change costs a new sized font in the backend.
  if (isBold) dc.SetFont(bold);
  // Measured after the bold font is selected, since bold text is usually wider and could be cut
  // off where normal text fits.
  row.labelTruncated = dc.TextExtent(row.GetText()).x > row.labelRect.Width();
  dc.FillRect(ToLogical(row.labelRect), row.backColor);
  dc.SetTextColour(text);
  TextIn(dc, row.labelRect, row.GetText(), EdListAlign::Left);
  if (isBold) dc.SetFont(style.font);
  for (const auto& cell : row.Cells()) {
    // Cells of columns that are not shown are skipped before any measuring, so their flags keep
    // their last values.
    if (cell->GetColumn() >= list.GetShownColumns()) continue;
    if (auto* textCell = dynamic_cast<ELStringSubItem*>(cell.get())) {
      PaintTextCell(dc, list, row, *textCell, style);
    } else if (auto* icon = dynamic_cast<ELIconSubItem*>(cell.get()); icon && style.stateImages) {
      // The background is filled here because PaintIconCell draws just the image, and nothing at
      // all for a hidden icon.
      dc.FillRect(ToLogical(icon->GetRect()), style.window);
      PaintIconCell(dc, *icon, *style.stateImages, ToLogical(icon->GetRect()));
    }
  }
}

}  // namespace

// Negating y swaps the roles of top and bottom: a rectangle with top 10 and bottom 30 becomes one
// with bottom -30 and top -10.
platform::LogicalRect ToLogical(const EdListRect& r) {
  return {static_cast<double>(r.left), static_cast<double>(-r.bottom), static_cast<double>(r.right),
          static_cast<double>(-r.top)};
}

// One list unit maps to one device pixel. With scrollY 100 and height 300, the logical range from
// -400 to -100 fills the area, with -100 at its top.
void SetEdListMapping(platform::DrawContext& dc, int scrollX, int scrollY, int width, int height) {
  dc.SetMapping({static_cast<double>(scrollX), static_cast<double>(-(scrollY + height)),
                 static_cast<double>(scrollX + width), static_cast<double>(-scrollY)},
                {0, 0, static_cast<double>(width), static_cast<double>(height)});
}

void PaintEdList(platform::DrawContext& dc, CEdListView& list, const EdListPaintStyle& style) {
  if (!list.IsEnabled()) return;
  dc.SetFont(style.font);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.SetPen({kGridLine, 0, platform::PenStyle::Solid});
  // A row that crosses either limit is left out whole rather than cut. The style's default limits
  // are the extremes of int and let every row through.
  const auto inBand = [&style](const EdListRow& row) {
    return row.rect.top >= style.fromY && row.rect.bottom <= style.toY;
  };
  if (list.GetListStyle() & EdListRow::kGridRows)
    for (int i = 0; i < list.GetShownRowCount(); ++i) {
      const EdListRow& row = *list.GetShownRow(i);
      if (inBand(row)) Line(dc, 0, row.rect.bottom, list.GetLayoutWidth(), row.rect.bottom);
    }
  if (list.GetListStyle() & EdListRow::kGridColumns) {
    // Column lines are held to both the list's height and the band, so they do not run past the
    // last row or off a printed page.
    const int top = std::max(0, style.fromY), bottom = std::min(list.GetLayoutHeight(), style.toY);
    for (int c = 0; c < list.GetShownColumns(); ++c)
      Line(dc, list.GetColumnEdge(c), top, list.GetColumnEdge(c), bottom);
  }
  for (int i = 0; i < list.GetShownRowCount(); ++i)
    if (EdListRow* row = list.GetShownRow(i); row->IsListed() && inBand(*row))
      PaintRow(dc, list, *row, style);
  if (style.showCursor && list.HasCurrent()) Frame(dc, list.GetCursorRect(), kTreeLine);
}
