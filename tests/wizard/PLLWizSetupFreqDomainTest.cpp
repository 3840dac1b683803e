// Tests of the frequency-domain setup: the range rules, the jitter switch, "Defaults", OK and Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "controls/ELDblEdit.h"
#include "design/PLLContext.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizSetupFreqDomain.h"

namespace {

using R = PLLWizSetupFreqDomainRules;

// A user's change of one value, as a typed entry asks it.
struct Change {
  int id;
  // An accepted value is not always stored as typed; the rules may round it, so the expected
  // result is given separately.
  double typed;
  bool accepted;
  // The four values after it: lowest, highest, jitter start, stop.
  double after[4];
};

class FreqDomainRules : public ::testing::TestWithParam<Change> {};

// The design's values before each change: 1 kHz .. 100 MHz, jitter 1 kHz .. 20 MHz.
TEST_P(FreqDomainRules, KeepTheRangesInOrder) {
  // The rules are used without Load, so they start from their built-in values, which are the ones
  // a refused change must leave in place. An accepted low end is rounded to a power of ten on a
  // logarithmic scale: 3000 becomes 1000, while 4000 becomes 10000. At 5e6 it becomes 1e7, and the
  // high end moves to 1e9 to stay a hundredfold above.
  const Change& c = GetParam();
  R rules;
  EXPECT_EQ(rules.Param(c.id).SetValueChecked(c.typed, 1, 1), c.accepted ? 1 : 0);
  // The ids run from 1 to 4 in the order of the expected values, hence the offset of one.
  for (int id = 1; id <= 4; ++id) EXPECT_DOUBLE_EQ(rules.Param(id).Value(), c.after[id - 1]) << id;
}

// clang-format off
const Change kChanges[] = {
    {R::kLowest,      5,     false, {1000, 1e8, 1000, 2e7}},
    {R::kLowest,      3000,  true,  {1000, 1e8, 1000, 2e7}},
    {R::kLowest,      4000,  true,  {1e4, 1e8, 1000, 2e7}},
    {R::kLowest,      1e6,   true,  {1e6, 1e8, 1000, 2e7}},
    {R::kLowest,      2e6,   true,  {1e6, 1e8, 1000, 2e7}},
    {R::kLowest,      5e6,   true,  {1e7, 1e9, 1000, 2e7}},
    {R::kLowest,      1e307, false, {1000, 1e8, 1000, 2e7}},  // its highest would be infinite
    {R::kHighest,     5e4,   false, {1000, 1e8, 1000, 2e7}},
    {R::kHighest,     1e5,   true,  {1000, 1e5, 1000, 2e7}},
    {R::kJitterStart, 9,     false, {1000, 1e8, 1000, 2e7}},
    {R::kJitterStart, 3e7,   true,  {1000, 1e8, 3e7, 3e7}},
    {R::kJitterStop,  10,    false, {1000, 1e8, 1000, 2e7}},
    {R::kJitterStop,  500,   true,  {1000, 1e8, 500, 500}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, FreqDomainRules, ::testing::ValuesIn(kChanges));

// The hundredfold rule against a range that is already set.
TEST(FreqDomainRange, TheOtherEndMovesAHundredfoldAway) {
  PLLContext design;
  design.freqDomainMinFrequency = 1e5;
  design.freqDomainMaxFrequency = 1e8;
  R rules;
  rules.Load(design);
  // A high end of 1e6 leaves room for a low end of at most 1e4, so the 1e5 set before is pulled
  // down. Raising the low end to 1e6 then pushes the high end to 1e8.
  ASSERT_EQ(rules.Param(R::kHighest).SetValueChecked(1e6, 1, 1), 1);
  EXPECT_DOUBLE_EQ(rules.Param(R::kLowest).Value(), 1e4);
  rules.Param(R::kLowest).SetValueChecked(1e6, 1, 1);
  EXPECT_DOUBLE_EQ(rules.Param(R::kHighest).Value(), 1e8);
}

struct FreqDomainDialog : ::testing::Test {
  // These values differ from the built-in ones, so a test can tell the design's ranges from the
  // defaults.
  FreqDomainDialog() {
    design.freqDomainMinFrequency = 10;
    design.freqDomainMaxFrequency = 1e6;
    design.jitterStartFrequency = 5e3;
    design.jitterStopFrequency = 1e6;
    design.SetJitterIntegrationEnabled(1);
  }
  std::unique_ptr<PLLWizSetupFreqDomain> Open() {
    auto d = std::make_unique<PLLWizSetupFreqDomain>(design);
    d->show();
    d->activateWindow();
    // Entries are taken when a box loses focus, which needs an active window; typing before that
    // could go unnoticed.
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    return d;
  }
  // Selecting the whole text first makes the typed keys replace the old entry instead of adding to
  // it.
  static void Type(ELDblEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Leaving the box takes the entry; Return would also press OK.
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  PLLContext design;
};

// The same three edits are made twice, cancelled and then confirmed, so the difference in the
// design comes from the way the dialog is closed.
TEST_F(FreqDomainDialog, OkWritesTheRangesCancelWritesNothing) {
  auto d = Open();
  EXPECT_EQ(d->Edit(R::kLowest)->text().toStdString().find("10"), 0u);
  Type(d->Edit(R::kLowest), "3k");
  QTest::mouseClick(d->Arrow(3587, true), Qt::LeftButton);   // highest up tenfold
  QTest::mouseClick(d->Arrow(3588, false), Qt::LeftButton);  // jitter start halved
  d->reject();
  EXPECT_EQ(design.freqDomainMinFrequency, 10);
  EXPECT_EQ(design.freqDomainMaxFrequency, 1e6);

  // The first dialog is destroyed before the second opens, which starts again from the unchanged
  // design.
  d.reset();
  d = Open();
  Type(d->Edit(R::kLowest), "3k");
  QTest::mouseClick(d->Arrow(3587, true), Qt::LeftButton);
  QTest::mouseClick(d->Arrow(3588, false), Qt::LeftButton);
  d->accept();
  // 3k was rounded to 1000, the high end rose from 1e6 to 1e7, and the jitter start was halved
  // from 5e3 to 2.5e3. The jitter stop, which no edit touched, keeps its value.
  EXPECT_EQ(design.freqDomainMinFrequency, 1000);
  EXPECT_EQ(design.freqDomainMaxFrequency, 1e7);
  EXPECT_EQ(design.jitterStartFrequency, 2.5e3);
  EXPECT_EQ(design.jitterStopFrequency, 1e6);
}

TEST_F(FreqDomainDialog, WithoutJitterOkKeepsTheDesignsJitterRange) {
  auto d = Open();
  auto* check = static_cast<QCheckBox*>(GetDialogItem(d.get(), 3595));
  // The jitter start is changed before the switch is turned off, so there is a pending edit that
  // OK has to leave out of the design.
  Type(d->Edit(R::kJitterStart), "2k");
  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_FALSE(d->Edit(R::kJitterStart)->isVisible());
  EXPECT_FALSE(GetDialogItem(d.get(), 3599)->isVisible());
  d->accept();
  // The switch itself is stored, while the jitter start keeps the design's 5 kHz, not the typed 2
  // kHz.
  EXPECT_EQ(design.IsJitterIntegrationEnabled(), 0);
  EXPECT_EQ(design.jitterStartFrequency, 5e3);
}

TEST_F(FreqDomainDialog, DefaultsRestoresTheInitialValues) {
  auto d = Open();
  QTest::mouseClick(static_cast<QPushButton*>(GetDialogItem(d.get(), 3410)), Qt::LeftButton);
  // The defaults are checked in the design after OK, so the test covers both filling the dialog
  // and writing it back.
  d->accept();
  EXPECT_EQ(design.freqDomainMinFrequency, 1000);
  EXPECT_EQ(design.freqDomainMaxFrequency, 1e8);
  EXPECT_EQ(design.jitterStartFrequency, 1000);
  EXPECT_EQ(design.jitterStopFrequency, 2e7);
  EXPECT_FALSE(GetDialogItem(d.get(), 3598)->isVisible());
}

TEST_F(FreqDomainDialog, FreqDomainSetupRender) {
  auto d = Open();
  // Lets pending paint and layout events run before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(d.get(), "wizard-freqdomain-setup"));
}

}  // namespace
