// The "PLL Options" window driven by simulated clicks and keys: what it shows, what OK writes back, the
// refused spur counts and Cancel, through the runner the program installs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "analysis/PLLOptions.h"
#include "controls/PLLOptionsDialog.h"
#include "platform/core/RecordingSinks.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Reads ids 0 to 5 in order and puts an empty string where the group has no such button, so a
// missing choice shows up as a mismatch at its own place and does not shift the later texts.
QStringList Texts(const QButtonGroup* group) {
  QStringList texts;
  for (int id = 0; id < 6; ++id) texts << (group->button(id) ? group->button(id)->text() : QString());
  return texts;
}

// The constructor body runs after the members exist and the destructor body before they go, so the
// dialog is installed and uninstalled while its owner widget is alive.
class PLLOptionsWindow : public ::testing::Test {
 protected:
  PLLOptionsWindow() { InstallPLLOptionsDialog(&owner); }
  ~PLLOptionsWindow() override { InstallPLLOptionsDialog(nullptr); }

  platform::RecordingMessageSink boxes;
  // Declared after the sink it refers to, so it is destroyed first and never outlives it.
  platform::ScopedMessageSink scoped{boxes};
  QWidget owner;
};

TEST_F(PLLOptionsWindow, ShowsTheOptionsAndItsFixedTextsAndRenders) {
  PLLOptions options;  // the defaults: 10 spurs, sampling and spline on, resistors E24, capacitors E12
  // Set inside the callback; if the window never opened, the expectations in there would be
  // skipped silently, and this flag turns that into a failure.
  bool seen = false;
  WhenOpen<PLLOptionsDialog>([&seen](PLLOptionsDialog& d) {
    seen = true;
    EXPECT_EQ(d.windowTitle(), "PLL Options");
    EXPECT_EQ(d.SpurCount()->text(), "10");
    EXPECT_TRUE(d.Sampling()->isChecked());
    EXPECT_TRUE(d.Spline()->isChecked());
    // The position in this list is the button id, and the same number is what the options store: 2
    // is E12 and 3 is E24.
    const QStringList series{"Exact Value", "Nearest E6",  "Nearest E12",
                             "Nearest E24", "Nearest E48", "Nearest E96"};
    EXPECT_EQ(Texts(d.Resistors()), series);
    EXPECT_EQ(Texts(d.Capacitors()), series);
    EXPECT_EQ(d.Resistors()->checkedButton()->text(), "Nearest E24");
    EXPECT_EQ(d.Capacitors()->checkedButton()->text(), "Nearest E12");
    EXPECT_TRUE(guitest::SaveRenders(&d, "pll-options"));
    // The callback has to close the window itself, since the call to EditOptionsInDialog below
    // returns only after that.
    QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_FALSE(EditOptionsInDialog(options));
  EXPECT_TRUE(seen);
}

struct EditCase {
  const char* name;
  const char* spurs;    // typed over the count
  int resistorButton;   // clicked, -1 none
  int capacitorButton;  // clicked, -1 none
  bool toggleChecks;    // both check boxes clicked
  bool ok;              // else Cancel
  // What the options hold after the dialog closed.
  int referenceSpurs, resistorSeries, capacitorSeries, sampling, spline;
  bool returned;
};

// The fixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PLLOptionsEdits : public PLLOptionsWindow, public ::testing::WithParamInterface<EditCase> {};

TEST_P(PLLOptionsEdits, OkWritesTheFiveValuesAndCancelLeavesThem) {
  const EditCase& c = GetParam();
  PLLOptions options;
  WhenOpen<PLLOptionsDialog>([c](PLLOptionsDialog& d) {
    Retype(d.SpurCount(), QString::fromLatin1(c.spurs));
    // With -1 the group keeps its default, so LowestAndHighest still expects 3 for the resistors
    // and 2 for the capacitors.
    if (c.resistorButton >= 0) QTest::mouseClick(d.Resistors()->button(c.resistorButton), Qt::LeftButton);
    if (c.capacitorButton >= 0) QTest::mouseClick(d.Capacitors()->button(c.capacitorButton), Qt::LeftButton);
    // Both boxes start checked, so one click each takes the stored values from 1 to 0, provided OK
    // follows.
    if (c.toggleChecks) {
      d.Sampling()->click();
      d.Spline()->click();
    }
    QTest::mouseClick(c.ok ? Ok(d.Buttons()) : Cancel(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_EQ(EditOptionsInDialog(options), c.returned);
  EXPECT_EQ(options.referenceSpurs, c.referenceSpurs);
  EXPECT_EQ(options.resistorSeries, c.resistorSeries);
  EXPECT_EQ(options.capacitorSeries, c.capacitorSeries);
  EXPECT_EQ(options.sampling, c.sampling);
  EXPECT_EQ(options.cubicSpline, c.spline);
  EXPECT_TRUE(boxes.Texts().empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialog, PLLOptionsEdits, ::testing::Values(
    EditCase{"ExactAndE96",       "5",  0, 5, false, true,  5,  0, 5, 1, 1, true},
    EditCase{"LowestAndHighest",  "3",  -1, -1, true, true, 3,  3, 2, 0, 0, true},
    EditCase{"Highest",           "30", 1, 4, false, true,  30, 1, 4, 1, 1, true},
    EditCase{"CancelKeepsAll",    "7",  0, 5, true,  false, 10, 3, 2, 1, 1, false}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A count outside 3..30 keeps the window open with the range message and the count selected; Cancel then
// stores nothing.
TEST_F(PLLOptionsWindow, ACountOutsideTheRangeIsRefusedAndNothingIsStored) {
  // 2 and 31 lie just outside the range, "x" and the empty text are no numbers, and 7.5 lies
  // inside the range but is no integer.
  for (const char* typed : {"2", "31", "x", "", "7.5"}) {
    // The sink is shared by all rounds, and each round expects exactly one message.
    boxes.Clear();
    PLLOptions options;
    bool stayed = false;
    WhenOpen<PLLOptionsDialog>([typed, &stayed](PLLOptionsDialog& d) {
      Retype(d.SpurCount(), QString::fromLatin1(typed));
      // A valid change made next to the bad count: if OK stored the fields one by one before
      // refusing, the resistor series would no longer be E24 below.
      QTest::mouseClick(d.Resistors()->button(5), Qt::LeftButton);
      QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
      // Read before Cancel closes the window. For the empty text both strings are empty, so that
      // round rests on the window still being visible.
      stayed = d.isVisible() && d.SpurCount()->selectedText() == d.SpurCount()->text();
      QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
    });
    EXPECT_FALSE(EditOptionsInDialog(options)) << typed;
    EXPECT_TRUE(stayed) << typed;
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter an integer between 3 and 30."}) << typed;
    EXPECT_EQ(options.referenceSpurs, 10) << typed;
    EXPECT_EQ(options.resistorSeries, PLLOptions::kE24) << typed;
  }
}

}  // namespace
