// A plot with its marker and a limit mask drawn through the painter, and the marker's position dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "analysis/PlotMask.h"
#include "controls/ELDblEdit.h"
#include "controls/EditELDoubleDlg.h"
#include "controls/MarkerPositionDialog.h"
#include "platform/core/RecordingDrawContext.h"
#include "platform/gui/RenderTargets.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotPeripheryCommands.h"
#include "schematic/YADrawOptions.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/presentation/PlotWorld.h"

namespace {

// The plot is built last and finds its curve by the path "System.Total", so the values, titles and
// mask companion are in place by then. Being the last member, it is also destroyed before the mask
// and the world it draws from.
struct MaskedPlot : PlotWorld {
  MaskedPlot() {
    RegisterPlotObjectMakers();
    YARealResult* total = system->Add("Total");
    // Four values from 1 kHz to 1 MHz, one for each decade.
    FillCurve(total, new YALogarithmicRange(1e3, 1e6, 4, 0), {-85, -95, -112, -135}, 3);
    total->xUnits = "Hz";
    total->yUnits = "dBc/Hz";
    total->xTitle = "Offset";
    total->yTitle = "Phase Noise";
    auto* maskResult = new YAMaskResult("Mask", system, 90, 0, 0);
    std::string errors;
    mask.name = "Spec";
    // Pairs of offset and level at the curve's own four offsets. The curve stays below the mask by
    // 5, 5, 7 and 10 dB.
    mask.ParseText("1k, -80, 10k, -90, 100k, -105, 1M, -125\r", errors);
    mask.FillResult(*maskResult);
    total->AddCompanion(maskResult);
    YADrawOptions options;
    options.docDelegate = &sheet;
    sheet.view = nullptr;
    plot = std::make_unique<PlotDocContext>(options, "System.Total", "Output Phase Noise", 0);
    // The frame is given as left, top, right, bottom with y up, so the top is the larger number;
    // its 800 by 600 units match the image drawn below, one unit per pixel.
    plot->SetFrameRect({0, 600, 800, 0});
  }
  PlotMask mask;
  std::unique_ptr<PlotDocContext> plot;
};

TEST(PlotMarkerRender, PlotWithMarkerAndMaskAt100And200Percent) {
  MaskedPlot w;
  PlotDocument& doc = *w.plot->plotDoc;
  // Checked first because the show command is only enabled for a plot that has a mask.
  ASSERT_EQ(doc.hasMask, 1);
  ASSERT_EQ(doc.OnCommand(PlotCommand::kMaskShow, platform::CommandCode::Execute, nullptr, nullptr), 1);
  ASSERT_EQ(doc.OnCommand(PlotCommand::kMarkerEnable, platform::CommandCode::Execute, nullptr, nullptr), 1);
  for (double ratio : {1.0, 2.0}) {
    const QImage image = platform::gui::RenderToImage(
        800, 600, platform::Rgb(255, 255, 255),
        [&](platform::DrawContext& dc) {
          dc.SetMapping({0, 0, 800, 600}, {0, 0, 800, 600});
          w.plot->Draw(dc, false);
        },
        ratio);
    EXPECT_TRUE(platform::gui::SavePng(
        image, guitest::RenderDir() + "plot-marker-mask" + (ratio > 1 ? "-200.png" : "-100.png")));
  }
  // The marker starts in the middle of the logarithmic axis: the square root of 1e3 * 1e6 is about
  // 31623 Hz.
  EXPECT_NE(doc.marker.text.find("31.6kHz"), std::string::npos) << doc.marker.text;
}

// Returns what OnCommand returns, which the tests expect to be 1 for a command that was handled.
int Execute(PlotDocument& doc, unsigned id) {
  return doc.OnCommand(id, platform::CommandCode::Execute, nullptr, nullptr);
}

// Asks for the state without running the command, so it can be called between steps without
// changing what is shown.
platform::CommandState StateOf(PlotDocument& doc, unsigned id) {
  platform::CommandState state(id);
  doc.OnCommand(id, platform::CommandCode::UpdateState, &state, nullptr);
  return state;
}

// The lines of text the plot drew, as (top, bottom) of each: the recording's text is as high as its font.
std::vector<std::pair<double, double>> TextRows(const std::vector<std::string>& calls, double height) {
  std::vector<std::pair<double, double>> rows;
  for (const std::string& call : calls) {
    double x = 0, y = 0;
    // Only a call that yields both coordinates counts; other drawing calls fail to match and are
    // skipped. y is the top of the text, and as y runs up the bottom is y - height.
    if (std::sscanf(call.c_str(), "DrawText(%lf, %lf,", &x, &y) == 2) rows.emplace_back(y, y - height);
  }
  return rows;
}

// The command changes maskShown and the trace at once, but the note count is worked out while
// drawing, so each toggle needs a Draw before noteLineCount is read.
TEST(PlotMask, ShowTogglesTheMaskAndItsNoteAndIsCheckedWhileShown) {
  MaskedPlot w;
  PlotDocument& doc = *w.plot->plotDoc;
  ASSERT_EQ(doc.maskShown, 0);
  EXPECT_TRUE(StateOf(doc, PlotCommand::kMaskShow).IsEnabled());
  EXPECT_EQ(StateOf(doc, PlotCommand::kMaskShow).GetCheck(), 0);
  platform::RecordingDrawContext dc;
  w.plot->Draw(dc, false);
  EXPECT_EQ(doc.noteLineCount, 0);

  ASSERT_EQ(Execute(doc, PlotCommand::kMaskShow), 1);
  EXPECT_EQ(doc.maskShown, 1);
  EXPECT_EQ(doc.FindTrace(1001)->shown, 1);
  EXPECT_EQ(StateOf(doc, PlotCommand::kMaskShow).GetCheck(), 1);
  w.plot->Draw(dc, false);
  EXPECT_EQ(doc.noteLineCount, 1);  // the mask's note

  ASSERT_EQ(Execute(doc, PlotCommand::kMaskShow), 1);
  EXPECT_EQ(doc.maskShown, 0);
  // The mask's trace can still be found after hiding; only its shown flag changes.
  EXPECT_EQ(doc.FindTrace(1001)->shown, 0);
  EXPECT_EQ(StateOf(doc, PlotCommand::kMaskShow).GetCheck(), 0);
  w.plot->Draw(dc, false);
  EXPECT_EQ(doc.noteLineCount, 0);

  // Without a mask there is nothing to show.
  doc.hasMask = 0;
  EXPECT_FALSE(StateOf(doc, PlotCommand::kMaskShow).IsEnabled());
}

// The marker's readout and the notes under the plot never share a line, the marker switched on
// before or after the mask is shown.
TEST(PlotMask, MarkerReadoutAndNotesDoNotOverlap) {
  for (bool markerFirst : {false, true}) {
    SCOPED_TRACE(markerFirst ? "marker first" : "mask first");
    // A new plot for each order, so nothing switched on in the first round carries over.
    MaskedPlot w;
    PlotDocument& doc = *w.plot->plotDoc;
    platform::RecordingDrawContext first;
    // Draws once with neither shown, so the later draw has to make room on a plot that was already
    // laid out. It uses its own recorder to keep these calls out of the rows examined below.
    w.plot->Draw(first, false);
    ASSERT_EQ(Execute(doc, markerFirst ? PlotCommand::kMarkerEnable : PlotCommand::kMaskShow), 1);
    ASSERT_EQ(Execute(doc, markerFirst ? PlotCommand::kMaskShow : PlotCommand::kMarkerEnable), 1);
    platform::RecordingDrawContext dc;
    w.plot->Draw(dc, false);
    ASSERT_EQ(doc.noteLineCount, 1);
    const double height = doc.lineHeight;
    const auto rows = TextRows(dc.Calls(), height);
    std::vector<std::pair<double, double>> readout, notes;
    for (const auto& row : rows) {
      // Rows are told apart by their top alone. If the readout and the note had the same top,
      // every such row would land in both lists and the check for exactly one note would fail.
      if (row.first == doc.marker.labelY) readout.push_back(row);
      if (row.first == doc.notesY) notes.push_back(row);
    }
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_FALSE(readout.empty());
    const double readoutTop = doc.marker.labelY, readoutBottom = readoutTop - height;
    const double noteTop = doc.notesY, noteBottom = noteTop - height;
    // With y up, the bands are apart when one ends at or above the start of the other. At a height
    // of 20, a readout at 60..40 and a note at 40..20 touch but pass.
    EXPECT_TRUE(readoutBottom >= noteTop || readoutTop <= noteBottom)
        << "readout " << readoutTop << ".." << readoutBottom << ", note " << noteTop << ".." << noteBottom;
  }
}

TEST(PlotMarkerRender, PositionDialogTakesTheTypedValue) {
  MaskedPlot w;
  PlotDocument& doc = *w.plot->plotDoc;
  doc.OnCommand(PlotCommand::kMarkerEnable, platform::CommandCode::Execute, nullptr, nullptr);
  InstallMarkerPositionDialog(nullptr);
  // Queued before the command runs, because the command returns only after the dialog has closed;
  // the timer fires inside the dialog's own event loop.
  QTimer::singleShot(0, [] {
    auto* open = dynamic_cast<EditELDoubleDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->windowTitle(), "Marker Location");
    QTest::keyClicks(open->Edit(), "5M");
    QTest::keyClick(open->Edit(), Qt::Key_Return);
  });
  doc.OnCommand(PlotCommand::kMarkerPosition, platform::CommandCode::Execute, nullptr, nullptr);
  // Removes the runner again, so later tests in the same program do not open this dialog.
  SetMarkerPositionRunner(nullptr);
  EXPECT_EQ(doc.marker.position, 1e6);  // 5 MHz clamped to the axis
}

}  // namespace
