// The plot marker over a bound plot: placing, clamping, readouts, drawing and the areas a move repaints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/RecordingDrawContext.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotMarker.h"
#include "presentation/PlotPeripheryCommands.h"
#include "schematic/YADrawOptions.h"
#include "tests/presentation/PlotWorld.h"

namespace {

// A curve over 1 kHz to 1 MHz on a log X axis; pixels 100 to 1100 across, 100 to 600 up.
struct MarkerWorld : PlotWorld {
  // The flags go straight to the curve through FillCurve. The axis ranges are set by hand so that
  // the pixels below can be worked out: 1000 across for three decades is 333.3 a decade, and 500
  // up for 60 dB is 8.33 a dB.
  explicit MarkerWorld(std::uint32_t flags = 3) {
    total = system->Add("Total");
    FillCurve(total, new YALogarithmicRange(1e3, 1e6, 4, 0), {-80, -90, -100, -110}, flags);
    total->xUnits = "Hz";
    plot = std::make_unique<PlotDocument>("Plot");
    plot->BindResult(doc.FindByPath("System.Total", 0));
    plot->xAxis.SetLogRange(1e3, 1e6, 0);
    plot->xAxis.SetPixelRange(100, 1100);
    plot->yAxis.SetLinearRange(-120, -60, 0, 6, 0);
    plot->yAxis.SetPixelRange(100, 600);
    marker = &plot->marker;
    marker->SetLabelPosition(100, 40);
  }
  YARealResult* total = nullptr;
  std::unique_ptr<PlotDocument> plot;
  // Points into plot and owns nothing, so it holds as long as plot is neither reset nor replaced.
  PlotMarker* marker = nullptr;
};

// The Y value tells log interpolation from linear: 31.6 kHz is halfway between 10 and 100 kHz in
// log x, giving -95.0, while linear interpolation would give about -92.4.
TEST(PlotMarker, CentreOfALogAxisIsTheGeometricMean) {
  MarkerWorld w;
  w.marker->SetPosition(w.plot->xAxis.GetCentre());
  EXPECT_NEAR(w.marker->position, std::sqrt(1e3 * 1e6), 1e-6);  // 31.6 kHz
  EXPECT_EQ(w.marker->cursorX, 600);                            // halfway across in log x
  // Interpolated in log x between 10 kHz (-90) and 100 kHz (-100).
  EXPECT_NE(w.marker->text.find("31.6"), std::string::npos) << w.marker->text;
  EXPECT_NE(w.marker->text.find("-95.0"), std::string::npos) << w.marker->text;
  EXPECT_EQ(w.marker->text.substr(w.marker->text.size() - 6), "      ");
  EXPECT_EQ(w.marker->intersectionVisible, 1);
}

TEST(PlotMarker, TypedPositionIsClampedToTheAxis) {
  MarkerWorld w;
  w.marker->SetPosition(5e9);
  EXPECT_EQ(w.marker->position, 1e6);
  // A log axis has no place for -3. The lower limit, 1 kHz, takes its place, and the cursor lands
  // on the axis's first pixel.
  w.marker->SetPosition(-3);
  EXPECT_EQ(w.marker->position, 1e3);
  EXPECT_EQ(w.marker->cursorX, 100);
}

TEST(PlotMarker, ForbiddenReadoutShowsOnlyX) {
  // The flag is added to the default 3, so this curve differs from the other tests' in that bit
  // alone.
  MarkerWorld w(3 | TraceFlag::kNoMarker);
  w.marker->SetPosition(1e4);
  // Comparing the whole string, trailing spaces included, proves that no Y value slipped in.
  EXPECT_EQ(w.marker->text, w.plot->xAxis.FormatValueWithUnits(1e4, 2) + "      ");
}

TEST(PlotMarker, ValueOutsideTheYRangeDrawsNoBoxesButIsShown) {
  MarkerWorld w;
  // Every point of the curve, -80 down to -110, now lies below the axis. The pixel range stays at
  // 100 to 600, which is why the vertical line still ends at 600.
  w.plot->yAxis.SetLinearRange(-60, 0, 0, 6, 0);
  w.marker->SetPosition(1e4);
  EXPECT_EQ(w.marker->intersectionVisible, 0);
  EXPECT_NE(w.marker->text.find("-90.0"), std::string::npos) << w.marker->text;
  platform::RecordingDrawContext dc;
  w.marker->Draw(dc);
  const auto& calls = dc.Calls();
  // The intersection box is recorded as a Polyline call, so counting calls with that prefix counts
  // boxes.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("Polyline", 0) == 0; }),
            0);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "LineTo(433, 600)"), calls.end());
}

TEST(PlotMarker, DrawsDottedLineBoxAndReadoutPuttingThePenBack) {
  MarkerWorld w;
  w.marker->SetPosition(1e4);
  platform::RecordingDrawContext dc;
  const platform::Pen before = dc.GetPen();
  // 10 kHz is one decade of three, so x is 100 + 333.3, cut to 433. The box reaches 3 units each
  // way from (433, 349), and its fifth point repeats the first to close it.
  w.marker->Draw(dc);
  const auto& calls = dc.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveTo(433, 100)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "LineTo(433, 600)"), calls.end());
  // -90 dB is 30 dB above the bottom of 60 dB over 500 pixels: 350, which the axis truncates to 349.
  EXPECT_NE(
      std::find(calls.begin(), calls.end(), "Polyline(430, 346, 436, 346, 436, 352, 430, 352, 430, 346)"),
      calls.end());
  EXPECT_EQ(dc.GetPen().style, before.style);
  EXPECT_EQ(dc.GetPen().colour, before.colour);
}

TEST(PlotMarker, DraggingRepaintsTheOldAndNewCursorAreasAndTheReadout) {
  MarkerWorld w;
  w.marker->SetPosition(1e4);
  std::vector<platform::LogicalRect> repainted;
  // Hooked up after the first placing, so the list starts empty and holds just what Refresh and
  // the drags ask for.
  w.marker->invalidate = [&](const platform::LogicalRect& r) { repainted.push_back(r); };
  w.plot->Refresh();
  EXPECT_TRUE(repainted.empty());
  // The height of 5000 is far above the plot, yet the strips checked below keep to the plot's own
  // height.
  w.marker->DragTo(800, 5000);
  // The order matters to the checks below: the strip the cursor left, the strip it entered, then
  // the readout. The assertion stops the test before the indexing if one is absent.
  ASSERT_EQ(repainted.size(), 3u);
  // 10 kHz is a third of the way across three decades.
  EXPECT_EQ(repainted[0].left, 433 - 4);
  // Four units each side cover the box's three with one to spare: the box spans 430 to 436, the
  // strip 429 to 437.
  EXPECT_EQ(repainted[0].right, 433 + 4);
  EXPECT_EQ(repainted[1].left, 800 - 4);
  EXPECT_EQ(repainted[1].right, 800 + 4);
  // The plot's 100 to 600, widened by the same four units. Y grows upward here, so bottom is the
  // smaller number.
  EXPECT_EQ(repainted[0].bottom, 96);
  EXPECT_EQ(repainted[0].top, 604);
  // The readout line, below the plot.
  EXPECT_LE(repainted[2].top, 100);
  // Pixel 800 is 700 of 1000 across, 0.7 of three decades, so the marker stands at 1 kHz x 10^2.1,
  // about 125.9 kHz.
  EXPECT_NEAR(w.marker->position, 1e3 * std::pow(1e3, 0.7), 1e-3);
  // A drag past the frame stops at its edge.
  w.marker->DragTo(5000, 0);
  EXPECT_EQ(w.marker->handleX, 1100);
  EXPECT_NEAR(w.marker->position, 1e6, 1e-3);
}

TEST(PlotMarker, FirstPlacingStartsAtTheAxisMinimum) {
  MarkerWorld w;
  // A marker outside the plot that borrows the plot's axes. It is declared after w, so it is
  // destroyed before the axes it points to.
  PlotMarker fresh;
  fresh.Setup(29, &w.plot->xAxis, &w.plot->yAxis, &w.plot->y2Axis, {});
  fresh.PlaceCursor();
  EXPECT_EQ(fresh.placed, 1);
  EXPECT_EQ(fresh.position, 1e3);
  EXPECT_EQ(fresh.cursorX, 100);
  EXPECT_EQ(fresh.cursorY, 100);
  EXPECT_EQ(fresh.mainX, 100);
  EXPECT_EQ(fresh.handleY, 100);
}

}  // namespace

namespace {

TEST(MarkerCommands, EnableCentresDisableHidesPositionTakesTheTypedValue) {
  MarkerWorld w;
  // OnCommand answers 1 for a command it handled. Execute needs no state object, hence the null.
  auto run = [&](unsigned id) {
    return w.plot->OnCommand(id, platform::CommandCode::Execute, nullptr, nullptr);
  };
  EXPECT_EQ(run(PlotCommand::kMarkerEnable), 1);
  EXPECT_EQ(w.plot->markerEnabled, 1);
  EXPECT_NEAR(w.marker->position, 31622.7766, 1e-3);
  std::string caption, prompt;
  // Takes the place of the dialog: it records the texts it was given, types 2 MHz through the
  // value reference and answers true for OK.
  SetMarkerPositionRunner([&](const std::string& c, const std::string& p, const std::string&, double& value) {
    caption = c;
    prompt = p;
    value = 2e6;
    return true;
  });
  EXPECT_EQ(run(PlotCommand::kMarkerPosition), 1);
  // The runner outlives the test unless removed, and its lambda refers to the local caption and
  // prompt.
  SetMarkerPositionRunner(nullptr);
  EXPECT_EQ(caption, "Marker Location");
  EXPECT_EQ(prompt, "Edit marker location");
  EXPECT_EQ(w.marker->position, 1e6);  // clamped to the axis
  platform::CommandState state(PlotCommand::kMarkerPosition);
  w.plot->OnCommand(PlotCommand::kMarkerPosition, platform::CommandCode::UpdateState, &state, nullptr);
  EXPECT_TRUE(state.IsEnabled());
  EXPECT_EQ(run(PlotCommand::kMarkerDisable), 1);
  EXPECT_EQ(w.plot->markerEnabled, 0);
}

}  // namespace

namespace {

TEST(MarkerCommands, EnableTakesTheHandlesAwayAndBackAndADragRepaintsOnlyItsStrips) {
  PlotWorld w;
  RegisterPlotObjectMakers();
  YARealResult* total = w.system->Add("Total");
  FillCurve(total, new YALogarithmicRange(1e3, 1e6, 4, 0), {-80, -90, -100, -110});
  YADrawOptions options;
  options.docDelegate = &w.sheet;
  PlotDocContext plot(options, "System.Total", "Noise", 0);
  plot.SetFrameRect({0, 600, 800, 0});
  platform::RecordingDrawContext dc;
  // DragTo below works from the X axis's start pixel, which is not known until the plot has been
  // laid out, so this draw must come first.
  plot.Draw(dc, false);  // lays the plot out
  PlotDocument& doc = *plot.plotDoc;
  ASSERT_EQ(doc.OnCommand(PlotCommand::kMarkerEnable, platform::CommandCode::Execute, nullptr, nullptr), 1);
  // Handles are made when an object is selected, so enabling ends the selection and selects the
  // plot again to let the marker's handle join them.
  EXPECT_EQ(w.view.selectionsEnded, 1);
  EXPECT_EQ(w.view.selected, &plot);
  // Enabling may have asked for repaints of its own. Clearing the list and noting the full-repaint
  // count leaves the drag's requests to be judged alone.
  w.view.invalidated.clear();
  const int allBefore = w.view.invalidatedAll;
  doc.marker.DragTo(doc.xAxis.start + 10, 0);
  ASSERT_EQ(w.view.invalidated.size(), 3u);
  EXPECT_EQ(w.view.invalidatedAll, allBefore);
  // The strip the cursor left is a few units wide, not the plot.
  EXPECT_LT(w.view.invalidated[0].right - w.view.invalidated[0].left, 12);
  EXPECT_EQ(doc.OnCommand(PlotCommand::kMarkerDisable, platform::CommandCode::Execute, nullptr, nullptr), 1);
  EXPECT_EQ(w.view.selectionsEnded, 2);
}

}  // namespace
