// A trace drawn through the axes: polyline, points, stems, bars, mask lines, steps, clock waveforms,
// overlays.
#include <algorithm>

#include "dataflow/ClockWaveformState.h"
#include "dataflow/YARange.h"
#include "platform/core/DrawContext.h"
#include "presentation/ClippedDC.h"
#include "presentation/RectPlotAxis.h"
#include "presentation/YAPlotMarker.h"
#include "presentation/YAPlotTrace.h"

namespace {

// Paints one trace by converting its data to pixels through the axes and issuing moves, lines and
// shapes to the drawing contexts. The line, point, stem, bar, mask, step and overlay passes run
// one after another, each under its own test, so styles can be combined and a later one paints
// over an earlier one. They share one pen and one limit on the values that may be read. Curve
// styles take x from the trace's range, whereas the mask and overlay passes read their coordinates
// straight from the value array.
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return (b << 16) | (g << 8) | r; }

// A clock much faster than the axis would otherwise walk edge by edge for a
// very long time; past this many edges the rest is drawn as one line.
constexpr int kMaxEdgesPerWaveform = 100000;

// Line widths 1 and 2 are thick pens; the rest one device pixel.
double PenWidth(int lineWidth) { return lineWidth == 1 ? 4 : lineWidth == 2 ? 8 : 0; }

void SolidPen(platform::DrawContext& dc, std::uint32_t colour, double width) {
  dc.SetPen(platform::Pen{colour, width, platform::PenStyle::Solid});
}

}  // namespace

// Stems and bars rise from the start of the axis the trace is scaled by, the second y axis when
// onY2 is set.
void YAPlotTrace::Draw(ClippedDC& cdc, const RectPlotAxis& x, const RectPlotAxis& yMain,
                       const RectPlotAxis& y2) const {
  if (!axesReady || !shown) return;
  const RectPlotAxis& y = onY2 ? y2 : yMain;
  platform::DrawContext& dc = cdc.Context();
  const double width = PenWidth(lineWidth);
  SolidPen(dc, colour, width);
  auto px = [&x](double v) { return x.ValueToPixel(v); };
  auto py = [&y](double v) { return y.ValueToPixel(v); };
  const YARange* range = xRange.get();
  // Every index into values is held below n, because pointCount and the stored length may differ.
  const int n = std::min(pointCount, values.n);

  if (drawLine && range && n > 0) {
    YARangeIterator it;
    // The first point only places the pen, so the loop starts with the second and a single point
    // leaves no line.
    if (range->First(it) && it.index < n) {
      cdc.MoveTo(px(it.x), py(values.data[it.index]));
      const bool withHighlight = hasHighlight && highlight;
      for (range->Next(it); it.more && it.index < n; range->Next(it)) {
        // The pen changes before the segment that ends at the point is drawn. With first = 3 and
        // last = 6, the segments ending at points 3, 4 and 5 get the highlight colour, and the one
        // ending at 6 is back in the trace's own pen.
        if (withHighlight && (it.index == highlight->first || it.index == highlight->last)) {
          cdc.Flush();
          SolidPen(dc, it.index == highlight->last ? colour : highlight->colour,
                   it.index == highlight->last ? width : 0);
        }
        cdc.LineTo(px(it.x), py(values.data[it.index]));
      }
      // Range bars follow the curve's values as triples of x, low and high. With 10 curve points
      // and n = 16 the triples start at 10 and 13. A triple whose high does not exceed its low
      // draws nothing.
      if (!withHighlight && hasRanges) {
        const int points = range->GetCount();
        for (int k = points; k + 2 < n; k += 3) {
          if (values.data[k + 2] > values.data[k + 1]) {
            cdc.MoveTo(px(values.data[k]), py(values.data[k + 1]));
            cdc.LineTo(px(values.data[k]), py(values.data[k + 2]));
          }
        }
      }
    }
  }

  cdc.Flush();
  if (drawPoints && range) {
    YAPlotMarker marker(dc, YAPlotMarker::kFilledCircle, Rgb(0, 255, 0));
    marker.SetSize(2);
    // The range's count is a limit too, since values may go on with range triples that are not
    // curve points.
    for (int i = 0; i < n && i < range->GetCount(); ++i)
      marker.DrawAt(px(range->ValueAt(i)), py(values.data[i]));
  }

  if (drawStems && range) {
    YARangeIterator it;
    for (bool more = range->First(it); more && it.index < n; range->Next(it), more = it.more) {
      cdc.MoveTo(px(it.x), y.start);
      cdc.LineTo(px(it.x), py(values.data[it.index]));
    }
  }

  double step = 0;
  // The range must report a step, though its size is not used. Each bar spans from one x to the
  // next at the height of its left point, so five points give four bars.
  if (drawBars && range && range->GetStep(&step)) {
    const platform::Brush oldBrush = dc.GetBrush();
    dc.SetBrush(platform::Brush{Rgb(230, 150, 150), false});
    YARangeIterator it;
    if (range->First(it) && it.index < n) {
      int prevX = px(it.x);
      int prevY = py(values.data[it.index]);
      for (range->Next(it); it.more && it.index < n; range->Next(it)) {
        const int cx = px(it.x);
        cdc.Rectangle(prevX, y.start, cx, prevY);
        prevX = cx;
        prevY = py(values.data[it.index]);
      }
    }
    dc.SetBrush(oldBrush);
  }

  if (maskMode) {
    for (int k = 0; k < n;) {
      // Each record is a count followed by that many x, y pairs. A count of 3 at k = 0 uses values
      // 1 to 6, and the next record starts at 7. Stopping at a count below 1 also keeps k from
      // moving backwards.
      const int count = static_cast<int>(values.data[k]);
      // A count that runs past the values ends the walk.
      if (count < 1 || k + 1 + 2 * count > n) break;
      cdc.MoveTo(px(values.data[k + 1]), py(values.data[k + 2]));
      for (int j = 1; j < count; ++j)
        cdc.LineTo(px(values.data[k + 1 + 2 * j]), py(values.data[k + 2 + 2 * j]));
      k += 1 + 2 * count;
    }
  }

  if (drawSteps) {
    if (waveformCount == 0 && range) {
      YARangeIterator it;
      if (range->First(it) && it.index < n) {
        int prevY = py(values.data[it.index]);
        cdc.MoveTo(px(it.x), prevY);
        for (range->Next(it); it.more && it.index < n; range->Next(it)) {
          const int cx = px(it.x);
          const int cy = py(values.data[it.index]);
          // The old value is held up to the new x, and only then does the line jump to the new
          // value.
          cdc.LineTo(cx, prevY);
          cdc.LineTo(cx, cy);
          prevY = cy;
        }
      }
    } else if (waveformCount > 0) {
      // Waveforms are stacked downwards, 1.5 units apart. A shown count of 3 gives offsets 3.5,
      // 2.0 and 0.5; a disabled waveform takes no slot.
      double offset = (ShownWaveformCount() - 1) * 1.5 + 0.5;
      for (int w = 0; w < waveformCount && w < waveforms.n; ++w) {
        if (!waveforms.data[w].enabled) continue;
        ClockWaveformState state;
        state.StartAt(waveforms.data[w], x.xMin);
        double t;
        int level;
        state.GetTimeAndLevel(&t, &level);
        cdc.MoveTo(px(t), py(level + offset));
        int edges = 0;
        while (t < x.xMax) {
          const int previous = level;
          // NextEdge may already have overwritten t and level, so the closing line uses the
          // previous level and runs to the axis limit. Past the edge cap NextEdge is not called at
          // all.
          if (++edges > kMaxEdgesPerWaveform || !state.NextEdge(&t, &level) || t > x.xMax) {
            cdc.LineTo(px(x.xMax), py(previous + offset));
            break;
          }
          cdc.LineTo(px(t), py(previous + offset));
          cdc.LineTo(px(t), py(level + offset));
        }
        offset -= 1.5;
      }
    }
  }

  cdc.Flush();
  if (overlayStyle != 0) {
    const double* v = values.data;
    // Triples hold x, the y a line arrives at and the y the next one leaves from. With n = 9 the
    // path starts at (v[0], v[2]), goes to (v[3], v[4]), steps to v[5] and ends at (v[6], v[7]).
    if (overlayStyle == 1 && n >= 3) {
      cdc.MoveTo(px(v[0]), py(v[2]));
      const int triples = n / 3;
      for (int k = 1; k < triples; ++k) {
        cdc.LineTo(px(v[3 * k]), py(v[3 * k + 1]));
        if (k < triples - 1 && v[3 * k + 1] != v[3 * k + 2]) cdc.LineTo(px(v[3 * k]), py(v[3 * k + 2]));
      }
    } else if (overlayStyle == 2 && n >= 6) {
      const platform::Brush oldBrush = dc.GetBrush();
      dc.SetBrush(platform::Brush{colour, false});
      // In the first group y comes before x. The 30-unit triangle sides are added after
      // conversion, so they don't scale with the axes.
      const double ax = px(v[2]), ay = py(v[1]);
      dc.Polygon({{ax - 30, ay}, {ax, ay}, {ax, ay + 30}});
      const double bx = px(v[4]), by = py(v[5]);
      dc.Polygon({{bx + 30, by}, {bx, by}, {bx, by + 30}});
      dc.SetBrush(oldBrush);
    } else if (overlayStyle == 3) {
      for (int k = 0; k + 1 < n; k += 2) {
        // Values are pairs of x positions, each marked across the main y axis even when the trace
        // is on the second one.
        for (double at : {v[k], v[k + 1]}) {
          cdc.MoveTo(px(at), yMain.start);
          cdc.LineTo(px(at), yMain.stop);
        }
      }
    } else if (overlayStyle == 4 && n >= 6) {
      const platform::Brush oldBrush = dc.GetBrush();
      dc.SetBrush(platform::Brush{colour, false});
      // Two records of a switch, x and y start at 0 and 3; a switch of zero or less hides that
      // circle.
      for (int k : {0, 3}) {
        if (v[k] > 0) {
          const double cx = px(v[k + 1]), cy = py(v[k + 2]);
          dc.Ellipse(platform::LogicalRect{cx - 5, cy - 5, cx + 5, cy + 5});
        }
      }
      dc.SetBrush(oldBrush);
    }
  }
  cdc.Flush();
}
