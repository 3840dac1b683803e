// The output-frequency page on a sheet: typed values, the reference box, labels by design type, Next and its
// checks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "controls/ELDblEdit.h"
#include "design/PLLContext.h"
#include "platform/core/RecordingSinks.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizFreqReqtsPage.h"
#include "wizard/WizardPlaceholderPage.h"

namespace {

using wizardtest::ActiveId;
using wizardtest::Click;

// Each test fills the design and then calls Open with a design type. The page is given both design
// and state by reference, and the sheet that holds it is declared after them, so it is destroyed
// first.
struct FreqPageFixture : ::testing::Test {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  PLLContext design;
  WizardState state;
  WizardPropSheet sheet;
  PLLWizFreqReqtsPage* page = nullptr;

  // designType is a sum of bits: 1 is a single frequency, 2 is fractional-N and 4 is
  // phase-detector entry, so 5 is a single-frequency integer design with entry. Bit 4 only keeps
  // the flag the context already has, while its absence clears it. The placeholder pages are the
  // possible destinations of Next.
  void Open(int designType) {
    design.SetFixedFrequency(designType & 1);
    design.SetFractionalN(designType & 2 ? 1 : 0);
    if (!(designType & 4)) design.flags &= ~PLLContext::kPDFrequencyEntry;
    page = new PLLWizFreqReqtsPage(design, &state);
    sheet.AddPage(page);
    sheet.AddPage(new WizardPlaceholderPage(232, "Vanto VCO Selection", "Modules.", &state));
    sheet.AddPage(new WizardPlaceholderPage(305, "PLL Prescaler Selection", "Prescaler.", &state));
    sheet.AddPage(new WizardPlaceholderPage(226, "PLL Chip Selection", "Chip.", &state));
    sheet.show();
    QApplication::processEvents();
  }
  void Type(int valueId, const char* text) { wizardtest::TypeAndCommit(page->Edit(valueId), text); }
  QString LabelText(int id) { return static_cast<QLabel*>(GetDialogItem(page, id))->text(); }
};

TEST_F(FreqPageFixture, ShowsTheRecordAndTheLabelsOfItsDesignType) {
  design.maxOutputFrequency = 915e6;
  design.minOutputFrequency = 902e6;
  design.enteredSpacing = 200e3;
  design.SetReconfiguring(1);  // a new design going forward takes its wizard defaults instead
  Open(0);
  EXPECT_EQ(page->Edit(FreqReqtsPlan::kMaximum)->text(), QStringLiteral(" 915MHz"));
  EXPECT_EQ(page->Edit(FreqReqtsPlan::kSpacing)->text(), QStringLiteral(" 200kHz"));
  EXPECT_EQ(LabelText(3233), QStringLiteral("Minimum Frequency"));
  EXPECT_EQ(LabelText(3232), QStringLiteral("Channel Spacing"));
  EXPECT_FALSE(page->Edit(FreqReqtsPlan::kReference)->isVisible());
  // The reference edit follows its box.
  QTest::mouseClick(page->ReferenceBox(), Qt::LeftButton, {}, QPoint(4, page->ReferenceBox()->height() / 2));
  EXPECT_TRUE(page->ReferenceBox()->isChecked());
  EXPECT_TRUE(page->Edit(FreqReqtsPlan::kReference)->isVisible());
}

TEST_F(FreqPageFixture, ASingleFrequencyHidesTheMaximum) {
  // 5 is 1 + 4: a single frequency with phase-detector entry, which changes both labels.
  Open(5);
  EXPECT_EQ(LabelText(3233), QStringLiteral("Output Frequency"));
  EXPECT_EQ(LabelText(3232), QStringLiteral("Phase Detector Freq"));
  EXPECT_FALSE(page->Edit(FreqReqtsPlan::kMaximum)->isVisible());
  EXPECT_FALSE(GetDialogItem(page, 3231)->isVisible());
}

TEST_F(FreqPageFixture, NextChecksTheTypedPlanAndStoresIt) {
  Open(0);
  // 0.5 Hz is under the 1 Hz minimum and 2000 GHz is over the maximum. Both faults are reported
  // together in one box.
  Type(FreqReqtsPlan::kMinimum, "0.5");
  Type(FreqReqtsPlan::kMaximum, "2000G");
  boxes.Clear();
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), PLLWizFreqReqtsPage::kPageId);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "Minimum Frequency must be >= 1Hz\nMaximum Frequency must be < 1000GHz\n");
  // The record still holds its initial maximum, so a refused page has stored nothing in this
  // field.
  EXPECT_EQ(design.maxOutputFrequency, 130e6);

  Type(FreqReqtsPlan::kMinimum, "880M");
  Type(FreqReqtsPlan::kMaximum, "915M");
  Type(FreqReqtsPlan::kSpacing, "200k");
  boxes.Clear();
  Click(sheet.NextButton());
  // No maker's module suits without a catalogue: the chip page.
  EXPECT_EQ(ActiveId(sheet), 226);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(design.minOutputFrequency, 880e6);
  EXPECT_EQ(design.maxOutputFrequency, 915e6);
  EXPECT_EQ(design.channelSpacing, 200e3);
}

TEST_F(FreqPageFixture, TheExternalPrescalerLeadsToThePrescalerPage) {
  Open(0);
  QTest::mouseClick(page->PrescalerBox(), Qt::LeftButton, {}, QPoint(4, page->PrescalerBox()->height() / 2));
  // The ticked box decides the destination: 305 here, where the plain plan in the test above
  // reaches 226.
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 305);
  EXPECT_EQ(design.HasExternalPrescaler(), 1);
}

TEST_F(FreqPageFixture, FrequencyPageRender) {
  // With this flag the reference edit is visible from the start, without a click on its box.
  // Re-configuring keeps the wizard defaults from replacing the record.
  design.flags |= PLLContext::kReferenceFixed;
  design.SetReconfiguring(1);
  Open(0);
  EXPECT_TRUE(page->Edit(FreqReqtsPlan::kReference)->isVisible());
  sheet.adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-frequency"));
}

TEST_F(FreqPageFixture, FrequencySinglePDEntryPageRender) {
  // 7 sets all three bits: single frequency, fractional-N and phase-detector entry.
  Open(7);
  sheet.adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-frequency-single"));
}

}  // namespace
