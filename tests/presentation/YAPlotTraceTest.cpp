// Traces: the copy of a result's flags and data, saved copies, extents, clock labels and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "presentation/ClippedDC.h"
#include "presentation/PlotDocument.h"
#include "presentation/RectPlotAxis.h"
#include "presentation/YAPlotTrace.h"
#include "tests/presentation/PlotWorld.h"

namespace {

// Tests plot traces by way of a result that is filled by hand, bound to a plot and then changed.
// Binding copies the result's flags, label, note and values into the trace; a later change reaches
// it through Calculate, so the tests edit the curve, call Calculate and look again. Drawing is
// checked as text: DrawCalls draws into a recording context and returns the calls as strings,
// whose coordinates follow from axes of 100 pixels per unit. Colours are packed with red in the
// lowest byte, so pure blue is 255 shifted left by 16.
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return (b << 16) | (g << 8) | r; }

// Holds a curve of five points, (0, 1), (1, 3), (2, 2), (3, 5) and (4, 4), which the expected
// coordinates below are worked out from.
struct TraceWorld : PlotWorld {
  TraceWorld() {
    curve = system->Add("Curve");
    FillCurve(curve, new YALinearRange(0, 4, 5), {1, 3, 2, 5, 4});
  }
  // A bound trace of `curve` in a plot of its own.
  YAPlotTrace* Bind() {
    // What is set on the curve before this call is taken over here; what is set afterwards needs a
    // Calculate on the trace.
    plot.BindResult(doc.FindByPath("System.Curve", 0));
    return plot.FindTrace(TraceId::kMain);
  }

  YARealResult* curve = nullptr;
  PlotDocument plot{"Plot"};
};

// Draws the trace on axes 0..4 x 0..5 mapped onto pixels 0..400 x 0..500.
std::vector<std::string> DrawCalls(const YAPlotTrace& t, bool logX = false) {
  // On the linear axes a point (1, 3) lands on pixel (100, 300). The logarithmic x axis runs from
  // 1 to 10 over the same 400 pixels.
  RectPlotAxis x, y;
  if (logX) {
    x.SetLogRange(1, 10, 0);
  } else {
    x.SetLinearRange(0, 4, 0, 4, 0);
  }
  y.SetLinearRange(0, 5, 0, 5, 0);
  x.SetPixelRange(0, 400);
  y.SetPixelRange(0, 500);
  platform::RecordingDrawContext dc;
  ClippedDC clip(dc);
  // Far wider than the plot, so clipping cuts nothing and the recorded coordinates are those of
  // the points.
  clip.SetClipRect(-10000, -10000, 10000, 10000);
  // Both y axis arguments are the same axis, so the outcome does not depend on which of them the
  // trace uses.
  t.Draw(clip, x, y, y);
  return dc.Calls();
}

int Count(const std::vector<std::string>& calls, const std::string& prefix) {
  // A match at position 0 is asked for, so a prefix may be a bare call name or a name with its
  // first arguments.
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

}  // namespace

// A flag word with a single bit set at most, and the switches expected from it. Bit 12 works the
// other way round from the rest: the line is on by default and the bit turns it off.
struct FlagCase {
  std::uint32_t flags;
  int line, points, stems, steps, bars, ranges;
};

class TraceFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(TraceFlags, CopiedFromTheResult) {
  TraceWorld w;
  // Must come before Bind, which is where the flags are copied.
  w.curve->flags = GetParam().flags;
  YAPlotTrace* t = w.Bind();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->drawLine, GetParam().line);
  EXPECT_EQ(t->drawPoints, GetParam().points);
  EXPECT_EQ(t->drawStems, GetParam().stems);
  EXPECT_EQ(t->drawSteps, GetParam().steps);
  EXPECT_EQ(t->drawBars, GetParam().bars);
  EXPECT_EQ(t->hasRanges, GetParam().ranges);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bits, TraceFlags, ::testing::Values(
  FlagCase{0, 1, 0, 0, 0, 0, 0},
  FlagCase{1u << 12, 0, 0, 0, 0, 0, 0},
  FlagCase{1u << 13, 1, 1, 0, 0, 0, 0},
  FlagCase{1u << 14, 1, 0, 1, 0, 0, 0},
  FlagCase{1u << 15, 1, 0, 0, 1, 0, 0},
  FlagCase{1u << 16, 1, 0, 0, 0, 1, 0},
  FlagCase{1u << 18, 1, 0, 0, 0, 0, 1}
));
// clang-format on

TEST(YAPlotTrace, BindingTakesLabelDataAndNote) {
  TraceWorld w;
  w.curve->curveLabel = "Amplitude";
  w.curve->thirdText = "Note";
  YAPlotTrace* t = w.Bind();
  EXPECT_EQ(t->label, "Amplitude");
  EXPECT_EQ(t->pointCount, 5);
  EXPECT_EQ(t->note, "Note");
  // The note went from empty to "Note", which counts as a change. The flag describes the latest
  // calculation only: the next one finds the same note and clears it, and removing the note sets
  // it again.
  EXPECT_EQ(t->noteChanged, 1);
  EXPECT_EQ(t->colour, Rgb(255, 0, 0));
  w.curve->curveLabel.clear();
  t->Calculate(nullptr, 0);
  EXPECT_EQ(t->noteChanged, 0);  // the note stayed
  w.curve->thirdText.clear();
  t->Calculate(nullptr, 0);
  EXPECT_EQ(t->noteChanged, 1);
  EXPECT_TRUE(w.plot.NeedsLayout());
}

TEST(YAPlotTrace, SymbolNameLabelsAnUnnamedResult) {
  TraceWorld w;
  // TraceWorld leaves curveLabel empty, so the name given to Add is used instead.
  EXPECT_EQ(w.Bind()->label, "Curve");
}

TEST(YAPlotTrace, PlotDisabledBitSwitchesThePlotOffValidOrNot) {
  for (int valid : {0, 1}) {
    // A fresh world each round, since the round before ends with its plot switched off.
    TraceWorld w;
    YAPlotTrace* t = w.Bind();
    // The plot starts enabled, so the 0 below is the work of Calculate.
    ASSERT_EQ(w.plot.plotEnabled, 1);
    w.curve->computed = valid;
    w.curve->flags |= TraceFlag::kPlotDisabled;
    t->Calculate(nullptr, 0);
    EXPECT_EQ(w.plot.plotEnabled, 0) << valid;
  }
}

TEST(YAPlotTrace, SavedCopyColourAndId) {
  TraceWorld w;
  YAPlotTrace* t = w.Bind();
  // The clone is handed over to the caller, who must delete it, hence the unique_ptr.
  std::unique_ptr<YAPlotTrace> faint(t->CloneAsSaved(false));
  // Each channel c becomes c + floor((1275 - 5c) / 8): 0 rises to 159 and 255 stays as it is.
  EXPECT_EQ(faint->colour, Rgb(255, 159, 159));
  EXPECT_EQ(faint->id, 100);
  // The copy is cut off from the result but keeps its five points, so a later calculation of the
  // curve does not reach it.
  EXPECT_EQ(faint->result, nullptr);
  EXPECT_EQ(faint->pointCount, 5);
  std::unique_ptr<YAPlotTrace> blue(t->CloneAsSaved(true));
  EXPECT_EQ(blue->colour, Rgb(0, 0, 255));
  EXPECT_EQ(LightenColour(Rgb(0, 128, 255)), Rgb(159, 207, 255));  // 128 + floor((1275 - 640) / 8)
}

TEST(YAPlotTrace, ExtentsIncludeRangeTriples) {
  TraceWorld w;
  // Two points, then one (x, low, high) triple.
  FillCurve(w.curve, new YALinearRange(0, 1, 2), {2, 3, 0.5, 1, 9}, 3 | TraceFlag::kRanges);
  YAPlotTrace* t = w.Bind();
  // The limits start reversed, at a huge minimum and a huge negative maximum, so that the first
  // value met replaces both.
  double lo = 1.5e308, hi = -1.5e308;
  ASSERT_TRUE(t->GetYExtents(lo, hi));
  // The points alone give 2 to 3. From the triple (0.5, 1, 9) the high value lifts the maximum to
  // 9, while the low value 1 leaves the minimum at 2.
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 9);
  lo = 1.5e308;
  hi = -1.5e308;
  ASSERT_TRUE(t->GetXExtents(lo, hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
}

// Infinite values are left out of the extents, so the axis still fits the rest of the curve.
TEST(YAPlotTrace, ExtentsLeaveOutInfiniteValues) {
  TraceWorld w;
  const double inf = std::numeric_limits<double>::infinity();
  FillCurve(w.curve, new YALinearRange(0, 1, 4), {-inf, 2, inf, 3, 0, 1, inf}, 3 | TraceFlag::kRanges);
  YAPlotTrace* t = w.Bind();
  double lo = 1.5e308, hi = -1.5e308;
  ASSERT_TRUE(t->GetYExtents(lo, hi));
  EXPECT_EQ(lo, 2);
  // The points give 2 and 3 once both infinities are skipped, and the triple (0, 1, inf) adds
  // nothing, as its high value is infinite too.
  EXPECT_EQ(hi, 3);
  EXPECT_DOUBLE_EQ(w.plot.yAxis.xMin, 2);  // auto-scaled in steps of 0.1
  EXPECT_DOUBLE_EQ(w.plot.yAxis.xMax, 3);
}

TEST(YAPlotTrace, HighlightAtZeroChangesNothing) {
  TraceWorld w;
  w.curve->attachment = std::make_unique<YAResultAttachment>();
  w.curve->attachment->words[0] = 0;
  w.curve->attachment->words[1] = 2;
  w.curve->attachment->words[2] = Rgb(0, 200, 0);
  YAPlotTrace* t = w.Bind();
  ASSERT_TRUE(t->hasHighlight);
  std::vector<std::string> calls = DrawCalls(*t);
  // The highlight is known to the trace, but with a first word of 0 its pen is never set.
  EXPECT_EQ(Count(calls, "SetPen(rgb(0,200,0)"), 0);
  // From index 1 the highlight pen is set before the line to point 1, the normal pen before point 2.
  w.curve->attachment->words[0] = 1;
  t->Calculate(nullptr, 0);
  calls = DrawCalls(*t);
  const auto at = std::find(calls.begin(), calls.end(), "SetPen(rgb(0,200,0), 0, Solid)");
  // The lines below step on from this position, so a missing pen call has to end the test here.
  ASSERT_NE(at, calls.end());
  EXPECT_EQ(*(at + 1), "Polyline(0, 100, 100, 300)");
  EXPECT_EQ(*(at + 2), "SetPen(rgb(255,0,0), 0, Solid)");
  // The normal line starts again at point 1, pixel (100, 300), where the highlighted piece ended,
  // so the curve has no gap.
  EXPECT_EQ(*(at + 3), "Polyline(100, 300, 200, 200, 300, 500, 400, 400)");
}

TEST(YAPlotTrace, BarsOnlyOverALinearRange) {
  TraceWorld w;
  // The line is switched off so that the bars stand alone.
  w.curve->flags = 3 | TraceFlag::kBars | TraceFlag::kNoLine;
  YAPlotTrace* t = w.Bind();
  const std::vector<std::string> linear = DrawCalls(*t);
  // Five points make four bars, each reaching from one point to the next; the last point only
  // closes the fourth.
  EXPECT_EQ(Count(linear, "Rectangle("), 4);
  // The first bar: x 0..100, from the axis start 0 up to the first value 1 (100 pixels).
  EXPECT_EQ(Count(linear, "Rectangle(0, 0, 100, 100)"), 1);

  FillCurve(w.curve, new YALogarithmicRange(1, 10, 5, 1), {1, 2, 3, 4, 5}, 3 | TraceFlag::kBars);
  t->Calculate(nullptr, 0);
  // Here both the result's range and the x axis are logarithmic, and the bar flag has no effect.
  EXPECT_EQ(Count(DrawCalls(*t, true), "Rectangle("), 0);
}

TEST(YAPlotTrace, StemsAndSteps) {
  TraceWorld w;
  w.curve->flags = 3 | TraceFlag::kNoLine | TraceFlag::kStems;
  YAPlotTrace* t = w.Bind();
  std::vector<std::string> calls = DrawCalls(*t);
  EXPECT_EQ(Count(calls, "Polyline("), 5);
  // The first recorded call comes before any figure, so index 1 is the first stem: at x 0 from the
  // axis start up to value 1, 100 pixels.
  EXPECT_EQ(calls[1], "Polyline(0, 0, 0, 100)");

  // Steps join all points in a single polyline, unlike the stems, which take one for each point.
  w.curve->flags = 3 | TraceFlag::kNoLine | TraceFlag::kSteps;
  t->Calculate(nullptr, 0);
  calls = DrawCalls(*t);
  ASSERT_GE(calls.size(), 2u);
  // Along the previous value, then up to the next.
  EXPECT_EQ(calls[1].rfind("Polyline(0, 100, 100, 100, 100, 300, 200, 300, 200, 200, ", 0), 0u) << calls[1];
}

TEST(YAPlotTrace, ClockWaveformsFirstOnTopOneAndAHalfApart) {
  PlotWorld w;
  auto* clocks = w.system->Add<YAClockWaveformResult>("Clocks");
  clocks->waveforms.dimension(3);
  const char* names[3] = {"Ref", "Hidden", "Div"};
  for (int i = 0; i < 3; ++i) {
    clocks->waveforms[i].name = names[i];
    // The middle waveform is switched off to show that it keeps its index but takes up no height.
    clocks->waveforms[i].enabled = i != 1;
    clocks->waveforms[i].frequency = 1e6;
  }
  clocks->flags = 3 | TraceFlag::kSteps | TraceFlag::kNoLine;
  clocks->computed = 1;
  PlotDocument plot("Clocks");
  plot.BindResult(w.doc.FindByPath("System.Clocks", 0));
  YAPlotTrace* t = plot.FindTrace(TraceId::kMain);
  // The count includes the hidden waveform, so a caller must heed the return value of
  // GetWaveformLabel for each index.
  ASSERT_EQ(t->GetWaveformCount(), 3);
  std::string label;
  double y0 = 0, y2 = 0, y1 = 0;
  ASSERT_TRUE(t->GetWaveformLabel(0, label, y0));
  EXPECT_EQ(label, "Ref");
  EXPECT_FALSE(t->GetWaveformLabel(1, label, y1));
  ASSERT_TRUE(t->GetWaveformLabel(2, label, y2));
  EXPECT_DOUBLE_EQ(y0, 2.5);  // 1.5 x 2 + 1 - 1.5
  // One spacing of 1.5 below Ref, not two, because the hidden waveform between them leaves no gap.
  EXPECT_DOUBLE_EQ(y2, 1.0);
  double lo = 1.5e308, hi = -1.5e308;
  ASSERT_TRUE(t->GetYExtents(lo, hi));
  // Half a unit above 3, the high level of the top waveform.
  EXPECT_EQ(hi, 3.5);
  EXPECT_EQ(plot.clockTrace, t);

  // The first waveform is drawn 1.5 above the second: levels 0 and 1 at offsets 2 and 0.5.
  RectPlotAxis x, y;
  // One period at 1 MHz fills the 1000 pixels, so the falling edge at half a period is at pixel
  // 500.
  x.SetLinearRange(0, 1e-6, 0, 10, 0);
  y.SetLinearRange(0, 10, 0, 10, 0);
  x.SetPixelRange(0, 1000);
  y.SetPixelRange(0, 1000);
  platform::RecordingDrawContext dc;
  ClippedDC clip(dc);
  clip.SetClipRect(-10, -10, 2000, 2000);
  t->Draw(clip, x, y, y);
  const std::vector<std::string>& calls = dc.Calls();
  // Ref starts high at 0 (level 1 + 2 = 3), falls at 0.5 us and rises at 1 us; Div the same 1.5 lower.
  ASSERT_EQ(calls.size(), 3u);
  // After the opening call there is one polyline for each enabled waveform; the hidden one adds
  // none.
  EXPECT_EQ(calls[1], "Polyline(0, 300, 500, 300, 500, 200, 1000, 200, 1000, 300)");
  EXPECT_EQ(calls[2], "Polyline(0, 150, 500, 150, 500, 50, 1000, 50, 1000, 150)");
}

TEST(YAPlotTrace, ExplicitDataAndReadouts) {
  PlotDocument plot("File");
  YAPlotTrace t;
  // This trace has no result behind it: it is given its document directly and its points through
  // SetData.
  t.SetDocument(&plot, 5);
  Vector<double> x(3), y(3);
  for (int i = 0; i < 3; ++i) {
    // The points are (0, 0), (10, 1) and (20, 4), uneven in y so that reading between points
    // differs from reading at one.
    x[i] = i * 10.0;
    y[i] = i * i;
  }
  t.SetData(x, y, true);
  EXPECT_EQ(t.colour, Rgb(0, 0, 255));
  EXPECT_TRUE(t.axesReady);
  double at = 15, v = 0;
  int index = -1;
  ASSERT_TRUE(t.ValueAtInterpolated(at, v, index));
  // The index is that of the point to the left, at x 10.
  EXPECT_EQ(index, 1);
  EXPECT_DOUBLE_EQ(v, 2.5);  // halfway between 1 and 4
  at = 14;
  // 14 is 4 away from x 10 and 6 away from x 20, so the value at 10 is returned without
  // interpolation.
  ASSERT_TRUE(t.ValueAtNearest(at, v, index));
  EXPECT_EQ(v, 1);
  EXPECT_FALSE(t.CanExport());  // no data flag: nothing computed
}
