// The plot document: trace ids and legends, deferred binding, restored options, saved traces, axes and
// layout.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Archive.h"
#include "platform/core/Commands.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/YADocContextMenuHandler.h"
#include "schematic/YADrawOptions.h"
#include "tests/presentation/PlotWorld.h"

namespace {

constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return (b << 16) | (g << 8) | r; }

// "System.Total" with `parts` companions; with y2 the first is a Y2 result.
struct TotalWorld : PlotWorld {
  TotalWorld(int parts, bool y2 = false, bool mask = false) {
    total = system->Add("Total");
    FillCurve(total, new YALogarithmicRange(1e3, 1e6, 10, 1), {-100, -110, -120, -130},
              3 | TraceFlag::kLegend);
    total->yTitle = "Phase Noise";
    total->yUnits = "dBc/Hz";
    total->xTitle = "Offset";
    total->xUnits = "Hz";
    total->caption = "Output Phase Noise";
    if (mask) total->AddCompanion(new YAMaskResult("Mask", system, 90, 0, 0));
    for (int i = parts; i >= 1; --i) {
      auto* part = new YARealResult(("Part" + std::to_string(i)).c_str(), system, 100 + i, 0, 0);
      part->values.Assign(4, total->values.data);
      part->computed = 1;
      part->secondary = y2 && i == 1;
      total->AddCompanion(part);
    }
  }
  PlotDocument* Plot(const char* title = "") {
    plot = std::make_unique<PlotDocument>(title);
    plot->BindResult(doc.FindByPath("System.Total", 0));
    return plot.get();
  }
  YARealResult* total = nullptr;
  std::unique_ptr<PlotDocument> plot;
};

std::vector<int> Ids(const PlotDocument& p) {
  std::vector<int> ids;
  for (const YAPlotTrace* t : p.Traces()) ids.push_back(t->id);
  return ids;
}

int Execute(PlotDocument& p, unsigned id) {
  return p.OnCommand(id, platform::CommandCode::Execute, nullptr, nullptr);
}

}  // namespace

TEST(PlotDocument, TraceIdsColoursAndRowLegend) {
  TotalWorld w(2, true);
  PlotDocument* p = w.Plot();
  EXPECT_EQ(Ids(*p), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(p->FindTrace(1)->colour, Rgb(0, 0, 255));  // palette 1
  EXPECT_EQ(p->FindTrace(2)->colour, Rgb(0, 255, 0));
  EXPECT_EQ(p->y2Shown, 1);
  EXPECT_EQ(p->LegendStyle(), static_cast<int>(PlotLegend::kRow));
  EXPECT_EQ(p->singleTrace, 0);
  EXPECT_EQ(p->title, "Output Phase Noise");  // taken from the result without a title of its own
  EXPECT_EQ(p->yAxis.title, "Phase Noise");
  EXPECT_EQ(p->xAxis.logScale, 1);  // a logarithmic x range
}

TEST(PlotDocument, MaskTraceAndColumnLegend) {
  TotalWorld w(2, false, true);
  PlotDocument* p = w.Plot("Kept Title");
  EXPECT_EQ(Ids(*p), (std::vector<int>{0, 1, 2, 1001}));
  EXPECT_EQ(p->hasMask, 1);
  EXPECT_EQ(p->y2Shown, 0);
  EXPECT_EQ(p->LegendStyle(), static_cast<int>(PlotLegend::kColumn));
  EXPECT_EQ(p->title, "Kept Title");
}

TEST(PlotDocument, OneResultGetsOneTraceAndSingleTraceCopies) {
  TotalWorld w(0);
  PlotDocument* p = w.Plot();
  EXPECT_EQ(Ids(*p), (std::vector<int>{0}));
  EXPECT_EQ(p->singleTrace, 1);
}

TEST(PlotDocument, PathBindsAtOnceOrAfterTheWorkbookIsRead) {
  TotalWorld w(1);
  PlotDocument now("");
  now.BindResultPath(&w.doc, "System.Total");
  EXPECT_EQ(now.traces.count, 2);
  PlotDocument nothing("");
  nothing.BindResultPath(&w.doc, "System.Missing");
  EXPECT_EQ(nothing.traces.count, 0);

  w.doc.SetInitialising(true);
  PlotDocument later("");
  later.BindResultPath(&w.doc, "System.Total");
  later.BindResultPath(&w.doc, "System.Missing");
  EXPECT_EQ(later.traces.count, 0);
  ASSERT_NE(later.pendingPaths, nullptr);
  w.doc.SetInitialising(false);
  later.ResolvePendingResults(&w.sheet);
  EXPECT_EQ(later.traces.count, 2);
  EXPECT_EQ(later.pendingPaths, nullptr);
  EXPECT_EQ(later.drawDelegate, &w.sheet);
}

TEST(PlotDocument, RestoredOptionsSurviveBinding) {
  TotalWorld w(3, false, true);
  PlotDocument p("");
  // Stored: mask shown, components hidden, legend shown in rows.
  p.SetOptions(0x2 | 0x8 | (PlotLegend::kRow << 4));
  p.BindResult(w.doc.FindByPath("System.Total", 0));
  EXPECT_EQ(p.maskShown, 1);
  EXPECT_EQ(p.componentsShown, 0);
  EXPECT_TRUE(p.LegendShown());
  EXPECT_EQ(p.LegendStyle(), static_cast<int>(PlotLegend::kRow));  // binding alone would choose columns
  EXPECT_EQ(p.GetOptions(), 0x2u | 0x8u | (PlotLegend::kRow << 4));
}

TEST(PlotDocument, SaveTraceTwiceReplacesTheCopies) {
  TotalWorld w(1);
  PlotDocument* p = w.Plot();
  ASSERT_EQ(Execute(*p, PlotCommand::kSaveTrace), 1);
  EXPECT_EQ(Ids(*p), (std::vector<int>{0, 1, 100, 101}));
  Execute(*p, PlotCommand::kSaveTrace);
  EXPECT_EQ(Ids(*p), (std::vector<int>{0, 1, 100, 101}));
  EXPECT_EQ(p->hasSavedTraces, 1);
  EXPECT_EQ(p->FindTrace(100)->colour, Rgb(255, 159, 159));

  Execute(*p, PlotCommand::kViewSavedTrace);
  EXPECT_EQ(p->savedTracesShown, 0);
  EXPECT_EQ(p->FindTrace(101)->shown, 0);
}

TEST(PlotDocument, Y2AutoScaleWithoutDataStoresNoLast) {
  TotalWorld w(1, true);
  PlotDocument* p = w.Plot();
  YAPlotTrace* second = p->FindTrace(TraceId::kSecond);
  ASSERT_NE(second, nullptr);
  second->hasData = 0;
  const double before = p->y2Axis.xMax;
  p->lastY2Saved = 0;
  Execute(*p, PlotCommand::kAutoScaleY2);
  EXPECT_EQ(p->lastY2Saved, 0);
  EXPECT_EQ(p->y2Axis.xMax, before);

  second->hasData = 1;
  Execute(*p, PlotCommand::kAutoScaleY2);
  EXPECT_EQ(p->lastY2Saved, 1);
  EXPECT_DOUBLE_EQ(p->y2Axis.xMin, -130);  // -130..-100 in steps of 5
  EXPECT_DOUBLE_EQ(p->y2Axis.xMax, -100);
}

// "Y2 Axis" under AutoScale is offered only while the plot shows a second axis.
TEST(PlotDocument, Y2AutoScaleIsGreyedWithoutASecondAxis) {
  const auto enabled = [](PlotDocument& p) {
    platform::CommandState state(PlotCommand::kAutoScaleY2);
    p.OnCommand(PlotCommand::kAutoScaleY2, platform::CommandCode::UpdateState, &state, nullptr);
    return state.IsEnabled();
  };
  TotalWorld one(0);
  EXPECT_EQ(one.Plot()->y2Shown, 0);
  EXPECT_FALSE(enabled(*one.Plot()));
  TotalWorld two(1, true);
  ASSERT_NE(two.Plot()->y2Shown, 0);
  EXPECT_TRUE(enabled(*two.Plot()));
}

TEST(PlotDocument, AutoScaleStoresLastAndLastSwapsBack) {
  TotalWorld w(0);
  PlotDocument* p = w.Plot();
  p->yAxis.SetLinearRange(-200, 0, 0, 10, 0);
  Execute(*p, PlotCommand::kAutoScaleY);
  EXPECT_DOUBLE_EQ(p->yAxis.xMin, -130);
  platform::CommandState state(PlotCommand::kScaleLast);
  p->OnCommand(PlotCommand::kScaleLast, platform::CommandCode::UpdateState, &state, nullptr);
  EXPECT_TRUE(state.IsEnabled());
  Execute(*p, PlotCommand::kScaleLast);
  EXPECT_DOUBLE_EQ(p->yAxis.xMin, -200);
  Execute(*p, PlotCommand::kScaleLast);
  EXPECT_DOUBLE_EQ(p->yAxis.xMin, -130);
}

// Recording metrics: the 33-unit label font is 16.5 wide (16) and 33 high.
TEST(PlotDocument, SecondAxisLeavesTwelveCharacterWidths) {
  platform::RecordingDrawContext dc;
  TotalWorld with(1, true);
  PlotDocument* p = with.Plot("T");
  p->Layout(dc, 0, 0, 2000, 1200);
  EXPECT_EQ(p->charWidth, 16);
  EXPECT_EQ(p->plotArea.right, 2000 - 12 * 16);
  EXPECT_EQ(p->plotArea.left, 12 * 16);
  EXPECT_EQ(p->plotArea.bottom, 3 * 33);
  EXPECT_EQ(p->plotArea.top, 1200 - 2 * 33 - 33);  // title and row legend
  TotalWorld without(1);
  PlotDocument* q = without.Plot("T");
  q->Layout(dc, 0, 0, 2000, 1200);
  EXPECT_EQ(q->plotArea.right, 2000 - 2 * 16);
  EXPECT_EQ(q->xAxis.start, 12 * 16);
  EXPECT_EQ(q->yAxis.stop, q->plotArea.top);
}

TEST(PlotDocument, ColumnLegendNeedsRoom) {
  platform::RecordingDrawContext dc;
  TotalWorld w(3);
  PlotDocument* p = w.Plot();
  ASSERT_EQ(p->LegendStyle(), static_cast<int>(PlotLegend::kColumn));
  p->legend |= PlotLegend::kShown;
  p->Layout(dc, 0, 0, 2000, 1000);
  EXPECT_TRUE(p->LegendShown());
  EXPECT_EQ(p->plotArea.right, 2000 - 2 * 16 - 16 * 16);
  EXPECT_EQ(p->legendX, p->plotArea.right + 16);
  // 12 + 30 character widths and the right margin: the plot is not wider than 30.
  p->Layout(dc, 0, 0, 44 * 16, 1000);
  EXPECT_FALSE(p->LegendShown());
}

TEST(PlotDocument, NotesMoveThePlotUp) {
  platform::RecordingDrawContext dc;
  TotalWorld w(1);
  w.total->thirdText = "Worst case shown";
  PlotDocument* p = w.Plot();
  p->Layout(dc, 0, 0, 2000, 1000);
  EXPECT_EQ(p->noteLineCount, 1);
  EXPECT_EQ(p->notesX, 15 * 16);
  EXPECT_EQ(p->notesY, 33 + 16);
  EXPECT_EQ(p->plotArea.bottom, 3 * 33);
  dc.ClearCalls();
  p->Draw(dc);
  const auto& calls = dc.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "DrawText(240, 49, \"Worst case shown\", 0x10)"),
            calls.end());
}

TEST(PlotDocument, CommandsOutsideTheBlockAreNotAnswered) {
  TotalWorld w(1);
  PlotDocument* p = w.Plot();
  YADocContextMenuHandler handler(p, &w.view);
  EXPECT_EQ(handler.OnCommand(PlotCommand::kCopy, platform::CommandCode::Execute, nullptr, nullptr), 0);
  EXPECT_EQ(handler.OnCommand(33036, platform::CommandCode::Execute, nullptr, nullptr), 0);
  // Axes, marker, trace files and masks go on to the plot's periphery, which answers them.
  EXPECT_EQ(handler.OnCommand(PlotCommand::kMarkerDisable, platform::CommandCode::Execute, nullptr, nullptr),
            1);
  platform::CommandState state(PlotCommand::kViewComponents);
  EXPECT_EQ(
      handler.OnCommand(PlotCommand::kViewComponents, platform::CommandCode::UpdateState, &state, nullptr),
      1);
  EXPECT_TRUE(state.IsEnabled());
  EXPECT_EQ(state.GetCheck(), 1);
  EXPECT_EQ(handler.OnCommand(PlotCommand::kViewComponents, platform::CommandCode::Execute, nullptr, nullptr),
            1);
  EXPECT_EQ(p->componentsShown, 0);
  platform::CommandState help(PlotCommand::kWhatsThis);
  handler.OnCommand(PlotCommand::kWhatsThis, platform::CommandCode::UpdateState, &help, nullptr);
  EXPECT_FALSE(help.IsEnabled());  // no help id
}

TEST(PlotDocument, StoredRecordIsTheHelpId) {
  PlotDocument p("");
  p.SetHelpId(20701);
  platform::Archive out = platform::Archive::ForStoring();
  p.Serialize(out);
  EXPECT_EQ(out.Bytes(), (std::vector<std::uint8_t>{1, 0, 0xDD, 0x50, 0, 0}));  // 20701 = 0x50DD
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  PlotDocument q("");
  q.Serialize(in);
  EXPECT_EQ(q.helpId, 20701);
}

// The first-data set-up of a result computed before binding shows the legend;
// the legend style chosen afterwards keeps it shown.
TEST(PlotDocument, ComputedResultKeepsItsLegendShown) {
  TotalWorld w(1);
  EXPECT_TRUE(w.Plot()->LegendShown());
  w.total->flags &= ~TraceFlag::kLegend;
  EXPECT_FALSE(w.Plot()->LegendShown());
}

// A plot bound before anything was computed: its component traces take their
// first data later and are drawn like the main trace.
TEST(PlotDocument, ComponentTracesBecomeReadyWithTheirFirstData) {
  TotalWorld w(2);
  w.total->computed = 0;
  for (YAResult* c = w.total->NextCompanion(w.total); c; c = w.total->NextCompanion(c)) c->computed = 0;
  PlotDocument* p = w.Plot();
  YAPlotTrace* part = p->FindTrace(2);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->axesReady, 0);
  w.total->computed = 1;
  for (YAResult* c = w.total->NextCompanion(w.total); c; c = w.total->NextCompanion(c)) c->computed = 1;
  for (YAPlotTrace* t : p->Traces()) t->Calculate(nullptr, 0);
  EXPECT_EQ(part->axesReady, 1);
  platform::RecordingDrawContext dc;
  p->Layout(dc, 0, 0, 2000, 1200);
  dc.ClearCalls();
  p->Draw(dc);
  int greenPens = 0;
  for (const std::string& c : dc.Calls()) greenPens += c == "SetPen(rgb(0,255,0), 0, Solid)";
  EXPECT_GE(greenPens, 1);  // palette 2: the second part's curve
}

// Flag bit 1 re-scales after every recalculation while the axis auto-scales;
// a range set by hand stays. Bit 24 makes the result's title the plot's.
TEST(PlotDocument, RecalculationRescalesAndRetitles) {
  TotalWorld w(0);
  PlotDocument* p = w.Plot("Own");
  YAPlotTrace* main = p->FindTrace(TraceId::kMain);
  EXPECT_DOUBLE_EQ(p->yAxis.xMin, -130);
  for (int i = 0; i < 4; ++i) w.total->values[i] -= 100;
  w.total->flags |= TraceFlag::kTitleIsPlotTitle;
  main->Calculate(nullptr, 0);
  EXPECT_DOUBLE_EQ(p->yAxis.xMin, -230);
  EXPECT_DOUBLE_EQ(p->yAxis.xMax, -200);
  EXPECT_EQ(p->title, "Output Phase Noise");

  p->yAxis.SetLinearRange(-300, 0, 0, 10, 0);
  main->Calculate(nullptr, 0);
  EXPECT_DOUBLE_EQ(p->yAxis.xMin, -300);  // not auto-scaling any more
  w.total->flags &= ~TraceFlag::kAutoScaleAlways;
  p->yAxis.autoScale = 1;
  main->Calculate(nullptr, 0);
  EXPECT_DOUBLE_EQ(p->yAxis.xMin, -300);  // the result does not ask for it
}

namespace {

// A gain curve with a phase curve on the second axis whose values lie far from the gain's:
// whatever scales or reads the wrong axis shows in the numbers.
struct GainAndPhase : PlotWorld {
  GainAndPhase() {
    gain = system->Add("Gain");
    FillCurve(gain, new YALogarithmicRange(1e3, 1e6, 4, 0), {-100, -110, -120, -130}, 3);
    gain->yTitle = "Gain";
    gain->yUnits = "dB";
    gain->xUnits = "Hz";
    phase = new YARealResult("Phase", system, 200, 0, 0);
    const double degrees[] = {10, 40, 90, 170};
    phase->values.Assign(4, degrees);
    phase->computed = 1;
    phase->flags = 3;
    phase->secondary = 1;
    phase->yTitle = "Phase";
    phase->yUnits = "deg";
    gain->AddCompanion(phase);
    plot = std::make_unique<PlotDocument>("");
    plot->BindResult(doc.FindByPath("System.Gain", 0));
  }
  YARealResult* gain = nullptr;
  YARealResult* phase = nullptr;
  std::unique_ptr<PlotDocument> plot;
};

// Limits worked by hand from d = (high - low) / 10 and the 1-2-5 steps: the gain's -100 .. -130 (d 3)
// gives steps of 5; the phase's 10 .. 170 (d 16) steps of 20; both together (d 30) steps of 50.
TEST(PlotSecondAxis, EachAxisScalesFromItsOwnTraces) {
  GainAndPhase w;
  PlotDocument& p = *w.plot;
  ASSERT_EQ(p.y2Shown, 1);
  ASSERT_NE(p.FindTrace(TraceId::kSecond), nullptr);
  p.yAxis.SetLinearRange(-500, 500, 0, 10, 0);
  p.y2Axis.SetLinearRange(-500, 500, 0, 10, 0);
  Execute(p, PlotCommand::kAutoScaleY);
  EXPECT_DOUBLE_EQ(p.yAxis.xMin, -130);
  EXPECT_DOUBLE_EQ(p.yAxis.xMax, -100);
  EXPECT_DOUBLE_EQ(p.y2Axis.xMin, -500);  // untouched by the gain's command
  Execute(p, PlotCommand::kAutoScaleY2);
  EXPECT_DOUBLE_EQ(p.y2Axis.xMin, 0);
  EXPECT_DOUBLE_EQ(p.y2Axis.xMax, 180);
  EXPECT_DOUBLE_EQ(p.yAxis.xMin, -130);
}

TEST(PlotSecondAxis, RecalculatedPhaseRescalesTheSecondAxisOnly) {
  GainAndPhase w;
  PlotDocument& p = *w.plot;
  YAPlotTrace* second = p.FindTrace(TraceId::kSecond);
  ASSERT_NE(second, nullptr);
  ASSERT_DOUBLE_EQ(p.y2Axis.xMax, 180);
  for (int i = 0; i < 4; ++i) w.phase->values[i] = 100.0 * (i + 1);  // 100 .. 400: d 30, steps of 50
  second->Calculate(nullptr, 0);
  EXPECT_DOUBLE_EQ(p.y2Axis.xMin, 100);
  EXPECT_DOUBLE_EQ(p.y2Axis.xMax, 400);
  EXPECT_DOUBLE_EQ(p.yAxis.xMin, -130);
  EXPECT_DOUBLE_EQ(p.yAxis.xMax, -100);
}

TEST(PlotSecondAxis, MarkerReadsThePhaseInTheSecondAxisUnits) {
  GainAndPhase w;
  PlotDocument& p = *w.plot;
  ASSERT_EQ(Execute(p, PlotCommand::kMarkerEnable), 1);
  p.marker.SetPosition(1e4);
  const std::string& text = p.marker.text;
  // 10 kHz is the second point: -110 dB and 40 degrees.
  const std::size_t gain = text.find("-110");
  const std::size_t phase = text.find("40", gain == std::string::npos ? 0 : gain + 4);
  ASSERT_NE(gain, std::string::npos) << text;
  ASSERT_NE(phase, std::string::npos) << text;
  EXPECT_NE(text.find("dB", gain), std::string::npos) << text;
  EXPECT_NE(text.find("deg", phase), std::string::npos) << text;
  EXPECT_EQ(text.find("dB", phase), std::string::npos) << text;
}

}  // namespace
