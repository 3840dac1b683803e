// The drawing window driven by simulated mouse and key sequences on the offscreen platform: click and
// band selection, handle drags on the snap grid, Tab through overlapping objects, Escape, the context
// menu, form-mode fields and their focus, a plot marker dragged live, and renders.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "app/YADrawingWindow.h"
#include "dataflow/ELDouble.h"
#include "dataflow/ELStringView.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/FeedbackLayer.h"
#include "platform/gui/InfoTip.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotMarkerHandle.h"
#include "presentation/PlotPeripheryCommands.h"
#include "schematic/DrawTextBox.h"
#include "schematic/YADrawRectangle.h"
#include "schematic/YADrawing.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/presentation/PlotWorld.h"

namespace {

// y grows upward, so a frame's top is its larger y: Frame(0, 0, 200, -100) is 200 wide and 100
// high and hangs below the x axis. The tests hand the object to the drawing and never delete it.
YADrawRectangle* Frame(int left, int top, int right, int bottom) {
  auto* r = new YADrawRectangle();
  r->SetFrameRect({left, top, right, bottom});
  return r;
}

// A window that keeps what it was asked to repaint.
class Window : public YADrawingWindow {
 public:
  // The union of the regions painted since the last reset, in the window's own pixels. A test that
  // wants one step's repaint must empty it just before that step.
  QRegion painted;
  int paints = 0;

 protected:
  // Notes the event's region first and then lets the real window paint, so the recording does not
  // change what is drawn.
  void paintEvent(QPaintEvent* event) override {
    painted += event->region();
    ++paints;
    YADrawingWindow::paintEvent(event);
  }
};

// Drives a real window by input events. A test fills the drawing, calls Recentre, then Show, and
// only then clicks. SetUp neither shows the window nor centres it, because the objects are added
// later.
class DrawingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(500, 360);
    window.SetDrawing(&drawing);
  }
  // The window has to be active before its focus counts, and the pending events are worked off so
  // that the first click meets a painted window. A failed ASSERT here leaves only this helper, not
  // the calling test.
  void Show() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.setFocus();
    QApplication::processEvents();
  }
  // Maps with the window's mapping at the moment of the call. A point taken before Recentre is
  // stale afterwards, so tests call this late.
  QPoint At(int x, int y) const { return window.ToDevice({x, y}); }
  void Click(int x, int y, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(&window, Qt::LeftButton, mods, At(x, y));
  }
  // Press, move in two steps, release.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    QTest::mouseMove(&window, (from + to) / 2);
    QTest::mouseMove(&window, to);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, to);
  }
  // The key goes straight to the window, even when an in-place editor has the focus. Tests that
  // type into an editor must name the editor as the target.
  void Key(Qt::Key key) { QTest::keyClick(&window, key); }

  // The member order matters: scoped is built from messages and so comes after it. Destruction
  // runs backwards, so the window goes while its drawing is still alive.
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  YADrawing drawing;
  Window window;
};

// Needs no shown window, since the mapping depends on size and extent alone. 254 units of a tenth
// of a millimetre are one inch, hence 110 pixels.
TEST_F(DrawingWindow, MapsTenthsOfAMillimetreWithYUpAndCentresTheDrawing) {
  drawing.AddObject(Frame(0, 0, 400, -200));
  window.Recentre();
  // The offscreen screen's 96 pixels per inch are raised to 110: 254 units are 110 pixels.
  EXPECT_EQ(At(254, 0).x() - At(0, 0).x(), 110);
  // The operands are swapped against the x check: the higher logical point has the smaller pixel
  // y.
  EXPECT_EQ(At(0, 0).y() - At(0, 254).y(), 110);
  // The extent's centre (200, -100) at the window's centre.
  EXPECT_NEAR(At(200, -100).x(), 250, 1);
  EXPECT_NEAR(At(200, -100).y(), 180, 1);
  // The frame of 400 by 200 units comes to about 173.2 by 86.6 pixels. The tolerance of 1.5 leaves
  // room for rounding at both edges.
  QSize size;
  ASSERT_TRUE(window.GetDrawingSize(&size));
  EXPECT_NEAR(size.width(), 400 * 110 / 254.0, 1.5);
  EXPECT_NEAR(size.height(), 200 * 110 / 254.0, 1.5);
}

TEST_F(DrawingWindow, AClickSelectsWhatIsUnderItAndAWiderDragSelectsWhatTheBandHolds) {
  YADrawRectangle* a = Frame(0, 0, 200, -100);
  YADrawRectangle* b = Frame(300, 0, 400, -100);
  drawing.AddObject(a);
  drawing.AddObject(b);
  window.Recentre();
  Show();
  // A press and release that moves less than half the drag distance is a click: on a's edge.
  const QPoint onEdge = At(0, -50);
  QTest::mousePress(&window, Qt::LeftButton, {}, onEdge);
  QTest::mouseMove(&window, onEdge + QPoint(2, 1));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, onEdge + QPoint(2, 1));
  EXPECT_EQ(window.Edit().GetState(), DrawEditController::kSelected);
  EXPECT_EQ(window.Selection().GetFirstSelected(), a);
  // inEdit is 1 while the object is selected and returns to 0 when the selection ends, which the
  // click on nothing below checks.
  EXPECT_EQ(a->inEdit, 1);
  EXPECT_FALSE(window.Feedback().Empty()) << "the handles show on the overlay";
  // A click on nothing ends the selection.
  Click(250, -300);
  EXPECT_EQ(window.Edit().GetState(), DrawEditController::kIdle);
  EXPECT_EQ(a->inEdit, 0);
  // A band round both selects both; while it is dragged it is a frame on the overlay.
  QTest::mousePress(&window, Qt::LeftButton, {}, At(-50, 50));
  QTest::mouseMove(&window, At(200, -60));
  QTest::mouseMove(&window, At(450, -150));
  EXPECT_EQ(window.Edit().GetState(), DrawEditController::kRubberBand);
  // Asserted, not expected, because the next lines index the first shape and would read past the
  // end of an empty list.
  ASSERT_EQ(window.Feedback().Shapes().size(), 1u);
  EXPECT_EQ(window.Feedback().Shapes()[0].kind, platform::FeedbackShape::Kind::Frame);
  EXPECT_EQ(window.Feedback().Shapes()[0].pen.colour, DrawEditController::kBandColour);
  QTest::mouseRelease(&window, Qt::LeftButton, {}, At(450, -150));
  EXPECT_EQ(window.Edit().GetState(), DrawEditController::kSelected);
  EXPECT_EQ(window.Selection().GetState(), YASelectManager::kSeveral);
  // A band that holds only part of b selects a alone.
  Key(Qt::Key_Escape);
  // The band reaches from -50 to 350. It holds a, which spans 0 to 200, but cuts b, which spans
  // 300 to 400.
  Drag(At(-50, 50), At(350, -150));
  EXPECT_EQ(window.Selection().GetState(), YASelectManager::kOne);
  EXPECT_EQ(window.Selection().GetFirstSelected(), a);
}

TEST_F(DrawingWindow, AHandleDraggedSnapsToTheGridUnlessControlIsHeld) {
  YADrawRectangle* a = Frame(0, 0, 200, -100);
  drawing.AddObject(a);
  window.Recentre();
  Show();
  Click(0, -50);
  ASSERT_EQ(window.Edit().GetState(), DrawEditController::kSelected);
  // The bottom right corner (200, -100) to about (230, -140): on the 25 grid (225, -150).
  Drag(At(200, -100), At(230, -140));
  EXPECT_EQ(window.Edit().GetState(), DrawEditController::kSelected);
  Click(250, -300);  // applies the edit
  // 230 is 5 away from 225 and 20 away from 250; -140 is 10 away from -150 and 15 away from -125.
  // Both coordinates therefore go to the nearest grid line, whichever side it is on.
  EXPECT_EQ(a->frame.right, 225);
  EXPECT_EQ(a->frame.bottom, -150);
  EXPECT_TRUE(drawing.IsModified());

  // With Control down the corner goes where the mouse is; letting go snaps again.
  Click(0, -50);
  // Drag sends its mouse events without modifiers, so the window must remember this key press to
  // leave the corner off the grid.
  QTest::keyPress(&window, Qt::Key_Control);
  EXPECT_FALSE(window.Edit().IsSnapOn());
  Drag(At(225, -150), At(262, -150));
  // Released before the click that applies the edit: turning the snap on again must not pull the
  // corner that was already dropped back onto the grid.
  QTest::keyRelease(&window, Qt::Key_Control);
  EXPECT_TRUE(window.Edit().IsSnapOn());
  Click(250, -300);
  // One pixel is 254 / 110, about 2.3 units, so a mouse position cannot hit 262 exactly and 3
  // units are allowed. The range 259 to 265 contains no multiple of 25.
  EXPECT_NEAR(a->frame.right, 262, 3);
  EXPECT_NE(a->frame.right % 25, 0);
}

TEST_F(DrawingWindow, ThePointerOverAHandleShowsTheCursorOfItsDirection) {
  drawing.AddObject(Frame(0, 0, 200, -100));
  window.Recentre();
  Show();
  Click(0, -50);
  ASSERT_EQ(window.Edit().GetState(), DrawEditController::kSelected);
  struct Case {
    int x, y;
    Qt::CursorShape shape;
  };
  // y grows upward: the top left and bottom right corners lie on the screen's falling diagonal.
  const Case cases[] = {{200, -50, Qt::SizeHorCursor},    {100, 0, Qt::SizeVerCursor},
                        {200, -100, Qt::SizeFDiagCursor}, {0, 0, Qt::SizeFDiagCursor},
                        {200, 0, Qt::SizeBDiagCursor},    {0, -100, Qt::SizeBDiagCursor}};
  // The mouse moves with no button down, so only the cursor changes. The point in the message
  // tells which handle failed.
  for (const Case& c : cases) {
    QTest::mouseMove(&window, At(c.x, c.y));
    EXPECT_EQ(window.cursor().shape(), c.shape) << c.x << ", " << c.y;
  }
}

TEST_F(DrawingWindow, EscapeDiscardsADragAndTabCyclesThroughObjectsUnderTheClick) {
  YADrawRectangle* a = Frame(0, 0, 200, -100);
  YADrawRectangle* b = Frame(0, 50, 100, -150);  // shares a's left edge
  drawing.AddObject(a);
  drawing.AddObject(b);
  window.Recentre();
  Show();
  // At (0, -50) both left edges coincide: a's runs from 0 to -100 and b's from 50 to -150.
  Click(0, -50);
  EXPECT_EQ(window.Selection().GetFirstSelected(), b) << "the most recently added is hit first";
  Key(Qt::Key_Tab);
  EXPECT_EQ(window.Selection().GetFirstSelected(), a);
  // With two objects under the click, the second Tab wraps round to the first one found.
  Key(Qt::Key_Tab);
  EXPECT_EQ(window.Selection().GetFirstSelected(), b);
  // A drag given up with Escape leaves the object as it was.
  Drag(At(100, -150), At(150, -200));
  // The mouse is already released, yet the change has not reached the object: it waits until the
  // edit is applied. That is why Escape can still drop it and b keeps its old corner.
  Key(Qt::Key_Escape);
  EXPECT_EQ(window.Edit().GetState(), DrawEditController::kIdle);
  EXPECT_EQ(b->frame.right, 100);
  EXPECT_EQ(b->frame.bottom, -150);
  EXPECT_EQ(b->inEdit, 0);
  EXPECT_TRUE(window.Feedback().Empty());
  // Tab after a band selection does nothing.
  Drag(At(-50, 80), At(250, -200));
  // Makes sure that the band really took both objects; with one object selected, the Tab below
  // would check nothing about a band selection.
  ASSERT_EQ(window.Selection().GetState(), YASelectManager::kSeveral);
  Key(Qt::Key_Tab);
  EXPECT_EQ(window.Selection().GetState(), YASelectManager::kSeveral);
}

// Deleting the window is the step under test, so it is a second one on the heap. The fixture's
// window is never shown here.
TEST_F(DrawingWindow, AWindowClosedDuringASelectionGivesTheDrawingItsEditsAndShowsItsObjectsAgain) {
  YADrawRectangle* a = Frame(0, 0, 200, -100);
  drawing.AddObject(a);
  auto* other = new YADrawingWindow();
  other->resize(500, 360);
  other->SetDrawing(&drawing);
  other->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
  // The fixture's At would map through the wrong window, so the points are mapped through this
  // one.
  const auto at = [other](int x, int y) { return other->ToDevice({x, y}); };
  QTest::mouseClick(other, Qt::LeftButton, {}, at(0, -50));
  ASSERT_EQ(other->Edit().GetState(), DrawEditController::kSelected);
  QTest::mousePress(other, Qt::LeftButton, {}, at(200, -100));
  QTest::mouseMove(other, at(215, -120));
  QTest::mouseMove(other, at(250, -150));
  QTest::mouseRelease(other, Qt::LeftButton, {}, at(250, -150));
  ASSERT_EQ(a->inEdit, 1);
  // The edit is still open here, as inEdit is 1. Closing must apply it, unlike Escape: the corner
  // dragged to (250, -150), which lies on the grid, arrives in the frame exactly.
  delete other;
  EXPECT_EQ(a->inEdit, 0) << "the original is drawn again";
  EXPECT_EQ(a->frame.right, 250);
  EXPECT_EQ(a->frame.bottom, -150);
  // The drawing outlives the deleted window, so it must not keep a pointer to that window's
  // delegate.
  EXPECT_EQ(drawing.GetViewDelegate(), nullptr);
}

// A form field: a box that is a view of a value, accepts being the current field and reacts to hovering.
class Field : public DrawObject, public ELStringView {
 public:
  explicit Field(DrawRect r) { bounds = r; }
  void SetText(const std::string& t) override { text = t; }
  void GetText(std::string* out) override { *out = text; }
  void Draw(platform::DrawContext& dc, bool) override {
    dc.SetPen(platform::Pen{current ? platform::Rgb(0, 0, 255) : platform::Rgb(0, 160, 0), 0,
                            platform::PenStyle::Solid});
    dc.SetBrush(platform::Brush{hover ? platform::Rgb(230, 240, 255) : platform::Rgb(255, 255, 255), false});
    // The fields are built with top below bottom, such as -60 and 0. The text position of top plus
    // 10 is thus 10 units above the lower edge.
    dc.Rectangle({double(bounds.left), double(bounds.top), double(bounds.right), double(bounds.bottom)});
    dc.SetTextColour(0);
    dc.DrawText((bounds.left + bounds.right) / 2.0, bounds.top + 10.0, text, platform::TextAlign::Centre);
  }
  // The argument is a small number carried in a pointer. For both commands 2 only asks whether the
  // field takes part, 1 sets the state and other values clear it. Commands it does not know get 0.
  int ApplyCommand(int code, void* arg) override {
    const int a = static_cast<int>(reinterpret_cast<std::intptr_t>(arg));
    if (code == DrawFormInput::kField) {
      // A question must leave the flag alone; falling through would clear current just because
      // someone asked.
      if (a == 2) return 1;
      current = a == 1;
      return 1;
    }
    if (code == DrawFormInput::kHover) {
      if (a == 2) return 1;
      hover = a == 1;
      return 1;
    }
    return 0;
  }
  // Opens no editor and only counts, so a test can tell how often an edit was asked for without
  // the focus moving away.
  bool BeginInPlaceEdit(ViewDelegate&) override {
    ++edits;
    return true;
  }
  int CreateHandles(YASelectManager*, bool) override { return 0; }
  // The copy gets the bounds only; its text is empty, its flags are clear and it is attached to no
  // value.
  DrawObject* Clone(bool) const override { return new Field(bounds); }
  std::string Describe(bool) const override { return "field"; }
  bool CopyStateFrom(const DrawObject&, DocDelegate*) override { return false; }

  std::string text;
  bool current = false;
  bool hover = false;
  int edits = 0;
};

TEST_F(DrawingWindow, TheRightClickMenuOffersCopyDisabled) {
  // An object with no menu of its own.
  drawing.AddObject(new Field({0, -100, 200, 0}));
  window.Recentre();
  Show();
  std::vector<std::pair<QString, bool>> items;
  // Stands in for running the menu, which would otherwise wait for a user. It notes the entries
  // and returns null, as if the menu had been closed without a choice.
  window.MenuHost().SetRunner([&items](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* a : menu.actions()) items.emplace_back(a->text(), a->isEnabled());
    return nullptr;
  });
  QTest::mouseClick(&window, Qt::RightButton, {}, At(100, -50));
  EXPECT_EQ(window.Edit().GetState(), DrawEditController::kSelected) << "the right click selects first";
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].first.startsWith("&Copy"));
  EXPECT_FALSE(items[0].second);
  // On nothing there is no menu.
  items.clear();
  QTest::mouseClick(&window, Qt::RightButton, {}, At(250, -300));
  // The list was cleared before the click, so staying empty shows that no entry was offered, not
  // merely that none was chosen.
  EXPECT_TRUE(items.empty());
}

class Owner : public YAUpdateSource {
 public:
  int IsWindow() const override { return 1; }
  int CheckUpdate(int) override { return 1; }
};

// An in-place editor that keeps the focus while `refuses` is set, as one holding a refused text does.
class Editor : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  bool refuses = false;

 protected:
  // The base class finishes its own loss of focus first; only then is the focus taken back. Done
  // the other way round, the base would treat the editor as unfocused while it has the focus.
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    if (refuses) setFocus();
  }
};

// Two fields side by side, of which only the right one is a view of the value. The wheel is
// therefore tried over the right one, while the left one serves for clicks and editing.
class FormWindow : public DrawingWindow {
 protected:
  void SetUp() override {
    DrawingWindow::SetUp();
    value.Init("Frequency", &owner, 1, "Hz", 10, ELDoubleFlags::Initial, 0);
    value.SetStepIncrement(1);
    left = new Field({0, -60, 150, 0});
    right = new Field({250, -60, 400, 0});
    drawing.AddObject(left);
    drawing.AddObject(right);
    value.AttachView(right);
    window.Recentre();
    window.SetFormMode(true);
  }
  // The value is a member of the derived fixture and is destroyed before the drawing in the base.
  // Detaching first keeps the value and its view from being linked while only one of them is left.
  void TearDown() override { value.DetachAllViews(); }

  Owner owner;
  ELDouble value;
  Field* left = nullptr;
  Field* right = nullptr;
};

TEST_F(FormWindow, AClickMakesAFieldCurrentEnterOrADoubleClickEditsItAndHoverFollows) {
  Show();
  // Both fields answered the question for hovering with 1, so both are followed.
  EXPECT_EQ(window.Form().HoverObjects().size(), 2u);
  Click(75, -30);
  EXPECT_EQ(window.Form().CurrentField(), left);
  EXPECT_TRUE(left->current);
  EXPECT_EQ(window.Edit().GetState(), DrawEditController::kIdle) << "form mode selects nothing";
  // Hovering and being current are separate: the pointer goes to the right field while the left
  // one stays current, and Enter below still edits the left one.
  QTest::mouseMove(&window, At(300, -30));
  EXPECT_TRUE(right->hover);
  EXPECT_FALSE(left->hover);
  // Enter edits the current field; a double click on it does too.
  Key(Qt::Key_Return);
  EXPECT_EQ(left->edits, 1);
  QTest::mouseDClick(&window, Qt::LeftButton, {}, At(75, -30));
  EXPECT_EQ(left->edits, 2);
  // Leaving form mode has to clear both states in the fields themselves, not just forget the
  // current field, or they would go on being drawn as current and hovered.
  window.SetFormMode(false);
  EXPECT_EQ(window.Form().CurrentField(), nullptr);
  EXPECT_FALSE(left->current);
  EXPECT_FALSE(right->hover);
}

TEST_F(FormWindow, TheWheelStepsAnEditableValueUnderThePointer) {
  Show();
  ASSERT_TRUE(right->GetFlags() & ELStringView::kEditable);
  // An angle delta of 120 is one notch of a usual wheel. With a step of 1 the value goes from 10
  // to 11.
  QWheelEvent up(At(300, -30), window.mapToGlobal(At(300, -30)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&window, &up);
  EXPECT_DOUBLE_EQ(value.Value(), 11);
  // A wheel event without any turn does occur, for instance at the end of a scroll. It must not
  // count as a step down just because it is not a step up.
  QWheelEvent none(At(300, -30), window.mapToGlobal(At(300, -30)), QPoint(), QPoint(0, 0), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&window, &none);
  EXPECT_DOUBLE_EQ(value.Value(), 11);
}

TEST_F(FormWindow, AnEditorThatKeepsTheFocusKeepsTheClickAndTheWheel) {
  Show();
  auto* editor = new Editor(&window);
  // The editor covers the left field. The second point is lower on the screen, and normalized()
  // makes the rectangle valid whatever the order of the corners.
  editor->setGeometry(QRect(At(0, 0), At(150, -60)).normalized());
  editor->show();
  editor->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(editor->hasFocus());
  // Set only after the editor has the focus, so that the refusal applies to the attempts of the
  // window and not to the setup.
  editor->refuses = true;
  QWheelEvent up(At(300, -30), window.mapToGlobal(At(300, -30)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&window, &up);
  EXPECT_DOUBLE_EQ(value.Value(), 10) << "the wheel turn is dropped";
  QTest::mouseClick(&window, Qt::LeftButton, {}, At(300, -30));
  EXPECT_EQ(window.Form().CurrentField(), nullptr) << "the click is dropped";
  EXPECT_TRUE(editor->hasFocus());
  // Once the editor lets go, the window takes the focus back first and the event goes on.
  editor->refuses = false;
  // sendEvent does not take ownership, so the same event can be delivered again. The first turn
  // was dropped and not kept for later: the value becomes 11, not 12.
  QApplication::sendEvent(&window, &up);
  EXPECT_TRUE(window.hasFocus());
  EXPECT_DOUBLE_EQ(value.Value(), 11);
  editor->setFocus();
  // The editor lies over this point, but the click is sent directly to the window and not to the
  // child under it.
  QTest::mouseClick(&window, Qt::RightButton, {}, At(75, -30));
  EXPECT_TRUE(window.hasFocus()) << "a right click only takes the focus back";
  EXPECT_EQ(window.Form().CurrentField(), nullptr);
}

// A plot whose marker is dragged along its X axis while the window repaints only where it moves.
struct MarkerPlot : PlotWorld {
  explicit MarkerPlot(YADrawing& drawing) {
    RegisterPlotObjectMakers();
    YARealResult* total = system->Add("Total");
    FillCurve(total, new YALogarithmicRange(1e3, 1e6, 4, 0), {-85, -95, -112, -135}, 3);
    total->xUnits = "Hz";
    total->yUnits = "dBc/Hz";
    // The plot finds its results through the workbook of its container.
    drawing.SetDocDelegate(&sheet);
    YADrawOptions options;
    options.docDelegate = &sheet;
    // The path names the result added above as Total, so the result and the document delegate have
    // to be in place before the plot is built.
    plot = new PlotDocContext(options, "System.Total", "Output Phase Noise", 0);
    plot->SetFrameRect({0, 0, 800, -600});
    drawing.AddObject(plot);
  }
  PlotDocContext* plot = nullptr;
};

// Takes the marker's area before and after one move and checks that everything painted in between
// lies in the areas that had to change.
TEST_F(DrawingWindow, AMarkerDraggedLiveRepaintsOnlyWhereItWasAndWhereItGoes) {
  window.resize(440, 340);
  MarkerPlot w(drawing);
  // SetUp attached the drawing while it was still empty; it is set again now that it holds the
  // plot. The sheet is then given the window's delegate as its view.
  window.SetDrawing(&drawing);
  w.sheet.view = &window.Delegate();
  PlotDocument& doc = *w.plot->plotDoc;
  ASSERT_EQ(doc.OnCommand(PlotCommand::kMarkerEnable, platform::CommandCode::Execute, nullptr, nullptr), 1);
  window.Recentre();
  Show();
  Click(400, -300);
  ASSERT_EQ(window.Edit().GetState(), DrawEditController::kSelected);
  auto* handle = dynamic_cast<PlotMarkerHandle*>(window.Selection().GetFirstHandle());
  ASSERT_NE(handle, nullptr);
  // Normalised puts the sides in order; the grab point is then the middle of the handle, well away
  // from its edges.
  const DrawRect area = handle->area.Normalised();
  const QPoint grab = At((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  QTest::mousePress(&window, Qt::LeftButton, {}, grab);
  ASSERT_EQ(window.Edit().GetState(), DrawEditController::kDragging);
  // Painting caused by the press is worked off now, and the record is emptied after it. Otherwise
  // those regions would be counted as painted by the move.
  QApplication::processEvents();
  const platform::LogicalRect before = doc.marker.CursorArea();
  const double positionBefore = doc.marker.position;
  window.painted = QRegion();

  QTest::mouseMove(&window, grab + QPoint(60, 0));
  // Repaint requests are carried out by the event loop. Without this call nothing would have been
  // painted yet.
  QApplication::processEvents();
  EXPECT_NE(doc.marker.position, positionBefore);
  const platform::LogicalRect after = doc.marker.CursorArea();
  // What may be repainted: the cursor where it was and where it is, the readout line, and the
  // handle's mark at both places; widened by two pixels for rounding.
  QRegion allowed;
  // The conversion to int cuts off fractions, so the right side gets one unit more and the bottom
  // one less. normalized() then deals with a y that runs the other way on the screen.
  const auto add = [&](const platform::LogicalRect& r) {
    const QPoint a = At(static_cast<int>(r.left), static_cast<int>(r.top));
    const QPoint b = At(static_cast<int>(r.right) + 1, static_cast<int>(r.bottom) - 1);
    allowed += QRect(a, b).normalized().adjusted(-2, -2, 2, 2);
  };
  add(before);
  add(after);
  add(doc.marker.ReadoutArea());
  allowed += window.FeedbackLayerWidget()->ShownArea().boundingRect().adjusted(-2, -2, 2, 2);
  allowed += QRect(grab, grab + QPoint(60, 0)).adjusted(-20, -20, 20, 40);
  // An empty region would pass the next check without showing anything, so there must have been
  // some painting.
  ASSERT_FALSE(window.painted.isEmpty());
  // Subtracting the allowed region leaves exactly the pixels that were painted without need.
  EXPECT_TRUE((window.painted - allowed).isEmpty())
      << "painted " << window.painted.boundingRect().x() << "," << window.painted.boundingRect().y() << " "
      << window.painted.boundingRect().width() << "x" << window.painted.boundingRect().height();
  // A second bound that does not depend on the allowed region, which could itself grow large: half
  // of 440 by 340 is 74800 pixels.
  EXPECT_LT(window.painted.boundingRect().width() * window.painted.boundingRect().height(),
            window.width() * window.height() / 2);
  QTest::mouseRelease(&window, Qt::LeftButton, {}, grab + QPoint(60, 0));
  EXPECT_EQ(window.Edit().GetState(), DrawEditController::kSelected);
}

TEST_F(DrawingWindow, RenderGridSelectionHandlesAndBand) {
  drawing.AddObject(Frame(0, 0, 300, -150));
  drawing.AddObject(Frame(350, 50, 500, -200));
  window.SetGridShown(true);
  window.Recentre();
  Show();
  Click(0, -75);
  ASSERT_EQ(window.Edit().GetState(), DrawEditController::kSelected);
  EXPECT_TRUE(guitest::SaveRenders(&window, "drawing-window-selection"));
  Click(250, -400);
  // The band exists only while the button is down, so the picture is taken between the last move
  // and the release. It runs from 320 to 540 and so surrounds the second frame, 350 to 500.
  QTest::mousePress(&window, Qt::LeftButton, {}, At(320, 80));
  QTest::mouseMove(&window, At(420, -80));
  QTest::mouseMove(&window, At(540, -250));
  EXPECT_TRUE(guitest::SaveRenders(&window, "drawing-window-band"));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, At(540, -250));
}

}  // namespace

namespace {

// A value a form knows by an index of its own.
class IndexedValue : public ELDouble {
 public:
  explicit IndexedValue(int i) : index(i) {}
  int GetIndex() override { return index; }
  int index;
};

// Keeps each notification as {id, code, arg} in the order of arrival, so that a test can compare
// the whole sequence and notice an extra call.
class Heard : public YAUpdateSource {
 public:
  int Notify(int id, int code, int arg) override {
    notes.push_back({id, code, arg});
    return 0;
  }
  std::vector<std::vector<int>> notes;
};

// Text boxes bound to two values, in form mode: the fields of a configuration dialog.
class BoxForm : public DrawingWindow {
 protected:
  // The second box lies 80 units below the first, which the arrow key relies on. The indexes 11
  // and 12 belong to the values; a box is found through the value it shows.
  void SetUp() override {
    DrawingWindow::SetUp();
    frequency.Init("Fref", &owner, 1, "Hz", 10e6, ELDoubleFlags::Initial | ELDoubleFlags::Editable, 0);
    divider.Init("R", &owner, 2, "", 4, ELDoubleFlags::Initial | ELDoubleFlags::Editable, 0);
    first = Box({0, 0}, "Reference");
    second = Box({0, -80}, "R divider");
    frequency.AttachView(first);
    divider.AttachView(second);
    window.Recentre();
    window.SetFormMode(true);
  }
  // The values are destroyed before the drawing that holds their boxes, so the links are cut while
  // both ends exist.
  void TearDown() override {
    frequency.DetachAllViews();
    divider.DetachAllViews();
  }
  DrawTextBox* Box(DrawPoint at, const char* label) {
    auto* box = new DrawTextBox();
    box->anchor = at;
    box->SetLabel(label, DrawTextBox::kLabelLeft);
    drawing.AddObject(box);
    return box;
  }
  // Usable only after the first paint, since fieldRect is worked out there. Tests therefore update
  // and process events before they ask for it.
  QPoint Centre(const DrawTextBox* box) {
    const DrawRect r = box->fieldRect.Normalised();
    return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  Owner owner;
  IndexedValue frequency{11};
  IndexedValue divider{12};
  DrawTextBox* first = nullptr;
  DrawTextBox* second = nullptr;
};

TEST_F(BoxForm, ADigitOpensTheEditBoxOverTheFieldAndEnterCommitsToTheValue) {
  Show();
  window.update();
  QApplication::processEvents();  // laid out by the first paint
  QTest::mouseClick(&window, Qt::LeftButton, {}, Centre(first));
  ASSERT_EQ(window.Form().CurrentField(), first);
  QTest::keyClick(&window, Qt::Key_5);
  // The cast gives null both for no editor and for one of another type, so the assert below covers
  // both.
  auto* editor = qobject_cast<QLineEdit*>(window.Delegate().Editor());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->hasFocus());
  EXPECT_TRUE(editor->text().startsWith("5")) << editor->text().toStdString();
  EXPECT_TRUE(editor->geometry().contains(Centre(first)));
  // Typed into the editor and not the window. With the digit that opened it the text is 5M, which
  // becomes 5e6 in place of the starting 10e6.
  QTest::keyClicks(editor, "M");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(frequency.Value(), 5e6);
  // The editor is gone after the commit, so the pointer taken above must not be used from here on.
  EXPECT_EQ(window.Delegate().Editor(), nullptr);
  EXPECT_TRUE(window.hasFocus());
  // The down arrow walks to the field below.
  QTest::keyClick(&window, Qt::Key_Down);
  EXPECT_EQ(window.Form().CurrentField(), second);
}

TEST_F(BoxForm, BeginEditFieldMakesTheViewOfAnIndexCurrentAndTheListenerHearsIt) {
  Heard listener;
  window.SetListener(&listener);
  Show();
  EXPECT_TRUE(window.BeginEditField(12));
  EXPECT_EQ(window.Form().CurrentField(), second);
  // An index without a view fails and also clears the current field, instead of leaving the last
  // one current.
  EXPECT_FALSE(window.BeginEditField(99));
  EXPECT_EQ(window.Form().CurrentField(), nullptr);
  EXPECT_TRUE(window.BeginEditField(11));
  // Only the two successful calls were reported, each with the code 2 and the value's index; the
  // failed call for 99 left no entry.
  EXPECT_EQ(listener.notes, (std::vector<std::vector<int>>{{0, 2, 12}, {0, 2, 11}}));
  // Tab tells the listener, which moves the focus on.
  QTest::keyClick(&window, Qt::Key_Tab);
  EXPECT_EQ(listener.notes.back(), (std::vector<int>{0, 1, 0}));
  // The listener is a local and dies before the window, which must not be left with a pointer to
  // it.
  window.SetListener(nullptr);
}

TEST_F(BoxForm, ToolTipsComeFromTheObjectUnderThePointAndInfoTipsPointAtTheTopOfTheirArea) {
  first->SetTipText("The frequency of the reference oscillator");
  Show();
  window.update();
  QApplication::processEvents();
  // The event is built by hand, so the test does not wait for the delay that a resting mouse would
  // need.
  QHelpEvent over(QEvent::ToolTip, Centre(first), window.mapToGlobal(Centre(first)));
  QApplication::sendEvent(&window, &over);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_TRUE(QToolTip::text().contains("The frequency of the reference oscillator"));
  QHelpEvent away(QEvent::ToolTip, At(600, 300), window.mapToGlobal(At(600, 300)));
  QApplication::sendEvent(&window, &away);
  // The tip does not have to vanish at once, so the check repeats for up to two seconds instead of
  // looking a single time.
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));

  // Title, two line feeds and the text, pointing at the middle of the area's upper edge.
  window.Delegate().ShowInfoTip(DrawRect{0, -100, 200, 0}, "Range", "1 to 100", 1);
  ASSERT_NE(window.InfoTipWidget(), nullptr);
  EXPECT_EQ(window.InfoTipWidget()->Text(), "Range\n\n1 to 100");
  // The area spans 0 to 200, so its middle is x = 100. Its upper edge is y = 0, the rectangle's
  // bottom member, as y grows upward.
  EXPECT_EQ(window.InfoTipWidget()->Anchor(), window.mapToGlobal(QPoint(At(100, 0).x(), At(0, 0).y())));
  window.Delegate().ShowInfoTip(DrawRect{0, -100, 200, 0}, "", "1 to 100", 1);
  EXPECT_EQ(window.InfoTipWidget()->Text(), "1 to 100");
  window.Delegate().HideInfoTip();
  // A tip still waiting to appear is not visible either, so both are checked: hiding must also
  // cancel the pending one.
  EXPECT_FALSE(window.InfoTipWidget()->ShowPending());
  EXPECT_FALSE(window.InfoTipWidget()->isVisible());
}

TEST_F(BoxForm, RenderTextBoxFieldsWithTheCurrentOneAndAnOpenEditor) {
  Show();
  window.update();
  QApplication::processEvents();
  QTest::mouseClick(&window, Qt::LeftButton, {}, Centre(second));
  // The second box is current and the pointer is over the first, so one picture shows both states.
  QTest::mouseMove(&window, Centre(first));
  EXPECT_TRUE(guitest::SaveRenders(&window, "drawing-window-textboxes"));
  QTest::keyClick(&window, Qt::Key_Return);
  // Return opens the editor on the current box, not on the one under the pointer. Without an
  // editor the picture below would show the wrong thing, so the test stops here.
  ASSERT_NE(window.Delegate().Editor(), nullptr);
  EXPECT_TRUE(guitest::SaveRenders(&window, "drawing-window-textbox-editor"));
}

}  // namespace
