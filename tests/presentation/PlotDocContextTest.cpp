// The worksheet plot object: construction and binding, its record, clones, handles, bounds and repaints.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "platform/core/Archive.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/YADocContextMenuHandler.h"
#include "schematic/DrawTool.h"
#include "schematic/YADrawOptions.h"
#include "tests/presentation/PlotWorld.h"

namespace {

// Appends the lowest bytes of a value, least significant first, whatever the byte order of the
// host: Put(b, 5, 2) adds 05 00. Taking a 64-bit value lets one helper serve both the 2-byte and
// the 4-byte fields.
void Put(std::vector<std::uint8_t>& out, std::int64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
// One length byte and then the characters, so "Gain" takes five bytes and an empty string a single
// 0.
void PutString(std::vector<std::uint8_t>& out, const std::string& s) {
  out.push_back(static_cast<std::uint8_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// Adds to the plot world what a worksheet plot needs: the registered object makers, a five-point
// curve to bind to, and drawing options that name the sheet as container.
struct SheetWorld : PlotWorld {
  SheetWorld() {
    // Reading a record or creating an object by type code looks the class up among the registered
    // makers, so this has to come before any test reads a plot.
    RegisterPlotObjectMakers();
    gain = system->Add("LoopGain");
    // Five values falling from 40 to -40 over 100 Hz to 1 MHz. The legend flag is part of the
    // trace's flags.
    FillCurve(gain, new YALogarithmicRange(1e2, 1e6, 5, 1), {40, 20, 0, -20, -40}, 3 | TraceFlag::kLegend);
    options.docDelegate = &sheet;
  }
  // Builds a plot from a path and a title, as code that fills a sheet would. The frame's edges are
  // given as left, top, right, bottom, and the top, 900, is greater than the bottom, 100, because
  // y grows upwards on a sheet.
  std::unique_ptr<PlotDocContext> Make(const char* path = "System.LoopGain", const char* title = "Gain") {
    auto p = std::make_unique<PlotDocContext>(options, path, title, 20701);
    p->SetFrameRect({100, 900, 1900, 100});
    return p;
  }
  YARealResult* gain = nullptr;
  YADrawOptions options;
};

// The record of a plot framed (100, 900, 1900, 100), pen 1, black, solid, for "System.LoopGain" titled
// "Gain", with the options word 0x18 (legend shown in rows).
std::vector<std::uint8_t> GoldenRecord() {
  // Type code 5, rectangle tag 14 and rectangle version 2 take two bytes each, so the frame starts
  // at byte 6 and its right edge at byte 14. Tests that damage a copy of the record rely on these
  // positions.
  std::vector<std::uint8_t> b;
  Put(b, 5, 2);
  Put(b, 14, 2);
  Put(b, 2, 2);
  for (int v : {100, 900, 1900, 100, 1, 0, 0}) Put(b, v, 4);
  PutString(b, "");
  // The plot's own version, which says that the options word at the very end is present. Version 1
  // ends before it.
  Put(b, 2, 2);
  Put(b, 0, 4);
  PutString(b, "System.LoopGain");
  PutString(b, "Gain");
  for (int v : {1, 0, 0, 0}) Put(b, v, 4);
  Put(b, 0x18, 4);
  return b;
}

}  // namespace

// A path given to the constructor is looked up at once, so the curve is already a trace when the
// constructor returns. An empty path is no error: it leaves a plot without traces and without a
// title.
TEST(PlotDocContext, BuilderPlotBindsItsPathAndTitle) {
  SheetWorld w;
  auto p = w.Make();
  ASSERT_NE(p->plotDoc, nullptr);
  EXPECT_TRUE(p->ownsPlotDoc);
  EXPECT_EQ(p->plotDoc->title, "Gain");
  EXPECT_EQ(p->plotDoc->traces.count, 1);
  EXPECT_EQ(p->GetHelpId(), 20701);
  EXPECT_EQ(p->GetKind(), 2);
  EXPECT_EQ(p->GetTypeCode(), 5);
  // The drawing tool's plot: no path, no title, an empty plot.
  auto empty = w.Make("", "");
  EXPECT_EQ(empty->plotDoc->traces.count, 0);
  EXPECT_EQ(empty->plotDoc->titleShown, 0);
}

// Goes through the drawing tool instead of the constructor. The new plot must belong to the
// container named in the tool's options, here the sheet, and wait with an empty path for the user
// to choose a result.
TEST(PlotDocContext, ThePlotToolMakesAnEmptyPlotInTheOptionsContainer) {
  SheetWorld w;
  RegisterPlotObjectMakers();
  YADrawOptions options;
  options.docDelegate = &w.sheet;
  DrawTool tool;
  tool.SetDrawOptions(&options);
  tool.code = DrawTool::kPlot;
  std::unique_ptr<DrawObject> made(tool.CreateObject());
  auto* plot = dynamic_cast<PlotDocContext*>(made.get());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->docDelegate, &w.sheet);
  ASSERT_NE(plot->plotDoc, nullptr);
  EXPECT_EQ(plot->plotDoc->traces.count, 0);
  EXPECT_TRUE(plot->resultPath.empty());
}

TEST(PlotDocContext, RecordBytesAndRoundTrip) {
  SheetWorld w;
  auto p = w.Make();
  platform::Archive out = platform::Archive::ForStoring();
  p->Serialize(out);
  EXPECT_EQ(out.Bytes(), GoldenRecord());

  // Read back while the workbook reads its sheets: the path waits until the sheet attaches its objects.
  w.doc.SetInitialising(true);
  // While a workbook is being read, the result a plot names may not exist yet. The plot therefore
  // keeps the path and restores its options, but has no trace until it is attached.
  w.doc.SetSheetBeingRead(&w.sheet);
  platform::Archive in = platform::Archive::FromBytes(GoldenRecord());
  std::unique_ptr<DrawObject> o(ReadDrawObject(in, &w.sheet));
  EXPECT_TRUE(in.AtEnd());
  auto* back = dynamic_cast<PlotDocContext*>(o.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->frame, (DrawRect{100, 900, 1900, 100}));
  EXPECT_EQ(back->resultPath, "System.LoopGain");
  EXPECT_EQ(back->plotTitle, "Gain");
  EXPECT_EQ(back->plotDoc->GetOptions(), 0x18u);
  EXPECT_EQ(back->plotDoc->traces.count, 0);
  EXPECT_EQ(back->GetHelpId(), 0);  // not part of the record
  w.doc.SetSheetBeingRead(nullptr);
  w.doc.SetInitialising(false);
  // The loading state must be cleared before this call, because attaching is the step that looks
  // up the stored path. The trace count then goes from 0 to 1, and the restored options word shows
  // the legend.
  back->AttachDocDelegate(&w.sheet);
  EXPECT_EQ(back->plotDoc->traces.count, 1);
  EXPECT_TRUE(back->plotDoc->LegendShown());

  // Writing again gives the same bytes, so neither the delayed binding nor the attached trace
  // changes what is stored.
  platform::Archive again = platform::Archive::ForStoring();
  back->Serialize(again);
  EXPECT_EQ(again.Bytes(), GoldenRecord());
}

// The old rectangle tag is 5 and the frame follows it directly, so its first edge is at byte 4
// instead of 6. No workbook is being read here, so the path is looked up during the read and the
// trace is there at once.
TEST(PlotDocContext, OldLayoutHasNoRectangleVersionOrName) {
  SheetWorld w;
  std::vector<std::uint8_t> b;
  Put(b, 5, 2);
  Put(b, 5, 2);  // the old rectangle tag
  for (int v : {0, 500, 800, 0, 2, 0, 255}) Put(b, v, 4);
  Put(b, 1, 2);  // plot record version 1: no options word
  Put(b, 0, 4);
  PutString(b, "System.LoopGain");
  PutString(b, "");
  for (int v : {2, 0, 255, 0}) Put(b, v, 4);
  platform::Archive in = platform::Archive::FromBytes(b);
  std::unique_ptr<DrawObject> o(ReadDrawObject(in, &w.sheet));
  EXPECT_TRUE(in.AtEnd());
  auto& p = static_cast<PlotDocContext&>(*o);
  EXPECT_EQ(p.frame, (DrawRect{0, 500, 800, 0}));
  EXPECT_EQ(p.colour, 255u);
  EXPECT_EQ(p.plotDoc->options, 0u);  // nothing restored
  EXPECT_EQ(p.plotDoc->traces.count, 1);
  EXPECT_EQ(p.plotDoc->title, "");  // the result has no caption
}

TEST(PlotDocContext, TruncatedAndUnknownRecordsAreRefused) {
  SheetWorld w;
  std::vector<std::uint8_t> record = GoldenRecord();
  // Removes three of the four bytes of the options word, so everything before it reads well and
  // the failure comes at the last field.
  record.resize(record.size() - 3);
  platform::Archive cut = platform::Archive::FromBytes(record);
  // The delete frees the object should the read succeed after all; when it throws as expected, the
  // delete is never reached.
  EXPECT_THROW(delete ReadDrawObject(cut, &w.sheet), platform::ArchiveError);
  std::vector<std::uint8_t> badTag = GoldenRecord();
  // Byte 2 is the low byte of the rectangle tag, which turns 14 into 9, neither the current tag
  // nor the old 5.
  badTag[2] = 9;
  platform::Archive tag = platform::Archive::FromBytes(badTag);
  EXPECT_THROW(delete ReadDrawObject(tag, &w.sheet), platform::ArchiveError);
}

// A frame edge no sheet holds (here the largest 32-bit value as the right edge, bytes 14 to 17) is
// refused with the reason before the plot's bounds or layout are worked out from it.
TEST(PlotDocContext, AFrameBeyondTheSheetIsRefused) {
  SheetWorld w;
  std::vector<std::uint8_t> far = GoldenRecord();
  // Writes FF FF FF 7F, the little-endian form of 0x7FFFFFFF, which is 2147483647, the number the
  // message has to name.
  for (int i = 0; i < 4; ++i) far[14 + i] = i == 3 ? 0x7F : 0xFF;
  platform::Archive in = platform::Archive::FromBytes(far);
  try {
    delete ReadDrawObject(in, &w.sheet);
    ADD_FAILURE() << "read accepted";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(std::string(e.what()).find("frame edge 2147483647 lies outside the sheet"), std::string::npos)
        << e.what();
  }
}

// A clone points to the same plot document but does not own it. Deleting the clone must therefore
// leave the document alone; the trace and title are read afterwards through the original, which is
// still the owner.
TEST(PlotDocContext, CloneSharesThePlotAndLeavesItWhenDeleted) {
  SheetWorld w;
  auto p = w.Make();
  std::unique_ptr<DrawObject> copy(p->Clone(true));
  auto& c = static_cast<PlotDocContext&>(*copy);
  EXPECT_EQ(c.plotDoc, p->plotDoc);
  EXPECT_FALSE(c.ownsPlotDoc);
  copy.reset();
  EXPECT_EQ(p->plotDoc->traces.count, 1);
  EXPECT_EQ(p->plotDoc->title, "Gain");
}

// A frame without width would leave nothing to hit or repaint, so the bounds are widened from x =
// 500 to the span 499 to 502. They also hold the smaller y first, 99 before 900, whereas the frame
// starts with its larger one.
TEST(PlotDocContext, ZeroWidthFrameGetsThreeUnitBounds) {
  SheetWorld w;
  auto p = w.Make();
  p->SetFrameRect({500, 900, 500, 100});
  EXPECT_EQ(p->bounds, (DrawRect{499, 99, 502, 900}));
}

// A disabled plot must ignore both clicks and a selection band, although its frame is unchanged
// and the same point and band succeeded just before.
TEST(PlotDocContext, HiddenPlotCannotBeHitOrBanded) {
  SheetWorld w;
  auto p = w.Make();
  EXPECT_TRUE(p->HitTest({1000, 500}, 0));  // anywhere inside, not only the border
  EXPECT_TRUE(p->IsInsideRect({0, 1000, 2000, 0}));
  p->plotDoc->SetPlotEnabled(false);
  EXPECT_FALSE(p->HitTest({1000, 500}, 0));
  EXPECT_FALSE(p->IsInsideRect({0, 1000, 2000, 0}));
}

TEST(PlotDocContext, DragRepaintsOnlyWhenTheFrameMoved) {
  SheetWorld w;
  auto p = w.Make();
  // Handle 2 moves the bottom edge. Areas invalidated up to this point are cleared, so the counts
  // below come from the drag steps alone.
  p->BeginDrag(2, nullptr);
  w.view.invalidated.clear();
  const int laidOut = w.view.contexts;
  // The bottom edge is at 100 already, so this step changes nothing and must not cause a repaint.
  DrawPoint same{1000, 100};
  p->DragHandle(2, &same, &w.view);
  EXPECT_TRUE(w.view.invalidated.empty());
  EXPECT_EQ(w.view.contexts, laidOut + 1);  // laid out again on every step
  DrawPoint lower{1000, 50};
  p->DragHandle(2, &lower, &w.view);
  EXPECT_EQ(p->frame.bottom, 50);
  EXPECT_EQ(w.view.invalidated.size(), 2u);  // the old and the new frame
}

// Although both share one plot document, the clone has its own frame, which makes it usable as an
// edit copy. Discarding repaints two areas and leaves the right edge at 1900; taking the edit
// moves it to 1500 and marks the sheet as modified. The second take finds no difference and
// returns false.
TEST(PlotDocContext, EditsAreTakenAndDiscarded) {
  SheetWorld w;
  auto p = w.Make();
  std::unique_ptr<DrawObject> edit(p->Clone(true));
  static_cast<PlotDocContext&>(*edit).frame.right = 1500;
  w.view.invalidated.clear();
  p->DiscardEditFrom(*edit, &w.sheet);
  EXPECT_EQ(w.view.invalidated.size(), 2u);
  EXPECT_EQ(p->frame.right, 1900);
  EXPECT_TRUE(p->CopyStateFrom(*edit, &w.sheet));
  EXPECT_EQ(p->frame.right, 1500);
  EXPECT_EQ(w.sheet.modified, 1);
  EXPECT_FALSE(p->CopyStateFrom(*edit, &w.sheet));
}

// The text form carries the type code, the frame and the pen values but neither path nor title, so
// the plot read back has its place on the sheet and no traces.
TEST(PlotDocContext, TextFormMakesAnEmptyPlot) {
  SheetWorld w;
  auto p = w.Make();
  std::ostringstream os;
  p->WriteText(os);
  EXPECT_EQ(os.str(), "{5 {l:100,t:900,r:1900,b:100}1 0 0 }");
  std::istringstream is(os.str());
  // The type code has to be read first, because it decides which object to create; that object
  // then reads the rest from the same stream.
  std::unique_ptr<DrawObject> o(DrawObject::CreateByType(DrawObject::ReadTypeCode(is, true), &w.sheet));
  o->ReadText(is);
  auto& back = static_cast<PlotDocContext&>(*o);
  ASSERT_NE(back.plotDoc, nullptr);
  EXPECT_EQ(back.plotDoc->traces.count, 0);
  EXPECT_EQ(back.frame, p->frame);
}

// The menu handler passes commands to the plot document, not to the sheet object. A return of 1
// means the command was handled, and the changed grid setting shows that it arrived.
TEST(PlotDocContext, MenuHandlerRoutesToThePlot) {
  SheetWorld w;
  auto p = w.Make();
  std::unique_ptr<YAContextMenuHandler> h(p->CreateContextMenuHandler(&w.view));
  auto* doc = dynamic_cast<YADocContextMenuHandler*>(h.get());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetDocument(), p->plotDoc);
  EXPECT_EQ(h->OnCommand(PlotCommand::kSolidGrid, platform::CommandCode::Execute, nullptr, nullptr), 1);
  EXPECT_EQ(p->plotDoc->solidGrid, 1);
}

// The plot is given no view here: it has to find it through the sheet it belongs to. The view's
// counters show that each request arrived once.
TEST(PlotDocContext, ViewHelpersReachTheView) {
  SheetWorld w;
  auto p = w.Make();
  p->ClearViewSelection();
  p->ReselectInView();
  p->InvalidateView();
  EXPECT_EQ(w.view.selectionsEnded, 1);
  EXPECT_EQ(w.view.selected, p.get());
  EXPECT_EQ(w.view.invalidatedAll, 1);
}

namespace {

// Shows nothing: keeps the menu, asks the target for its states and "chooses" one command.
class ChoosingHost : public platform::MenuHost {
 public:
  // Stands in for the user. The menu is copied because the test inspects it after the call, and
  // the states of "&View" are queried before the choice runs, so they describe the plot as it was
  // when the menu opened.
  bool TrackPopupMenu(const platform::PopupMenu& m, int px, int py, platform::CommandTarget* t) override {
    menu = m;
    x = px;
    y = py;
    for (const platform::MenuItem& item : m.Items())
      if (item.IsSubMenu() && item.text == "&View") viewStates = platform::QueryMenuStates(*item.subMenu, t);
    if (choice) t->OnCommand(choice, platform::CommandCode::Execute, nullptr, nullptr);
    return true;
  }
  platform::PopupMenu menu;
  std::vector<platform::CommandState> viewStates;
  // 0 means that the menu is closed without choosing anything.
  unsigned choice = 0;
  int x = 0, y = 0;
};

class MenuView : public RecordingView {
 public:
  // Replaces the view's menu host, so a right click ends in the recording host and no window is
  // needed.
  platform::MenuHost* GetMenuHost() override { return &host; }
  ChoosingHost host;
};

// Lists the top level: a submenu contributes its own caption and its items are not entered.
std::vector<std::string> Captions(const platform::PopupMenu& m) {
  std::vector<std::string> texts;
  for (const platform::MenuItem& item : m.Items()) texts.push_back(item.text);
  return texts;
}

}  // namespace

TEST(PlotDocContext, RightClickTracksMenu200AndRunsTheChoice) {
  SheetWorld w;
  auto p = w.Make();
  MenuView view;
  view.host.choice = PlotCommand::kSolidGrid;
  DrawPoint at{300, 200};
  EXPECT_EQ(p->OnRightClick(&at, view), 1);
  EXPECT_EQ(view.host.x, 300);
  EXPECT_EQ(p->plotDoc->solidGrid, 1);
  EXPECT_EQ(Captions(view.host.menu),
            (std::vector<std::string>{"What's This", "&Format", "&Scale", "&AutoScale", "&Copy", "&SaveTrace",
                                      "&Marker", "&View", "File"}));
  // Every command of the menu lies in the context-menu block but the view's copy.
  std::vector<unsigned> ids;
  // Goes one level down and collects the commands, leaving out the submenu entries themselves
  // since they carry no command to check.
  for (const platform::MenuItem& item : view.host.menu.Items()) {
    if (item.IsSubMenu()) {
      for (unsigned id : item.subMenu->Ids()) ids.push_back(id);
    } else {
      ids.push_back(item.id);
    }
  }
  EXPECT_EQ(ids.size(), 20u);  // 1 + 2 + 2 + 4 + 1 + 1 + 3 + 4 + 2
  for (unsigned id : ids) {
    if (id != PlotCommand::kCopy) {
      EXPECT_TRUE(id >= 32900 && id <= 32999) << id;
    }
  }
  // "&View": saved traces disabled until some are saved; the legend needs more than the one trace.
  ASSERT_EQ(view.host.viewStates.size(), 4u);
  EXPECT_FALSE(view.host.viewStates[0].IsEnabled());
  EXPECT_FALSE(view.host.viewStates[2].IsEnabled());

  // A hidden plot does not take the click, and 0 tells the caller so.
  p->plotDoc->SetPlotEnabled(false);
  EXPECT_EQ(p->OnRightClick(&at, view), 0);
}

TEST(PlotDocContext, MaskMenuComesBeforeView) {
  SheetWorld w;
  // The mask is added before the plot is made, because the plot notes that its curve has one while
  // binding to it.
  w.gain->AddCompanion(new YAMaskResult("Mask", w.system, 77, 0, 0));
  auto p = w.Make();
  ASSERT_EQ(p->plotDoc->hasMask, 1);
  platform::PopupMenu menu;
  ASSERT_TRUE(p->plotDoc->BuildContextMenu(menu));
  const std::vector<std::string> texts = Captions(menu);
  ASSERT_EQ(texts.size(), 10u);
  // Without a mask the menu has nine entries, so the new one goes to index 9 - 2 = 7, which is
  // third from the end of the ten. "&View" and "File" each move down by one.
  EXPECT_EQ(texts[texts.size() - 3], "Mask");  // at the item count - 2 of the menu without it
  EXPECT_EQ(texts[texts.size() - 2], "&View");
}
