// The report-options sheet driven by clicks and keys: enabling, leaving pages, OK, Cancel, Help and renders.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "controls/ELDblEdit.h"
#include "controls/ReportOptionPages.h"
#include "controls/ReportOptionsDialog.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/PLLReport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Member order matters here: report is built on doc, scoped refers to messages, and dialog, which
// points at report, comes last so that it is destroyed first. Each test sets report.options before
// Open builds the dialog, then drives it through Click, Type, Ok and Cancel and reads the outcome
// from report and messages.
class ReportSheet : public ::testing::Test {
 protected:
  // Waits for activation rather than mere exposure, because hasFocus() is true only inside the
  // active window and several tests check which field a refusal leaves focused.
  void Open(bool fractionalN) {
    dialog = std::make_unique<ReportOptionsDialog>(&report, fractionalN);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  }
  ReportOptionPageWidget* Page(int i) const { return dialog->Page(i); }
  // Near the indicator: a wide box answers clicks only on its indicator and text.
  void Click(int page, int id) {
    QWidget* w = Page(page)->Control(id);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
  }
  // selectAll makes the keys replace the old text instead of adding to it. Nothing reaches the
  // report yet: that happens when the page is left or OK is pressed.
  void Type(int page, int id, const char* text) {
    QLineEdit* edit = Page(page)->Edit(id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Clicks the real button rather than calling accept(), so the checks that can refuse a page are
  // run as well.
  void Ok() { QTest::mouseClick(dialog->Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton); }
  void Cancel() { QTest::mouseClick(dialog->Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton); }

  CYAWorkbookDoc doc{"Book"};
  PLLReport report{PLLReport::kName, &doc};
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  std::unique_ptr<ReportOptionsDialog> dialog;
};

TEST_F(ReportSheet, FivePagesInOrderEachRendered) {
  Open(true);
  EXPECT_EQ(dialog->windowTitle(), "Report Options");
  ASSERT_EQ(dialog->Tabs()->count(), 5);
  const char* names[] = {"phase-noise", "phase-jitter", "fm-mod", "aci", "lock-times"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(dialog->Tabs()->tabText(i).toStdString(), ReportOptionsSheet::kPageTitles[i]);
    dialog->Tabs()->setCurrentIndex(i);
    EXPECT_TRUE(guitest::SaveRenders(dialog.get(), std::string("report-options-") + names[i]));
  }
  // Moving through the tabs leaves the first four pages, and leaving a page checks its fields. No
  // message means that their default values pass.
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(ReportSheet, IntegerNDesignDisablesFractionalEstimateKeepingItsState) {
  report.options.fracSpurs = 1;
  Open(false);
  QCheckBox* estimate = Page(0)->Check(3219);
  EXPECT_FALSE(estimate->isEnabled());
  EXPECT_TRUE(estimate->isChecked());
  // A disabled box must still be written back with the state it shows: the option stays 1 and does
  // not fall to 0 because the design is integer-N.
  Ok();
  EXPECT_EQ(report.options.fracSpurs, 1);
}

// The table box starts checked, so the first click disables the list and the second enables it
// again.
TEST_F(ReportSheet, TableCheckEnablesOffsetList) {
  Open(true);
  EXPECT_TRUE(Page(0)->Edit(3104)->isEnabled());
  Click(0, 3103);
  EXPECT_FALSE(Page(0)->Edit(3104)->isEnabled());
  Click(0, 3103);
  EXPECT_TRUE(Page(0)->Edit(3104)->isEnabled());
}

TEST_F(ReportSheet, BlankBetweenOffsetsKeepsThePage) {
  const std::string offsetsBefore = report.options.offsetListText;
  const int marginBefore = report.options.marginColumn;
  Open(true);
  // The comma after 100 is fine; the blank between 1k and 10k is what gets refused. The check box
  // clicked next is valid by itself, so it would reveal a page that wrote part of its fields
  // before failing.
  Type(0, 3104, "100, 1k 10k");
  Click(0, 3525);
  // The change of tab is undone by the refusal, so the index reads 0 again afterwards.
  dialog->Tabs()->setCurrentIndex(1);
  EXPECT_EQ(dialog->Tabs()->currentIndex(), 0);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Comma Expected"});
  EXPECT_TRUE(Page(0)->Edit(3104)->hasFocus());
  // The refused page wrote nothing: neither its text nor its changed check box.
  EXPECT_EQ(report.phaseNoiseEntries.size(), 5u);
  EXPECT_EQ(report.options.offsetListText, offsetsBefore);
  EXPECT_EQ(report.options.marginColumn, marginBefore);

  // Only the text is corrected. The earlier click on the check box is still pending on the page,
  // so OK now stores both: three entries in place of five, 10k read as 10000, and the margin
  // option flipped once.
  Type(0, 3104, "100, 1k, 10k");
  Ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  ASSERT_EQ(report.phaseNoiseEntries.size(), 3u);
  EXPECT_EQ(report.phaseNoiseEntries[2].offset, 10000);
  EXPECT_EQ(report.options.offsetListText, "100, 1k, 10k");
  EXPECT_EQ(report.options.marginColumn, marginBefore ? 0 : 1);
}

TEST_F(ReportSheet, RefusedOffsetsThenCancelKeepTheReportAsItWas) {
  const std::string offsetsBefore = report.options.offsetListText;
  const int tableBefore = report.options.phaseNoiseTable;
  Open(true);
  Type(0, 3104, "100 1k");
  // This switches the table off and so disables the list, yet OK still parses the list's text and
  // refuses it.
  Click(0, 3103);
  Ok();
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Comma Expected"});
  ASSERT_TRUE(dialog->isVisible());
  Cancel();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(report.options.offsetListText, offsetsBefore);
  EXPECT_EQ(report.options.phaseNoiseTable, tableBefore);
  EXPECT_EQ(report.phaseNoiseEntries.size(), 5u);
}

TEST_F(ReportSheet, JitterCheckActsOnTheFrameItsFilterAndBandBoxes) {
  Open(true);
  // Page 0 stays in front for this whole test; the clicks are sent straight to the boxes of page
  // 1.
  Click(1, 3112);
  for (int id : {3557, 3558, 3114, 3115}) EXPECT_FALSE(Page(1)->Control(id)->isEnabled()) << id;
  EXPECT_TRUE(Page(1)->Check(3112)->isEnabled());
  EXPECT_TRUE(Page(1)->Check(3113)->isEnabled());
  // Carrier recovery is off by default: its four boxes are disabled.
  for (int id : {3116, 3117, 3118, 3119}) EXPECT_FALSE(Page(1)->Control(id)->isEnabled()) << id;
  // The jitter box is still off at this point, which shows that the four carrier recovery boxes
  // follow 3113 alone.
  Click(1, 3113);
  for (int id : {3116, 3117, 3118, 3119}) EXPECT_TRUE(Page(1)->Control(id)->isEnabled()) << id;
  Click(1, 3112);
  EXPECT_TRUE(Page(1)->Control(3114)->isEnabled());
}

// Box 3110 needs both checks on: turning on 3109 enables it, and turning off 3107 disables it
// together with 3109.
TEST_F(ReportSheet, FmChecksChainTheDeviationBox) {
  report.options.residualFm = 1;
  report.options.fmSnr = 0;
  Open(true);
  dialog->Tabs()->setCurrentIndex(2);
  EXPECT_FALSE(Page(2)->Control(3110)->isEnabled());
  Click(2, 3109);
  EXPECT_TRUE(Page(2)->Control(3110)->isEnabled());
  Click(2, 3107);
  EXPECT_FALSE(Page(2)->Control(3109)->isEnabled());
  EXPECT_FALSE(Page(2)->Control(3110)->isEnabled());
}

// Leaving a page stores it at once, and Cancel does not take that back; it drops only what the
// current page has not yet written.
TEST_F(ReportSheet, CancelAfterLeavingAPageKeepsWhatThatPageWrote) {
  // Without carrier recovery the damping field would be disabled and could not be typed into.
  report.options.carrierRecovery = 1;
  Open(true);
  dialog->Tabs()->setCurrentIndex(1);
  Type(1, 3117, "0.5");
  Click(1, 3079);  // display in seconds
  Click(1, 3352);  // then in dBc
  dialog->Tabs()->setCurrentIndex(2);
  EXPECT_EQ(dialog->Tabs()->currentIndex(), 2);
  EXPECT_EQ(report.options.dampingFactor, 0.5);
  EXPECT_EQ(report.options.jitterUnits, ReportOptions::kIntegratedNoise);
  // The page still on top when Cancel is pressed writes nothing.
  Click(2, 3107);
  Cancel();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(report.options.dampingFactor, 0.5);
  EXPECT_EQ(report.options.residualFm, 0);
}

// The two fields have different lower limits: zero damping holds the page back, while a zero order
// is stored as it is. The damping has to be corrected first, or OK would be refused for it again.
TEST_F(ReportSheet, ZeroDampingIsRefusedOrderZeroAccepted) {
  report.options.carrierRecovery = 1;
  Open(true);
  dialog->Tabs()->setCurrentIndex(1);
  Type(1, 3117, "0");
  dialog->Tabs()->setCurrentIndex(2);
  EXPECT_EQ(dialog->Tabs()->currentIndex(), 1);
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_TRUE(Page(1)->Edit(3117)->hasFocus());
  Type(1, 3117, "1");
  Type(1, 3119, "0");
  Ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(report.options.butterworthOrder, 0);
}

TEST_F(ReportSheet, OverlappingChannelKeepsTheSheetOpen) {
  Open(true);
  dialog->Tabs()->setCurrentIndex(3);
  // Control ids are unique only within a page: 3119 is the Butterworth order on page 1 and the
  // first channel's offset here. The field is in kHz and the option in Hz, so accepting the 5
  // would have stored 5000 instead of leaving 25000.
  Type(3, 3119, "5");  // 5 kHz against 15 kHz of bandwidth
  Ok();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(messages.Texts().back(), "Channel 1 overlap carrier, reduce bandwidth and/or increase spacing");
  EXPECT_EQ(report.options.acp1Offset, 25000);
}

TEST_F(ReportSheet, HelpNamesTheTopPage) {
  platform::RecordingHelpSink help;
  platform::HelpSink* previous = platform::SetHelpSink(&help);
  Open(true);
  dialog->Tabs()->setCurrentIndex(4);
  QTest::mouseClick(dialog->Buttons()->button(QDialogButtonBox::Help), Qt::LeftButton);
  // The sink is a local of this test, so the previous one goes back before it is destroyed, and
  // before the check.
  platform::SetHelpSink(previous);
  EXPECT_EQ(help.Contexts(), std::vector<int>{0x30000 + 255});
}

TEST_F(ReportSheet, InstalledRunnerShowsTheSheetForTheReport) {
  InstallReportOptionsRunner(nullptr);
  ReportOptionsSheet sheet(&report, false);
  // DoModal blocks until the dialog closes, so the timer is queued beforehand and fires inside the
  // modal event loop. There accept() ends the dialog, which makes DoModal return true. The
  // fixture's own dialog stays unused.
  QTimer::singleShot(0, [] {
    auto* open = dynamic_cast<ReportOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->Page(0)->Control(3219)->isEnabled());
    open->accept();
  });
  EXPECT_TRUE(sheet.DoModal());
  // The runner is static and would otherwise stay installed for the tests that run after this one.
  ReportOptionsSheet::SetRunner(nullptr);
}

}  // namespace
