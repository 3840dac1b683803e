// The right-click menus of the worksheet's plot objects on a real view: what their Copy gives the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "analysis/PlotMask.h"
#include "app/CYAView.h"
#include "dataflow/YAFormattedTextResult.h"
#include "platform/gui/ClipboardPicture.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotFormattedText.h"
#include "presentation/PlotSchematic.h"
#include "schematic/YADrawOptions.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/presentation/PlotWorld.h"

namespace {

// A maker gets the fixture's own world and sheet, because the plot and the text name their results
// by path in that world and take their options from that sheet.
struct ObjectCase {
  const char* name;
  DrawObject* (*make)(PlotWorld& world, CYADoc& sheet);
};

YADrawOptions OptionsOf(CYADoc& sheet) {
  // The options are returned by value but carry a pointer to the sheet's delegate, so the sheet
  // must outlive whatever is made with them.
  YADrawOptions options;
  options.docDelegate = &sheet.GetDelegate();
  return options;
}

DrawObject* MakePlot(PlotWorld& world, CYADoc& sheet) {
  RegisterPlotObjectMakers();
  // Added to the system under the name that the path "System.Total" ends in below; rename one and
  // the other has to follow.
  YARealResult* total = world.system->Add("Total");
  FillCurve(total, new YALogarithmicRange(1e3, 1e6, 4, 0), {-85, -95, -112, -135}, 3);
  return new PlotDocContext(OptionsOf(sheet), "System.Total", "Output Phase Noise", 0);
}

DrawObject* MakeResultsText(PlotWorld& world, CYADoc& sheet) {
  auto* result = world.system->Add<YAFormattedTextResult>("Ramp");
  // Two lines are dimensioned first, because the heading and the text are then written to them by
  // index, 0 and 1.
  result->lines.dimension(2);
  result->SetHeadingLine(0, "Ramp Analysis", 0);
  result->SetTextLine(1, "Ramp start frequency:  900.000 MHz", 0);
  result->computed = 1;
  return new PlotFormattedText(OptionsOf(sheet), "System.Ramp", "", 20702);
}

// Both parameters are unnamed because the symbol needs neither results nor options; they stay only
// to fit the signature of `make`.
DrawObject* MakeSchematic(PlotWorld&, CYADoc&) {
  auto* s = new PlotSchematic();
  s->LoadSymbol("VCO");
  return s;
}

class ObjectMenu : public ::testing::TestWithParam<ObjectCase> {
 protected:
  void SetUp() override {
    // The workbook is attached before the maker runs, so an object that names its result by path
    // is built for a sheet that already has one.
    sheet.SetWorkbook(&world.doc);
    // Makers return the base type, but the frame is set through YADrawRectangle. A maker of
    // another kind of object fails here, and a fatal failure in SetUp skips the test body.
    auto* object = dynamic_cast<YADrawRectangle*>(GetParam().make(world, sheet));
    ASSERT_NE(object, nullptr);
    // The centre of this frame is (400, -300), the point the test right-clicks; y is negative
    // going down the sheet.
    object->SetFrameRect({100, -100, 700, -500});
    sheet.AddObject(object);
    view.resize(480, 360);
    view.OnInitialUpdate();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
  }
  // The runner captures locals of the test body by reference, and those are gone once the body
  // returns, so it is removed before the view is destroyed.
  void TearDown() override { view.MenuHost().SetRunner(nullptr); }

  PlotWorld world;
  CYADoc sheet;
  CYAView view{sheet};
};

TEST_P(ObjectMenu, RightClickCopyPutsThePictureOfTheObjectOnTheClipboard) {
  // The clipboard is shared by the whole run. Clearing it keeps a picture copied by an earlier
  // case from passing for this one.
  QApplication::clipboard()->clear();
  bool copyShown = false, copyEnabled = false;
  // The runner takes the place of the user: it gets the menu as built and returns the chosen
  // action, or null when Copy is not there.
  view.MenuHost().SetRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* action : menu.actions()) {
      if (action->text() != "&Copy" && action->text() != "Copy") continue;
      copyShown = true;
      copyEnabled = action->isEnabled();
      return action;
    }
    return nullptr;
  });
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, view.LogicalToDevicePoint({400, -300}));
  ASSERT_TRUE(copyShown);
  EXPECT_TRUE(copyEnabled);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // The object's frame, 601 by 401 units, widened by one unit: 60.2 by 40.2 mm.
  const QString svg = QString::fromUtf8(data->data(platform::gui::ClipboardPicture::kSvgMimeType));
  EXPECT_TRUE(svg.contains("width=\"60.2mm\"")) << svg.left(300).toStdString();
  EXPECT_TRUE(svg.contains("height=\"40.2mm\"")) << svg.left(300).toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Objects, ObjectMenu, ::testing::Values(
    ObjectCase{"Plot", MakePlot},
    ObjectCase{"ResultsText", MakeResultsText},
    ObjectCase{"Schematic", MakeSchematic}),
    [](const ::testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });
// clang-format on

// A phase-noise plot with a limit mask, right-clicked on a real view: "Mask" > "Show" is answered.
TEST(ObjectMenuMask, ShowFromTheRightClickMenuTogglesTheMask) {
  PlotWorld world;
  CYADoc sheet;
  sheet.SetWorkbook(&world.doc);
  RegisterPlotObjectMakers();
  YARealResult* total = world.system->Add("Total");
  FillCurve(total, new YALogarithmicRange(1e3, 1e6, 4, 0), {-85, -95, -112, -135}, 3);
  auto* maskResult = new YAMaskResult("Mask", world.system, 90, 0, 0);
  PlotMask mask;
  std::string errors;
  mask.name = "Spec";
  // The limits start 5 above the curve (-80 against -85) and end 10 above it (-125 against -135).
  ASSERT_TRUE(mask.ParseText("1k, -80, 10k, -90, 100k, -105, 1M, -125\r", errors)) << errors;
  mask.FillResult(*maskResult);
  // The mask joins the result before the plot is made from it; the assertions on the plot's
  // document further down rely on the mask being known from the start.
  total->AddCompanion(maskResult);
  auto* plot = new PlotDocContext(OptionsOf(sheet), "System.Total", "Output Phase Noise", 0);
  plot->SetFrameRect({100, -100, 700, -500});
  sheet.AddObject(plot);
  CYAView view{sheet};
  view.resize(480, 360);
  view.OnInitialUpdate();
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.setFocus();
  PlotDocument& doc = *plot->plotDoc;
  // The starting state is a mask that is present but hidden, without which the toggling below
  // would prove nothing.
  ASSERT_EQ(doc.hasMask, 1);
  ASSERT_EQ(doc.maskShown, 0);

  std::vector<std::pair<bool, bool>> seen;  // enabled, checked
  view.MenuHost().SetRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* action : menu.actions()) {
      QMenu* sub = action->menu();
      if (!sub || action->text() != "Mask") continue;
      // The submenu is never popped up here, so its signal is sent by hand; slots that bring its
      // items up to date on opening thus run before their state is read.
      emit sub->aboutToShow();
      for (QAction* item : sub->actions()) {
        if (item->text() != "Show") continue;
        seen.emplace_back(item->isEnabled(), item->isChecked());
        return item;
      }
    }
    return nullptr;
  });
  const QPoint at = view.LogicalToDevicePoint({400, -300});
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
  EXPECT_EQ(doc.maskShown, 1);
  ASSERT_NE(doc.FindTrace(TraceId::kMask), nullptr);
  EXPECT_EQ(doc.FindTrace(TraceId::kMask)->shown, 1);
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
  EXPECT_EQ(doc.maskShown, 0);
  EXPECT_EQ(doc.FindTrace(TraceId::kMask)->shown, 0);
  // Removed while `seen` still exists: locals go in reverse order, so `seen` is destroyed before
  // the view that holds the runner.
  view.MenuHost().SetRunner(nullptr);
  // Each pair is read before its action takes effect, so the first opening finds Show unchecked
  // and the second finds it checked.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}}));
}

}  // namespace
