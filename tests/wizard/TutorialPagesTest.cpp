// The VCO, reference and setup pages driven one after the other over the tutorial record, as Next leaves
// each: every one passes and the tutorial's design stays as it was loaded.
#include <gtest/gtest.h>

#include <memory>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/LibraryObject.h"
#include "platform/core/RecordingSinks.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/PLLWizReferencePage.h"
#include "wizard/PLLWizSetupPage.h"
#include "wizard/PLLWizVCOPage.h"

namespace {

// Shows the page as the sheet does on a forward visit and leaves it as Next does.
bool VisitAndLeave(WizardPage& page) {
  page.OnInitDialog();
  page.OnSetActive();
  page.show();
  if (!page.DoDataExchange(true) || !page.Validate()) return false;
  page.StoreToDesign();
  return true;
}

TEST(TutorialPages, TheVCOReferenceAndSetupPagesKeepTheTutorialDesign) {
  wizardtest::DataFolderShell shell;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  PLLContext design;
  design.SetTutorialDesign();
  // What the chip and starting options pages leave in the record before these pages.
  design.libraryChipData = std::make_shared<PLLChipData>();
  design.libraryChipData->modelName = "KSX5331";
  design.libraryChipData->RBits.SetValue(14);
  design.libraryChipData->FMax_R.SetValue(200e6);
  design.wizardDefaults = std::make_shared<LibraryObject>("WizardDefaults");
  WizardState state;
  state.tutorialMode = 1;
  const double bandwidth = design.loopFilter.loopBandwidth;
  const double phaseMargin = design.loopFilter.phaseMargin;

  PLLWizVCOPage vco(design, &state);
  ASSERT_TRUE(VisitAndLeave(vco));
  PLLWizReferencePage reference(design, &state);
  ASSERT_TRUE(VisitAndLeave(reference));
  PLLWizSetupPage setup(design, &state);
  ASSERT_TRUE(VisitAndLeave(setup));

  EXPECT_EQ(design.CheckTutorialFrequencies(), 1);
  EXPECT_EQ(design.CheckTutorialChip(), 1);
  EXPECT_EQ(design.CheckTutorialVCO(), 1);
  EXPECT_EQ(design.CheckTutorialReference(), 1);
  EXPECT_EQ(design.vcoKind, 1);
  EXPECT_EQ(design.customVCOKv, 12e6);
  EXPECT_EQ(design.referenceFrequency, 10e6);
  EXPECT_EQ(design.pdFrequency, 25000);
  EXPECT_EQ(design.loopFilter.loopBandwidth, bandwidth);
  EXPECT_EQ(design.loopFilter.phaseMargin, phaseMargin);
  // Only the missing VCO and reference libraries were told.
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Error 102: Unable to locate VCO libraries.",
                                                     "Error 103: Unable to locate Reference libraries."}));
}

}  // namespace
