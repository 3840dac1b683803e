// Layout of a plot in its frame and its drawing: grid, axes, traces, notes, title and legend.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/DrawContext.h"
#include "presentation/ClippedDC.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "schematic/DrawDelegates.h"

namespace {

// Lays out a plot inside a rectangle and then paints it from the positions that layout stored.
// Layout measures the label font, splits the rectangle into margins and plot area, and hands the
// pixel ranges to the axes and the marker; Draw and its helpers only read those results, so Layout
// has to run first and again after a change of size, notes, title or legend. The y coordinate
// grows upward throughout, so text runs down the plot as y decreases. Grid and axes walk the same
// major tics, and the axis labels are thinned before they are drawn.
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return (b << 16) | (g << 8) | r; }
constexpr const char* kPlotFontFamily = "Liberation Sans";

platform::Font TitleFont() { return {kPlotFontFamily, 40, true}; }
platform::Font LabelFont() { return {kPlotFontFamily, 33, false}; }
platform::Font CaptionFont() { return {kPlotFontFamily, 33, true}; }
platform::Font VerticalCaptionFont() {
  platform::Font f{kPlotFontFamily, 33, true};
  f.angle = 270;
  return f;
}

void BlackPen(platform::DrawContext& dc) { dc.SetPen(platform::Pen{0, 0, platform::PenStyle::Solid}); }

void Line(platform::DrawContext& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// One major tic with its label, and the label's extent along the axis.
struct TicLabel {
  int pixel;
  double value;
  std::string text;
  double low = 0, high = 0;
};

// The list has at least one entry, because the axis minimum is pushed before NextMajorTic is asked
// for more. The extents stay 0 here: the caller fills them in, by text width for the x axis and by
// text height for a side axis.
std::vector<TicLabel> MajorTicLabels(const RectPlotAxis& axis) {
  std::vector<TicLabel> tics;
  double v = axis.GetMin();
  do tics.push_back({axis.ValueToPixel(v), v, axis.FormatTicValue(v)});
  while (axis.NextMajorTic(v));
  return tics;
}

// Labels too close to stand side by side are thinned, never overprinted: every stride-th tic keeps its
// label, counted from the tic at zero when the axis has one (so zero stays labelled), else from the first;
// the stride is the smallest at which each kept label clears the next kept one by `gap`.
struct LabelThinning {
  std::size_t stride = 1, anchor = 0;
  // Adding stride before subtracting keeps the unsigned sum from going below zero. With stride 3
  // and anchor 4 the remainder is 1, so tics 1, 4 and 7 keep their labels and tic 0 does not.
  bool Keeps(std::size_t i) const { return (i + stride - anchor % stride) % stride == 0; }
};

// Expects low and high to be filled in already. For labels 40 wide at pixels 0, 30, 60 and 90 with
// a gap of 8, stride 1 fails because the second label starts at 10 and the first ends at 20;
// stride 2 passes because 40 is at least 28, so tics 0 and 2 are kept.
LabelThinning ThinLabels(const std::vector<TicLabel>& tics, double gap) {
  LabelThinning thin;
  for (std::size_t i = 0; i < tics.size(); ++i)
    if (tics[i].value == 0) thin.anchor = i;
  // If no smaller stride is clear, the loop ends with the stride equal to the number of tics,
  // which leaves just the anchor's label.
  for (thin.stride = 1; thin.stride < tics.size(); ++thin.stride) {
    bool clear = true;
    for (std::size_t i = thin.anchor % thin.stride; clear && i + thin.stride < tics.size();
         i += thin.stride) {
      const TicLabel& a = tics[i];
      const TicLabel& b = tics[i + thin.stride];
      // Both orders are tested because pixels may rise or fall along the list, depending on the
      // axis direction.
      clear = b.low >= a.high + gap || a.low >= b.high + gap;
    }
    if (clear) break;
  }
  return thin;
}

}  // namespace

// The corners may come in any order. After sorting, T is the lower edge and B the upper one, so
// margins at the foot are added to T and those at the head are taken from B.
void PlotDocument::Layout(platform::DrawContext& dc, int left, int top, int right, int bottom) {
  const int L = std::min(left, right), R = std::max(left, right);
  const int T = std::min(top, bottom), B = std::max(top, bottom);
  objectRect = {L, T, R, B};
  dc.SetFont(LabelFont());
  const platform::TextMetrics m = dc.GetTextMetrics();
  const int cw = static_cast<int>(m.averageWidth);
  const int th = static_cast<int>(m.height);
  const int ta = static_cast<int>(m.ascent);
  const int lh = th;

  // These tests have to match the ones in DrawNotes: the first trace's note counts whenever it has
  // text, the others only when their trace is shown. A note counted in one place and not in the
  // other would leave a gap or drop a line.
  int lines = 0;
  const YAPlotTrace* first = traces.head;
  if (first && !first->note.empty()) ++lines;
  for (const YAPlotTrace* t = first ? traces.Next(first) : nullptr; t; t = traces.Next(t))
    if (ShowsComponent(t) && !t->note.empty()) ++lines;
  const YAPlotTrace* mask = FindTrace(TraceId::kMask);
  if (hasMask && maskShown && mask && !mask->note.empty()) ++lines;
  noteLineCount = lines;

  noteSpacing = lineHeight = lh;
  charWidth = cw;
  int bottomMargin = 3 * lh;
  if (lines > 0) {
    notesX = L + 15 * cw;
    // This is the top of the first note; the rest follow downward. With a line height of 40 and
    // three notes it is T + 140, the tops are at 140, 100 and 60, and half a line stays free under
    // the last. The bottom margin is then 200, or 240 with the marker.
    notesY = T + lines * lh + lh / 2;
    bottomMargin += (lines - 1) * lh;
    // The marker readout stands at the height of the first note: it gets a line of its own above them.
    if (markerEnabled) bottomMargin += lh;
  }
  int plotRight = y2Shown ? R - 12 * cw : R - 2 * cw;
  int plotTop = titleShown ? B - 2 * lh : B - lh;
  // The title is placed before a row legend lowers plotTop, so the legend gets its line between
  // the title and the plot.
  titleX = (L + R) / 2;
  titleY = plotTop + lh / 2;
  const int plotLeft = L + 12 * cw;
  if (LegendShown()) {
    if (LegendStyle() == static_cast<int>(PlotLegend::kRow)) {
      plotTop -= lh;
      legendX = plotLeft;
      legendTextY = plotTop + lh / 4;
      legendLineY = legendTextY + lh / 2;
    } else if (LegendStyle() == static_cast<int>(PlotLegend::kColumn)) {
      // The column takes 16 character widths, and only from a plot wider than 30, so more than 14
      // remain for the traces. Its entries need about 14: a sample line and gap of 3, then up to
      // 11 characters. In a narrower plot the shown flag is cleared and the plot keeps its width.
      if (plotRight - plotLeft > 30 * cw) {
        legendRight = plotRight;
        plotRight -= 16 * cw;
        legendX = plotRight + cw;
        legendTextY = plotTop;
      } else {
        legend &= ~PlotLegend::kShown;
      }
    }
  }
  // Tics on the x axis are vertical and scale with the text height; those on the side axes are
  // horizontal and scale with the character width.
  tickLengthX = labelGapX = th / 4;
  tickLengthY = cw;
  labelGapY = cw / 2;
  // Side labels are drawn on their baseline, so lowering it by half the ascent centres the digits
  // on the tic.
  labelDrop = ta / 2;
  const int plotBottom = T + bottomMargin;
  yAxis.labelX = L + cw;
  yAxis.labelY = (plotBottom + plotTop) / 2;
  y2Axis.labelX = R - 5 * cw;
  y2Axis.labelY = yAxis.labelY;
  xAxis.labelX = plotRight;
  xAxis.labelY = plotBottom - 2 * (th / 4) - lh;
  // The ranges are set only now because the legend may have changed plotRight or plotTop. They
  // must also precede SetLabelPosition below, which places the cursor through the axes.
  xAxis.SetPixelRange(plotLeft, plotRight);
  yAxis.SetPixelRange(plotBottom, plotTop);
  y2Axis.SetPixelRange(plotBottom, plotTop);
  plotArea = {plotLeft, plotBottom, plotRight, plotTop};
  marker.font = LabelFont();
  marker.SetLabelPosition(plotLeft, plotBottom - th / 4 - lh - th / 4);
  needsLayout = 0;
}

// Lays out at once with the view's own drawing context, needed for the text metrics. Without a
// context, delegate or view it returns and leaves the layout as it was.
void PlotDocument::LayoutNow() {
  if (!context || !context->docDelegate) return;
  ViewDelegate* view = context->docDelegate->GetViewDelegate();
  if (!view) return;
  const DrawRect r = context->bounds;
  view->WithClientContext(
      [this, &r](platform::DrawContext& dc) { Layout(dc, r.left, r.top, r.right, r.bottom); });
}

void PlotDocument::DrawGrid(platform::DrawContext& dc) {
  dc.SetPen(platform::Pen{blackAndWhite ? 0u : gridColour, 0,
                          solidGrid ? platform::PenStyle::Solid : platform::PenStyle::Dot});
  double v = xAxis.GetMin();
  // The loop tests at its end so that the axis minimum gets a line even when no further major tic
  // exists.
  do {
    const int px = xAxis.ValueToPixel(v);
    Line(dc, px, yAxis.start, px, yAxis.stop);
  } while (xAxis.NextMajorTic(v));
  // The axis keeps the state of the minor walk, so it has to be reset before each pass.
  xAxis.ResetMinorTics();
  while (xAxis.NextMinorTic(v)) {
    const int px = xAxis.ValueToPixel(v);
    Line(dc, px, yAxis.start, px, yAxis.stop);
  }
  // With a clock trace the horizontal lines stand at the waveforms' levels instead of at y tics,
  // so the function returns before the y axis is walked. Waveforms that give no label get no line.
  if (clockTrace) {
    std::string name;
    double y;
    for (int i = 0; i < clockTrace->GetWaveformCount(); ++i)
      if (clockTrace->GetWaveformLabel(i, name, y)) {
        const int py = yAxis.ValueToPixel(y);
        Line(dc, xAxis.start, py, xAxis.stop, py);
      }
    Line(dc, xAxis.start, plotArea.top, xAxis.stop, plotArea.top);
    return;
  }
  v = yAxis.GetMin();
  do {
    const int py = yAxis.ValueToPixel(v);
    Line(dc, xAxis.start, py, xAxis.stop, py);
  } while (yAxis.NextMajorTic(v));
  yAxis.ResetMinorTics();
  while (yAxis.NextMinorTic(v)) {
    const int py = yAxis.ValueToPixel(v);
    Line(dc, xAxis.start, py, xAxis.stop, py);
  }
}

void PlotDocument::DrawAxes(platform::DrawContext& dc) {
  using platform::TextAlign::Baseline;
  using platform::TextAlign::Centre;
  using platform::TextAlign::Left;
  using platform::TextAlign::Right;
  using platform::TextAlign::Top;
  BlackPen(dc);
  dc.SetTextColour(0);
  dc.SetFont(LabelFont());
  Line(dc, plotArea.left, plotArea.bottom, plotArea.right, plotArea.bottom);
  std::vector<TicLabel> xTics = MajorTicLabels(xAxis);
  for (TicLabel& t : xTics) {
    // The width depends on the font selected in the context, so the label font must still be
    // current here.
    const double w = dc.TextExtent(t.text).x;
    t.low = t.pixel - w / 2;
    t.high = t.pixel + w / 2;
  }
  const LabelThinning xThin = ThinLabels(xTics, charWidth / 2.0);
  for (std::size_t i = 0; i < xTics.size(); ++i) {
    const int px = xTics[i].pixel;
    // Each major tic gets its mark; thinning removes only the text.
    Line(dc, px, plotArea.bottom, px, plotArea.bottom - tickLengthX);
    if (xThin.Keeps(i))
      dc.DrawText(px, plotArea.bottom - tickLengthX - labelGapX, xTics[i].text, Centre | Top);
  }
  if (xAxis.showLabel) {
    dc.SetFont(CaptionFont());
    dc.DrawText(xAxis.labelX, xAxis.labelY, xAxis.label, Right | Top);
  }

  // Draws either vertical axis. A direction of -1 puts tics and right-aligned text to the left of
  // the edge, 1 puts them to the right with left-aligned text. Pen and font are set again on entry
  // because a caption drawn earlier leaves its own font selected.
  auto sideAxis = [&](RectPlotAxis& axis, int edge, int direction, bool caption) {
    BlackPen(dc);
    dc.SetFont(LabelFont());
    Line(dc, edge, plotArea.bottom, edge, plotArea.top);
    const unsigned align = (direction < 0 ? Right : Left) | Baseline;
    const int textX = edge + direction * (tickLengthY + labelGapY);
    // On the y axis a clock trace replaces the numbers with waveform names at their levels. These
    // are not thinned, and the return skips the caption.
    if (clockTrace && &axis == &yAxis) {
      std::string name;
      double y;
      for (int i = 0; i < clockTrace->GetWaveformCount(); ++i)
        if (clockTrace->GetWaveformLabel(i, name, y)) {
          const int py = axis.ValueToPixel(y);
          Line(dc, edge, py, edge + direction * tickLengthY, py);
          dc.DrawText(textX, py - labelDrop, name, align);
        }
      return;
    }
    const platform::TextMetrics m = dc.GetTextMetrics();
    std::vector<TicLabel> tics = MajorTicLabels(axis);
    for (TicLabel& t : tics) {
      // The extent is that of the text around its lowered baseline, not around the tic. With
      // ascent 30, descent 8 and a drop of 15, a label at pixel 100 covers 77 to 115, so
      // neighbours need 38 units between them.
      t.low = t.pixel - labelDrop - m.descent;
      t.high = t.pixel - labelDrop + m.ascent;
    }
    const LabelThinning thin = ThinLabels(tics, 0);
    for (std::size_t i = 0; i < tics.size(); ++i) {
      const int py = tics[i].pixel;
      Line(dc, edge, py, edge + direction * tickLengthY, py);
      if (thin.Keeps(i)) dc.DrawText(textX, py - labelDrop, tics[i].text, align);
    }
    if (caption && axis.showLabel) {
      dc.SetFont(VerticalCaptionFont());
      dc.DrawText(axis.labelX, axis.labelY, axis.label, Centre | Baseline);
    }
  };
  sideAxis(yAxis, plotArea.left, -1, true);
  if (y2Shown) sideAxis(y2Axis, plotArea.right, 1, true);
}

void PlotDocument::DrawTraces(platform::DrawContext& dc) {
  // Curves are drawn through the clipping context, so points beyond the axis ranges do not run
  // into the labels and notes around the plot area.
  ClippedDC clipped(dc);
  clipped.SetClipRect(plotArea.left, plotArea.bottom, plotArea.right, plotArea.top);
  if (fileTrace && fileTraceShown) fileTrace->Draw(clipped, xAxis, yAxis, y2Axis);
  if (maskShown)
    if (const YAPlotTrace* mask = FindTrace(TraceId::kMask)) mask->Draw(clipped, xAxis, yAxis, y2Axis);
  // In a plot with components, saved traces after the first saved one appear only while components
  // are shown.
  if (savedTracesShown) {
    for (const YAPlotTrace* t = traces.head; t; t = traces.Next(t))
      if (t->id >= TraceId::kFirstSaved && t->id <= TraceId::kLastSaved && t->hasData &&
          (!hasComponents || t->id == TraceId::kFirstSaved || componentsShown))
        t->Draw(clipped, xAxis, yAxis, y2Axis);
  }
  const YAPlotTrace* first = traces.head;
  for (const YAPlotTrace* t = first ? traces.Next(first) : nullptr; t; t = traces.Next(t))
    if (ShowsComponent(t)) t->Draw(clipped, xAxis, yAxis, y2Axis);
  // The first trace is left out of the walk above and drawn last, so that it lies over the others.
  if (first && first->hasData) first->Draw(clipped, xAxis, yAxis, y2Axis);
}

void PlotDocument::DrawNotes(platform::DrawContext& dc) {
  // The count comes from the last Layout and caps the lines drawn below, so notes added since then
  // cannot run past the space reserved for them.
  if (noteLineCount <= 0) return;
  dc.SetFont(LabelFont());
  // Red goes in the low byte and blue in the third, so these values pack to 0xB22104.
  dc.SetTextColour(Rgb(4, 33, 178));
  int drawn = 0;
  int y = notesY;
  auto note = [&](const std::string& text) {
    dc.DrawText(notesX, y, text, platform::TextAlign::Left | platform::TextAlign::Top);
    y -= noteSpacing;
    ++drawn;
  };
  const YAPlotTrace* first = traces.head;
  if (first && !first->note.empty()) note(first->note);
  for (const YAPlotTrace* t = first ? traces.Next(first) : nullptr; t && drawn < noteLineCount;
       t = traces.Next(t))
    if (ShowsComponent(t) && !t->note.empty()) note(t->note);
  const YAPlotTrace* mask = FindTrace(TraceId::kMask);
  if (drawn < noteLineCount && hasMask && maskShown && mask && !mask->note.empty()) note(mask->note);
  dc.SetTextColour(0);
}

void PlotDocument::DrawLegend(platform::DrawContext& dc) {
  if (!LegendShown()) return;
  dc.SetFont(LabelFont());
  dc.SetTextColour(0);
  const int cw = charWidth, lh = lineHeight;
  if (LegendStyle() == static_cast<int>(PlotLegend::kRow)) {
    int x = legendX;
    for (const YAPlotTrace* t = traces.head; t; t = traces.Next(t)) {
      // Row entries need no data, whereas the column below skips traces without any. The row shows
      // the name, the column the label.
      if (t->id >= TraceId::kFirstSaved) continue;
      dc.SetPen(platform::Pen{t->colour, 0, platform::PenStyle::Solid});
      Line(dc, x, legendLineY, x + 3 * cw, legendLineY);
      x += 4 * cw;
      dc.DrawText(x, legendTextY, t->name, platform::TextAlign::Left | platform::TextAlign::Bottom);
      // The next entry starts after the measured name plus three character widths. With a width of
      // 10, an entry at 100 has its sample up to 130 and its name at 140; a name 50 wide puts the
      // next entry at 220.
      x += static_cast<int>(dc.TextExtent(t->name).x) + 3 * cw;
    }
  } else if (LegendStyle() == static_cast<int>(PlotLegend::kColumn)) {
    // Text hangs from y, so the first entry starts one line below the top of the plot, and each
    // sample line is drawn half a line lower, at mid-text.
    int y = legendTextY - lh;
    for (const YAPlotTrace* t = traces.head; t; t = traces.Next(t)) {
      if (t->id >= TraceId::kFirstSaved || !t->hasData) continue;
      dc.SetPen(platform::Pen{t->colour, 0, platform::PenStyle::Solid});
      Line(dc, legendX, y - lh / 2, legendX + 2 * cw, y - lh / 2);
      dc.DrawText(legendX + 3 * cw, y, t->label.substr(0, 11),
                  platform::TextAlign::Left | platform::TextAlign::Top);
      y -= lh;
    }
  }
}

// Later steps paint over earlier ones: the grid lies under the axes and traces, and the marker
// comes last to stay visible. No layout is done here.
void PlotDocument::Draw(platform::DrawContext& dc) {
  if (!plotEnabled) return;
  if (gridShown) DrawGrid(dc);
  DrawAxes(dc);
  DrawTraces(dc);
  DrawNotes(dc);
  if (titleShown) {
    dc.SetFont(TitleFont());
    dc.SetTextColour(0);
    dc.DrawText(titleX, titleY, title, platform::TextAlign::Centre | platform::TextAlign::Bottom);
  }
  DrawLegend(dc);
  if (markerEnabled) marker.Draw(dc);
}
