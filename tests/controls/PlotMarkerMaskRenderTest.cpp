// A plot with its marker and a limit mask drawn through the painter, and the marker's position dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include "analysis/PlotMask.h"
#include "controls/ELDblEdit.h"
#include "controls/EditELDoubleDlg.h"
#include "controls/MarkerPositionDialog.h"
#include "platform/gui/RenderTargets.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotPeripheryCommands.h"
#include "schematic/YADrawOptions.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/presentation/PlotWorld.h"

namespace {

struct MaskedPlot : PlotWorld {
  MaskedPlot() {
    RegisterPlotObjectMakers();
    YARealResult* total = system->Add("Total");
    FillCurve(total, new YALogarithmicRange(1e3, 1e6, 4, 0), {-85, -95, -112, -135}, 3);
    total->xUnits = "Hz";
    total->yUnits = "dBc/Hz";
    total->xTitle = "Offset";
    total->yTitle = "Phase Noise";
    auto* maskResult = new YAMaskResult("Mask", system, 90, 0, 0);
    std::string errors;
    mask.name = "Spec";
    mask.ParseText("1k, -80, 10k, -90, 100k, -105, 1M, -125\r", errors);
    mask.FillResult(*maskResult);
    total->AddCompanion(maskResult);
    YADrawOptions options;
    options.docDelegate = &sheet;
    sheet.view = nullptr;
    plot = std::make_unique<PlotDocContext>(options, "System.Total", "Output Phase Noise", 0);
    plot->SetFrameRect({0, 600, 800, 0});
  }
  PlotMask mask;
  std::unique_ptr<PlotDocContext> plot;
};

TEST(PlotMarkerRender, PlotWithMarkerAndMaskAt100And200Percent) {
  MaskedPlot w;
  PlotDocument& doc = *w.plot->plotDoc;
  ASSERT_EQ(doc.hasMask, 1);
  doc.maskShown = 1;
  doc.FindTrace(1001)->shown = 1;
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
  EXPECT_NE(doc.marker.text.find("31.6kHz"), std::string::npos) << doc.marker.text;
}

TEST(PlotMarkerRender, PositionDialogTakesTheTypedValue) {
  MaskedPlot w;
  PlotDocument& doc = *w.plot->plotDoc;
  doc.OnCommand(PlotCommand::kMarkerEnable, platform::CommandCode::Execute, nullptr, nullptr);
  InstallMarkerPositionDialog(nullptr);
  QTimer::singleShot(0, [] {
    auto* open = dynamic_cast<EditELDoubleDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->windowTitle(), "Marker Location");
    QTest::keyClicks(open->Edit(), "5M");
    QTest::keyClick(open->Edit(), Qt::Key_Return);
  });
  doc.OnCommand(PlotCommand::kMarkerPosition, platform::CommandCode::Execute, nullptr, nullptr);
  SetMarkerPositionRunner(nullptr);
  EXPECT_EQ(doc.marker.position, 1e6);  // 5 MHz clamped to the axis
}

}  // namespace
