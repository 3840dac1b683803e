// Tests of the worksheet view: zoom and its extents, the minimum pixels per inch, fit mode, snapping and the
// control key, the zoom prompt, the watermark, printing at the zoom and the copied picture's size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "app/CYADesktopWorkbookDoc.h"
#include "app/CYAView.h"
#include "app/CYAViewMapping.h"
#include "app/CYAWorkbookView.h"
#include "app/DialogEditText.h"
#include "app/YAViewer.h"
#include "dataflow/CEdListView.h"
#include "dataflow/YATextMessageLog.h"
#include "platform/core/DrawContext.h"
#include "platform/core/RecordingDrawContext.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/ClipboardPicture.h"
#include "platform/gui/Printing.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// A filled box that records the commands it is sent.
class Box : public DrawObject {
 public:
  // The rectangle becomes the object's bounds, which Draw, Clone and the sheet all work from.
  Box(DrawRect r, platform::Colour colour) : colour_(colour) { bounds = r; }
  void Draw(platform::DrawContext& dc, bool) override {
    dc.SetPen(platform::Pen{0, 0, platform::PenStyle::Solid});
    dc.SetBrush(platform::Brush{colour_, false});
    // LogicalRect takes left, bottom, right, top, so the bottom, the smaller y, goes in first.
    dc.Rectangle(platform::LogicalRect{double(bounds.left), double(bounds.bottom), double(bounds.right),
                                       double(bounds.top)});
  }
  int ApplyCommand(int code, void*) override {
    // Kept in order of arrival, so a test can check both which commands came and how many.
    commands.push_back(code);
    return 0;
  }
  int CreateHandles(YASelectManager*, bool) override { return 0; }
  // The copy has the same bounds and colour but starts with an empty command list.
  DrawObject* Clone(bool) const override { return new Box(bounds, colour_); }
  std::string Describe(bool) const override { return "box"; }
  bool CopyStateFrom(const DrawObject&, DocDelegate*) override { return true; }

  std::vector<int> commands;

 private:
  platform::Colour colour_;
};

// clang-format off
struct ZoomCase { int zoom; int windowExtent; };
class ZoomExtent : public ::testing::TestWithParam<ZoomCase> {};
// An inch is 254 units of 0.1 mm, so the extent at 100 % is 254; twice the zoom halves it to 127,
// half the zoom doubles it to 508.
TEST_P(ZoomExtent, IsTheInchOfUnitsOverTheZoomRoundedHalfUp) {
  CYAViewMapping m;
  m.SetZoom(GetParam().zoom);
  EXPECT_EQ(m.WindowExtent(), GetParam().windowExtent);
}
// 25400 / zoom: 63.5 rounds up to 64, 169.3 down to 169.
INSTANTIATE_TEST_SUITE_P(Zooms, ZoomExtent, ::testing::Values(
    ZoomCase{100, 254}, ZoomCase{200, 127}, ZoomCase{150, 169}, ZoomCase{400, 64},
    ZoomCase{125, 203}, ZoomCase{50, 508}, ZoomCase{25, 1016}));

// An empty `zoom` means that the value is refused.
struct TypedZoom { double typed; std::optional<int> zoom; };
class ZoomPromptValue : public ::testing::TestWithParam<TypedZoom> {};
TEST_P(ZoomPromptValue, TakesTheIntegerPartWithinTwentyFiveToFourHundred) {
  EXPECT_EQ(CYAViewMapping::ZoomFromValue(GetParam().typed), GetParam().zoom);
}
// The last two are not ordinary numbers: they have no integer part to take and must be refused
// like any value out of range.
INSTANTIATE_TEST_SUITE_P(Values, ZoomPromptValue, ::testing::Values(
    TypedZoom{24.9, std::nullopt}, TypedZoom{25, 25}, TypedZoom{25.99, 25}, TypedZoom{400.9, 400},
    TypedZoom{401, std::nullopt}, TypedZoom{-100, std::nullopt},
    TypedZoom{std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    TypedZoom{std::numeric_limits<double>::infinity(), std::nullopt}));

struct SnapCase { DrawPoint in; DrawPoint out; };
class Snapping : public ::testing::TestWithParam<SnapCase> {};
// Half of the spacing of 25 is 12.5, so the whole coordinates 12 and 13 lie on either side of it:
// 12 goes to 0 and 13 to 25. One spacing further, 37 goes to 25 and 38 to 50.
TEST_P(Snapping, RoundsXHalfUpAndYSymmetricallyAboutZero) {
  EXPECT_EQ(CYAViewMapping::Snap(GetParam().in, 25, 25), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Points, Snapping, ::testing::Values(
    SnapCase{{12, -12}, {0, 0}}, SnapCase{{13, -13}, {25, -25}}, SnapCase{{-13, 13}, {-25, 25}},
    SnapCase{{-12, -13}, {0, -25}}, SnapCase{{-12, 12}, {0, 0}}, SnapCase{{37, 38}, {25, 50}},
    SnapCase{{-38, -37}, {-50, -25}}));
// clang-format on

// The scroll extent of a 2600 by 1900 sheet: an object past its right or bottom edge widens it to that
// object's edge and 50 units more; objects inside it or flush with its edges, or left of and above its
// corner, leave it as it is.
struct ExtentCase {
  std::vector<DrawRect> objects;
  DrawSize extent;
};
class ScrollExtent : public ::testing::TestWithParam<ExtentCase> {};
// The farthest edge decides: of two objects reaching down to -2000 and -2001, the second gives
// 2001 + 50 = 2051. Corners may come in either order, so a rectangle from 2700 back to 1000 widens
// the sheet to 2700 + 50 = 2750.
TEST_P(ScrollExtent, TakesInEveryObjectWithItsMargin) {
  EXPECT_EQ(CYAViewMapping::ExtentTakingIn({2600, 1900}, GetParam().objects), GetParam().extent);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(Objects, ScrollExtent, ::testing::Values(
    ExtentCase{{}, {2600, 1900}},
    ExtentCase{{{100, -100, 900, -800}}, {2600, 1900}},
    ExtentCase{{{0, -1900, 2600, 0}}, {2600, 1900}},
    ExtentCase{{{0, -1500, 900, -2000}, {1000, -2001, 1901, -1500}}, {2600, 2051}},
    ExtentCase{{{2700, -100, 1000, -800}}, {2750, 1900}},
    ExtentCase{{{-500, 300, -100, 100}}, {2600, 1900}}));
// clang-format on

TEST(CYAViewMapping, TheCopiedPictureIsWidenedByOneUnitRightAndAtTheTop) {
  // A selection 100 by 50 units, its corners in any order.
  const DrawRect picture = CYAViewMapping::PictureBounds(DrawRect{100, -20, 0, -70});
  // The corners are put in order first. Then the right edge goes from 100 to 101 and the top from
  // -20 to -19, while left and bottom stay.
  EXPECT_EQ(picture, (DrawRect{0, -70, 101, -19}));
  // A unit is ten hundredths of a millimetre: 101 units across give 1010, and the 51 from -70 to
  // -19 give 510.
  EXPECT_EQ(CYAViewMapping::PictureSizeHundredthsMm(picture), (DrawSize{1010, 510}));
}

class CYAViewTest : public ::testing::Test {
 protected:
  // The view gets its size but is not shown; tests that need a window on the screen show it
  // themselves.
  void SetUp() override {
    view.resize(600, 400);
    view.OnInitialUpdate();
  }
  // The view's pixels across `units` logical units from the origin.
  double Pixels(int units) const {
    // Taking the difference of two mapped points cancels the scroll position and the origin. Both
    // are whole pixels, hence the tolerance of 0.5 in the tests.
    return view.LogicalToDevicePoint({units, 0}).x() - view.LogicalToDevicePoint({0, 0}).x();
  }
  // Runs `act` on the next modal dialog once it is open.
  template <typename Dialog, typename Act>
  void OnNextModal(Act act) {
    // Queued before the command runs and fired by the dialog's own event loop, since the command
    // blocks in it. `act` is captured by copy because this call has returned by then. It must
    // close the dialog, or the command would not return.
    QTimer::singleShot(0, [act] {
      auto* open = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(open, nullptr);
      act(*open);
    });
  }

  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  CYADoc sheet;
  CYAView view{sheet};
};

TEST_F(CYAViewTest, AScreenBelowTheMinimumPixelsPerInchIsRaisedToIt) {
  // A precondition: on a screen of 110 or more pixels per inch the minimum would not come into
  // play.
  ASSERT_LT(view.viewport()->logicalDpiX(), 110) << "the offscreen screen has 96 pixels per inch";
  EXPECT_EQ(sheet.GetView(), &view);
  // 254 units are one inch, so they must cover 110 pixels and not the screen's own 96.
  EXPECT_NEAR(Pixels(254), 110, 0.5);
  // The sheet of 2600 units scrolls by what the window does not show.
  EXPECT_EQ(view.horizontalScrollBar()->maximum(),
            std::lround(2600 * 110 / 254.0) - view.viewport()->width());
  // 1900 * 110 / 254 is 822.8, so the sheet is 823 pixels high, and the bar covers what the
  // viewport leaves out.
  EXPECT_EQ(view.verticalScrollBar()->maximum(), std::lround(1900 * 110 / 254.0) - view.viewport()->height());
}

TEST_F(CYAViewTest, ZoomCommandsScaleTheSheetAndMakeItsTextsMeasureAgain) {
  auto* box = new Box({0, -100, 100, 0}, 0xFF0000);
  sheet.AddObject(box);
  EXPECT_EQ(view.OnCommand(CYAView::kZoom200, platform::CommandCode::Execute, nullptr, nullptr), 1);
  EXPECT_EQ(view.Zoom(), 200);
  // At 200 % the inch on the screen holds only 127 units.
  EXPECT_NEAR(Pixels(127), 110, 0.5);
  // One change of zoom sends one command to the object, not one for each step of the rescaling.
  EXPECT_EQ(box->commands, std::vector<int>{CYAView::kObjectRemeasure});
  EXPECT_EQ(view.horizontalScrollBar()->maximum(),
            std::lround(2600 * 110 / 127.0) - view.viewport()->width());
  // clang-format off
  const std::pair<unsigned, int> commands[] = {{CYAView::kZoom50, 50}, {CYAView::kZoom125, 125},
                                               {CYAView::kZoom150, 150}, {CYAView::kZoom100, 100}};
  // clang-format on
  for (const auto& [id, zoom] : commands) {
    EXPECT_TRUE(platform::ExecuteCommand(&view, id));
    // Each zoom in the list differs from the one before it, starting from 200, so each command is
    // a real change and the object is told each time.
    EXPECT_EQ(view.Zoom(), zoom);
  }
  // One command from the 200 % step and four from the loop.
  EXPECT_EQ(box->commands.size(), 5u);

  // The library editor's sheets are not measured again.
  view.SetLibraryEditorRules(true);
  // The zoom does change, from 100 to 150, but the count of commands stays at 5.
  view.SetZoom(150, true);
  EXPECT_EQ(box->commands.size(), 5u);
  EXPECT_NEAR(Pixels(169), 110, 0.5);
}

TEST_F(CYAViewTest, TheZoomPromptRefusesAValueOutsideTheRangeAndKeepsTheZoom) {
  OnNextModal<YAEditParamDlg>([](YAEditParamDlg& d) {
    // The prompt opens with the current zoom filled in.
    EXPECT_EQ(d.Field()->text(), "100");
    d.Field()->setText("24.9");
    // The dialog closes even on a bad value; the range is checked afterwards, and the refusal
    // comes as a message.
    d.accept();
  });
  // The command counts as handled although the zoom was refused.
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kZoomPrompt));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Zoom must be between 25% and 400%"});
  EXPECT_EQ(messages.Shown()[0].caption, "");
  EXPECT_EQ(view.Zoom(), 100);

  OnNextModal<YAEditParamDlg>([](YAEditParamDlg& d) {
    d.Field()->setText("400.9");
    d.accept();
  });
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kZoomPrompt));
  EXPECT_EQ(view.Zoom(), 400);
  // 25400 / 400 is 63.5, rounded up to 64.
  EXPECT_EQ(view.Mapping().WindowExtent(), 64);
  // Still the one message from the first prompt: an accepted value adds none.
  EXPECT_EQ(messages.Shown().size(), 1u);
}

TEST_F(CYAViewTest, FitModeShowsTheWholeSheetCentredAndScrollsNothing) {
  view.SetFitMode(true);
  view.show();
  view.resize(520, 190);
  QApplication::processEvents();  // 2600 / 520 = 5 units a pixel across, 1900 / 190 = 10 down
  view.SetFitMode(true);
  const SheetTransform t = view.Transform();
  // The larger of the two ratios wins, 10 units a pixel, because at 5 the sheet's height would not
  // fit.
  EXPECT_DOUBLE_EQ(t.scale, 0.1);
  // 520 pixels hold 5200 units; half of the 2600 left over is 1300 units, or 130 pixels on the
  // left.
  EXPECT_DOUBLE_EQ(t.originX, (520 * 10.0 - 2600) / 2 / 10);  // centred across
  EXPECT_DOUBLE_EQ(t.originY, 0);
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);

  view.resize(260, 400);  // now 10 across and 4.75 down: centred down
  QApplication::processEvents();
  const SheetTransform tall = view.Transform();
  EXPECT_DOUBLE_EQ(tall.scale, 0.1);
  // 400 pixels hold 4000 units; half of the 2100 left over is 1050 units, or 105 pixels above the
  // sheet.
  EXPECT_DOUBLE_EQ(tall.originY, (400 * 10.0 - 1900) / 2 / 10);
}

TEST_F(CYAViewTest, ReleasingControlTurnsSnappingOnEvenAfterItWasTurnedOff) {
  EXPECT_TRUE(view.SnapOn());
  EXPECT_EQ(view.SnapPoint({13, -13}), (DrawPoint{25, -25}));
  view.SetSnapOn(false);  // as the grid dialog may
  EXPECT_EQ(view.SnapPoint({13, -13}), (DrawPoint{13, -13}));
  QTest::keyPress(&view, Qt::Key_Control);
  // Snapping is off already, and pressing the key leaves it so: the press switches off, it does
  // not toggle.
  EXPECT_FALSE(view.SnapOn());
  QTest::keyRelease(&view, Qt::Key_Control);
  // The release switches snapping on outright and does not restore what was set before the press.
  EXPECT_TRUE(view.SnapOn());
  QTest::keyPress(&view, Qt::Key_Control);
  EXPECT_FALSE(view.SnapOn());
}

TEST_F(CYAViewTest, PrintingDrawsTheSheetAtItsZoomFromTheTopLeftOfThePage) {
  view.SetZoom(200, true);
  platform::RecordingDrawContext dc;
  // The printable area in 0.1 mm, one device pixel each, y up from its bottom left corner.
  const platform::LogicalRect printable{0, 0, 2770, 1900};
  // One device pixel for each tenth of a millimetre lets the distances below be read directly as
  // tenths.
  dc.SetMapping(printable, platform::DeviceRect{0, 0, 2770, 1900});
  view.DrawPage(0, dc, printable);
  // The sheet's origin must land in the page's top left corner, although the printable area counts
  // y up from the bottom.
  const platform::DevicePoint origin = dc.ToDevice(0, 0);
  EXPECT_NEAR(origin.x, 0, 1e-9);
  EXPECT_NEAR(origin.y, 0, 1e-9);
  // 100 units of the sheet are 200 tenths of a millimetre at 200 % (254 / 127 exactly).
  EXPECT_NEAR(dc.ToDevice(100, 0).x, 200, 1e-9);
  // Down the sheet is negative y, while device y grows downwards, so -100 comes out as +200.
  EXPECT_NEAR(dc.ToDevice(0, -100).y, 200, 1e-9);
  EXPECT_EQ(view.GetPageSize().widthMm, 297);
  EXPECT_EQ(view.DrawOptions().docDelegate, &sheet.GetDelegate());

  // And onto paper, whole.
  const std::string pdf = guitest::RenderDir() + "worksheet-print.pdf";
  // A file left by an earlier run is removed, so the check below can only pass on one written now.
  std::remove(pdf.c_str());
  EXPECT_TRUE(platform::gui::PrintToPdf(pdf, view).ok);
  std::FILE* f = std::fopen(pdf.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // One byte more than is read, all zero, so the four characters stay terminated for the string
  // comparison.
  char head[5] = {};
  EXPECT_EQ(std::fread(head, 1, 4, f), 4u);
  std::fclose(f);
  EXPECT_STREQ(head, "%PDF");
}

TEST_F(CYAViewTest, CopyPutsThePictureOfTheBoundsOnTheClipboardAtItsSize) {
  sheet.AddObject(new Box({0, -50, 100, 0}, 0x0000FF));
  view.CopyPicture(DrawRect{0, -50, 100, 0}, "Box");
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), "Box");
  const QString svg = QString::fromUtf8(data->data(platform::gui::ClipboardPicture::kSvgMimeType));
  EXPECT_TRUE(svg.contains("width=\"10.1mm\"")) << svg.left(400).toStdString();
  EXPECT_TRUE(svg.contains("height=\"5.1mm\"")) << svg.left(400).toStdString();
  const QImage png = qvariant_cast<QImage>(data->imageData());
  ASSERT_FALSE(png.isNull());
  // Pixels divided by pixels per millimetre give the image's real width; the tolerance allows for
  // a whole number of pixels.
  EXPECT_NEAR(png.width() / (png.dotsPerMeterX() / 1000.0), 10.1, 0.05);  // millimetres
  EXPECT_NEAR(png.height() / (png.dotsPerMeterY() / 1000.0), 5.1, 0.05);
  // The box was given 0x0000FF and comes out red: red is the lowest byte of these colour values.
  EXPECT_EQ(png.pixelColor(png.width() / 2, png.height() / 2), QColor(255, 0, 0));
}

// Counts the pixels of the watermark's colour, and the columns they span.
int WatermarkPixels(const QImage& image, int* first = nullptr, int* last = nullptr) {
  int n = 0;
  // Without a match `first` stays at the width and `last` at -1, an empty span. Either pointer may
  // be null when only the count is wanted.
  if (first) *first = image.width();
  if (last) *last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Only an exact match counts, so pixels blended with the background at the edges of the
      // letters are left out.
      if (image.pixelColor(x, y) != QColor(0, 100, 100)) continue;
      ++n;
      if (first) *first = std::min(*first, x);
      if (last) *last = std::max(*last, x);
    }
  return n;
}

TEST_F(CYAViewTest, RestrictedSheetWithGridAndObjectsRenders) {
  sheet.SetSheetSize(1300, 950);
  sheet.AddObject(new Box({100, -400, 600, -100}, 0xC0E0FF));
  sheet.AddObject(new Box({700, -800, 1200, -500}, 0xFFE0C0));
  view.resize(600, 460);
  view.SetZoom(100, true);
  view.SetGridShown(true);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  // Establishes that neither the grid nor the boxes use the watermark's colour, so whatever is
  // counted later comes from the watermark.
  EXPECT_EQ(WatermarkPixels(view.grab().toImage()), 0);
  sheet.SetRestricted(true);
  view.viewport()->update();
  const QImage shown = view.grab().toImage();
  int first = 0, last = 0;
  EXPECT_GT(WatermarkPixels(shown, &first, &last), 100);
  // The role's font (20 mm) is too wide for this sheet: the whole text still lies on it.
  const double r = shown.devicePixelRatio();
  EXPECT_GT(first, 0);
  // The sheet's right edge in the grabbed image: 1300 units times pixels per unit, times the
  // device pixel ratio, because the image is in device pixels.
  EXPECT_LT(last, 1300 * view.Transform().scale * r);
  // A grid point where no object lies: at (50, -50) units, on the pixel that holds it.
  const double at = std::floor(50 * view.Transform().scale);
  // At 110 pixels per inch, 50 units fall at 21.65, which lies in pixel 21. The first box begins
  // only at 100 units, so nothing covers the point.
  EXPECT_EQ(shown.pixelColor(QPoint(int(at * r), int(at * r))), QColor(128, 0, 0));
  EXPECT_TRUE(guitest::SaveRenders(&view, "worksheet-view"));
}

TEST(YAViewer, ShowsTheWholeSheetAndTakesNoInputAndRenders) {
  CYADoc sheet;
  // This box covers the sheet exactly, so the render shows where the sheet begins and ends in the
  // viewer.
  sheet.AddObject(new Box({0, -1900, 2600, 0}, 0xE0FFE0));
  sheet.AddObject(new Box({1000, -1200, 1600, -700}, 0x0000FF));
  YAViewer viewer(sheet);
  viewer.resize(300, 300);
  viewer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  EXPECT_TRUE(viewer.View()->FitMode());
  EXPECT_FALSE(viewer.View()->isEnabled());
  EXPECT_EQ(viewer.View()->geometry(), viewer.rect());
  // 2600 units across 300 pixels, centred down.
  const SheetTransform t = viewer.View()->Transform();
  // The width decides: 2600 / 300 is 8.67 units a pixel, against 6.33 for the height.
  EXPECT_DOUBLE_EQ(t.scale, 300.0 / 2600);
  // The sheet is then 219.2 pixels high, which leaves about 40.4 above it.
  EXPECT_NEAR(t.originY, (300 - 1900 * 300.0 / 2600) / 2, 1e-9);
  EXPECT_TRUE(guitest::SaveRenders(&viewer, "worksheet-viewer"));
}

// A workbook of two sheets in its window, the worksheet view registered as the sheets' view.
class SheetWorkbook : public CYADesktopWorkbookDoc {
 public:
  void CreatePages() override {
    CYADoc* components = AddSheet("Components");
    // Only the first sheet gets objects.
    components->AddObject(new Box({100, -500, 900, -100}, 0xC0E0FF));
    components->AddObject(new Box({1000, -900, 1700, -300}, 0xFFE0C0));
    AddSheet("FreqDomain");
    AddSheet("TimeDomain");
  }
};

TEST(CYAViewInWorkbook, EachSheetGetsAWorksheetViewThatScrollsByTheTabStripsBarAndHidesItsTabAndRenders) {
  // The workbook, the list and the log are declared outside the inner block, so the window is
  // destroyed before them.
  SheetWorkbook doc;
  CEdListView list;
  YATextMessageLog log;
  {
    CYAWorkbookView window(&doc);
    window.resize(640, 360);
    window.show();
    window.OnInitialUpdate();
    doc.SetParameterListView(&list);
    doc.SetMessageWindow(&log);
    auto* components = dynamic_cast<CYAView*>(window.Tabs().FindView("Components"));
    auto* freq = dynamic_cast<CYAView*>(window.Tabs().FindView("FreqDomain"));
    ASSERT_NE(components, nullptr);
    ASSERT_NE(freq, nullptr);
    // The first sheet added heads the workbook's list and must know the view that its tab holds.
    EXPECT_EQ(doc.Sheets().head->GetView(), components);

    window.Tabs().SelectTabByName("Components");
    EXPECT_TRUE(components->Updated());
    EXPECT_TRUE(guitest::SaveRenders(&window, "workbook-worksheet"));
    QScrollBar* bar = window.Tabs().ScrollBar();
    // The sheet has no horizontal bar of its own here: moving the tab strip's bar scrolls the view
    // directly.
    EXPECT_EQ(components->GetScrollBarCtrl(Qt::Horizontal), bar);
    EXPECT_GT(bar->maximum(), 0);  // the sheet is wider than the page
    bar->setValue(bar->maximum() / 2);
    EXPECT_EQ(components->horizontalScrollBar()->value(), bar->maximum() / 2);
    // The left edge of the window now shows the unit that lies as many pixels into the sheet as
    // the bar's value, divided by pixels per unit.
    EXPECT_EQ(components->DeviceToLogical({0, 0}).x,
              std::lround(bar->maximum() / 2 / components->Transform().scale));

    EXPECT_EQ(components->SetTabVisible(0), 1);
    // Hiding the current tab moves the selection on to the next sheet, so the window is not left
    // on a hidden one.
    EXPECT_EQ(window.Tabs().CurrentTab()->name, "FreqDomain");
    EXPECT_EQ(window.Tabs().FirstVisibleTab()->name, "FreqDomain");
  }
}

}  // namespace
