// The status box of catalogue fills: shown and painted while the fill holds the GUI thread, and its renders.
#include <gtest/gtest.h>

#include <QLabel>

#include "platform/gui/StatusBoxDialog.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// The texts of the labels as they were when painted, in paint order.
class LabelPaints : public QObject {
 public:
  LabelPaints() { qApp->installEventFilter(this); }
  ~LabelPaints() override { qApp->removeEventFilter(this); }
  bool Painted(const QString& text) const { return texts.contains(text); }

  QStringList texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      if (auto* label = qobject_cast<QLabel*>(watched)) texts << label->text();
    return false;
  }
};

// The fill runs on the GUI thread: the test never runs the event loop, as the fill would not.
TEST(StatusBoxDialog, EachTextIsPaintedWhileTheFillHoldsTheThread) {
  LabelPaints paints;
  platform::gui::DesktopStatusBoxes boxes;
  std::unique_ptr<platform::StatusBox> box = boxes.OpenStatusBox();
  EXPECT_TRUE(paints.Painted("Reading the libraries"));
  const char* steps[] = {"Searching library: Veltronic", "Searching library: Orlane",
                         "Compiling library: /libs/Veltronic.lib"};
  for (const char* step : steps) {
    const qsizetype before = paints.texts.size();
    box->SetStatusText(step);
    EXPECT_TRUE(paints.texts.mid(before).contains(step)) << step;
  }
  box->SetWindowText("Reading the chip libraries");
  EXPECT_TRUE(paints.Painted("Reading the chip libraries"));
  EXPECT_EQ(boxes.current->windowTitle(), "Reading the chip libraries");
}

TEST(StatusBoxDialog, ShowsTheStatusLineAndRenders) {
  platform::gui::DesktopStatusBoxes boxes;
  std::unique_ptr<platform::StatusBox> box = boxes.OpenStatusBox();
  ASSERT_NE(boxes.current, nullptr);
  EXPECT_TRUE(boxes.current->isVisible());
  box->SetStatusText("Compiling library: /libs/Veltronic.lib");
  EXPECT_EQ(boxes.current->StatusText(), "Compiling library: /libs/Veltronic.lib");
  EXPECT_TRUE(guitest::SaveRenders(boxes.current, "status-box"));
  box.reset();
  EXPECT_EQ(boxes.current, nullptr);
}

}  // namespace
