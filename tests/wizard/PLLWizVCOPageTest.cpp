// Tests of the VCO page's window: the library list, the models a summary offers, the coverage report, Kv,
// the selector guide's choice and the tutorial record.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>

#include "controls/ELDblEdit.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/VCOLibManager.h"
#include "library/VCOSelectorGuide.h"
#include "library/VCOShortform.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"
#include "platform/core/SaveFile.h"
#include "platform/core/WebLink.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizVCOPage.h"

namespace {

// The resources of the data folder, and the VCO libraries in a folder of the test's own.
class VCOShell : public wizardtest::DataFolderShell {
 public:
  std::string vcos;
  // Kind 3 is the folder the page's libraries are looked for in; each other kind still resolves to
  // the data folder. File names are appended to `vcos` directly, so it must end with a slash.
  std::string GetAppPath(int kind) override {
    return kind == 3 ? vcos : wizardtest::DataFolderShell::GetAppPath(kind);
  }
};

// Keeps each address in place of opening it, so a test can click the page's web button and then
// compare what was asked for.
class RecordingLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

// Ideal Kv across 90..140 MHz; two-point from 100 to 125 MHz only; one whose text does not read.
const char* const kMakerLibrary =
    ".model V100\nKv = 20M\nF0 = 115M\nV0 = 2.5\nFmin = 90M\nFmax = 140M\n"
    "Webpage = \"maker.example/v100\"\n.endmodel\n\n"
    ".model V2P\nF1 = 100M\nF2 = 125M\nV1 = 0.5\nV2 = 4.5\n.endmodel\n\n"
    ".model Broken\nKv = \n.endmodel\n\n";

// A summary row that offers the model for 90..140 MHz over 0..5 V.
VCOShortform Row(const std::string& name) {
  // The range reaches past both ends of the design's 100 to 130 MHz, so the page lists any model
  // given this row. The list goes by the row and not by the library text: V2P is listed although
  // it stops at 125 MHz, and Broken although it does not load.
  VCOShortform row;
  row.partName = name;
  row.minFrequency = 90e6;
  row.maxFrequency = 140e6;
  row.maxTuningVoltage = 5;
  row.Kv = 20e6;
  row.options = 1;
  return row;
}

// The page holds on to the design and the state, so it is declared last and destroyed first. For
// the same reason `scopedBoxes` follows the sink it installs.
struct VCOPage : ::testing::Test, wizardtest::PageItems<VCOPage> {
  VCOPage() {
    shell.vcos = folder.path().toStdString() + "/";
    platform::SetWebLinkSink(&links);
  }
  // The link sink is a member, so it is taken out before the members go and no pointer to it is
  // left behind.
  ~VCOPage() override { platform::SetWebLinkSink(nullptr); }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // page or the library manager reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(shell.vcos + name) << text; }
  // The layout is a 32-bit row count followed by the rows, each written by its own Serialize. A
  // failed ASSERT here ends only this helper; the calling test runs on with the failure recorded.
  void WriteSummary(const std::string& name, std::vector<VCOShortform> rows) {
    const std::string path = shell.vcos + name;
    platform::Archive ar = platform::Archive::ForStoring(path);
    ar.WriteUInt32(static_cast<std::uint32_t>(rows.size()));
    for (VCOShortform& row : rows) row.Serialize(ar);
    ASSERT_TRUE(platform::SaveArchive(path, ar).ok);
  }
  // The library and its summary are paired by their base name. The leading underscores belong to
  // the file name only: the page shows the title "Maker".
  void WriteMakerLibrary() {
    Write("__Maker.lib", kMakerLibrary);
    WriteSummary("__Maker.sfm", {Row("V100"), Row("V2P"), Row("Broken")});
  }
  // The design fields and the library files have to be in place before this call, since opening
  // the page fills the lists and the report from them.
  PLLWizVCOPage& Open() {
    page = std::make_unique<PLLWizVCOPage>(design, &state);
    return wizardtest::Opened(*page);
  }
  std::vector<std::string> Entries(int id) {
    std::vector<std::string> out;
    QComboBox* box = Item<QComboBox>(id);
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
  }
  // Setting the index from code does not raise `activated`, which Qt keeps for a user's choice, so
  // it is emitted by hand. A name that is not listed gives index -1, which clears the selection.
  void ChooseModel(const char* name) {
    QComboBox* box = Item<QComboBox>(3029);
    box->setCurrentIndex(box->findText(QString::fromLatin1(name)));
    emit box->activated(box->currentIndex());
  }
  void TypeKv(const char* text) { wizardtest::TypeAndReturn(Item<ELDblEdit>(3065), text); }

  QTemporaryDir folder;
  VCOShell shell;
  RecordingLinks links;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  PLLContext design;
  WizardState state;
  std::unique_ptr<PLLWizVCOPage> page;
};

TEST_F(VCOPage, LibrariesAreListedByTitleAndOnlyTheModelsThatServeTheDesign) {
  WriteMakerLibrary();
  // In byte order 'P' (0x50) comes before '_' (0x5F), so Plain.lib precedes __Maker.lib, although
  // by title Maker would come first.
  Write("Plain.lib", ".model P1\nKv = 1M\nF0 = 100M\nV0 = 2.5\n.endmodel\n");
  Write("Other.library", "");  // an extension that only begins with ".lib"
  // A folder whose name ends in ".lib" must not be taken for a library.
  std::filesystem::create_directory(shell.vcos + "Folder.lib");
  // 200 to 300 MHz misses the design's 100 to 130 MHz altogether, so this row has to be absent
  // when Plain is chosen below.
  VCOShortform high = Row("High");
  high.minFrequency = 200e6;
  high.maxFrequency = 300e6;
  WriteSummary("Plain.sfm", {Row("P1"), high});
  design.vcoKind = 0;
  design.vcoLibraryFile = "Maker";
  Open();
  EXPECT_TRUE(boxes.Texts().empty());
  // In the order of the file names.
  EXPECT_EQ(Entries(3028), (std::vector<std::string>{"Plain", "Maker"}));
  EXPECT_EQ(Entries(3029), (std::vector<std::string>{"V100", "V2P", "Broken"}));
  EXPECT_EQ(design.vcoLibraryFile, "Maker");
  // The test names no model, so the first one listed is selected and written to the design.
  EXPECT_EQ(design.vcoModelName, "V100");

  QComboBox* library = Item<QComboBox>(3028);
  library->setCurrentIndex(0);
  emit library->activated(0);
  EXPECT_EQ(design.vcoLibraryFile, "Plain");
  EXPECT_EQ(Entries(3029), std::vector<std::string>{"P1"});
}

TEST_F(VCOPage, ReportGivesTheRangeAndTheTuningVoltagesOrTheEndOutOfRange) {
  WriteMakerLibrary();
  design.vcoKind = 0;
  // V100 is selected on opening. Its voltage is 2.5 + (f - 115) / 20 with f in MHz: 100 MHz gives
  // 1.75 V and 130 MHz gives 3.25 V.
  Open();
  // 100 and 130 MHz on 20 MHz/V about 115 MHz at 2.5 V, three digits in the formatter's columns.
  EXPECT_EQ(Text(3067),
            "   VCO Frequency range from 90.0MHz to  140MHz\n"
            "   Min VCO Frequency of  100MHz requires Vt = 1.75 V\n"
            "   Max VCO Frequency of  130MHz requires Vt = 3.25 V");
  EXPECT_TRUE(Item<QPushButton>(3247)->isVisible());
  EXPECT_EQ(
      Text(3163),
      "Select the VCO you wish to use,  or choose  'custom' to enter detailed VCO characteristics later");
  QTest::mouseClick(Item<QPushButton>(3247), Qt::LeftButton);
  // The library text has no scheme; the page puts one in front before handing the address on.
  EXPECT_EQ(links.opened, std::vector<std::string>{"http://maker.example/v100"});

  // Without Fmin and Fmax the range is that of the two points, 100 to 125 MHz. The lower end
  // counts as inside and needs V1, 0.5 V; 130 MHz lies 5 MHz above the upper end and gets the
  // marked line instead of a voltage.
  ChooseModel("V2P");
  EXPECT_EQ(Text(3067),
            "   VCO Frequency range from  100MHz to  125MHz\n"
            "   Min VCO Frequency of  100MHz requires Vt =  500mV\n"
            "** Max VCO Frequency of  130MHz is out of VCO range **");
  EXPECT_FALSE(Item<QPushButton>(3247)->isVisible());
  EXPECT_EQ(page->Validate(), 0);
  EXPECT_EQ(boxes.Texts().back(), "VCO does not cover frequency range");

  // One frequency: one line for it and none for the top of the range.
  design.SetFixedFrequency(1);
  design.maxOutputFrequency = design.minOutputFrequency;
  // Choosing a model builds the report again from the design, which brings in the single frequency
  // set just above.
  ChooseModel("V100");
  EXPECT_EQ(Text(3067),
            "   VCO Frequency range from 90.0MHz to  140MHz\n"
            "   VCO Frequency of  100MHz requires Vt = 1.75 V");

  // The custom choice has no library model to report on: the text and the web button go, the model
  // list is disabled and the Kv field opens for typing.
  QTest::mouseClick(Item<QRadioButton>(3031), Qt::LeftButton);
  EXPECT_EQ(Text(3067), "");
  EXPECT_FALSE(Item<QPushButton>(3247)->isVisible());
  EXPECT_FALSE(Item<QComboBox>(3029)->isEnabled());
  EXPECT_TRUE(Item<ELDblEdit>(3065)->isEnabled());
}

TEST_F(VCOPage, AModelThatDoesNotLoadIsRefusedOnLeaving) {
  WriteMakerLibrary();
  design.vcoKind = 0;
  design.vcoModelName = "Broken";
  Open();
  // The summary lists Broken, but its empty Kv keeps it from loading, so the list is left with
  // nothing selected rather than moving to another model.
  EXPECT_EQ(Item<QComboBox>(3029)->currentIndex(), -1);
  // Drops whatever opening reported, so that only the refusal on leaving is compared.
  boxes.Clear();
  EXPECT_FALSE(page->DoDataExchange(true));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Invalid VCO selection"});
  // The refusal leaves the design's VCO as it was.
  EXPECT_EQ(design.vcoModelName, "Broken");
}

// The chip's own VCO serves the design: no library model or custom Kv can be chosen over it.
TEST_F(VCOPage, AnIntegratedVCOLeavesNothingToChoose) {
  WriteMakerLibrary();
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  // The integrated VCO is part of the chip's record. Its name is checked again at the end, to show
  // that opening with a library VCO kind and a filled library folder does not write a listed model
  // over it.
  design.libraryChipData->GetOrCreateIntegratedVCO().modelName = "OnChip";
  design.vcoKind = 0;
  Open();
  EXPECT_EQ(Text(3163), "The PLL chip you have selected has an integrated VCO");
  for (int id : {3028, 3029, 3248, 3065, 3030, 3031}) EXPECT_FALSE(Item<QWidget>(id)->isEnabled()) << id;
  EXPECT_EQ(design.libraryChipData->GetIntegratedVCO()->modelName, "OnChip");
}

TEST_F(VCOPage, VCOPageIntegratedRender) {
  WriteMakerLibrary();
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  design.libraryChipData->GetOrCreateIntegratedVCO();
  design.vcoKind = 0;
  Open();
  page->adjustSize();
  // Lets the pending layout and paint events run, so the render shows the page at its adjusted
  // size.
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-vco-integrated"));
}

// 1.0 to 1.1 GHz over a 5 V charge pump needs 20 MHz/V: a new design's forward visit offers twice that.
TEST_F(VCOPage, ANewDesignIsOfferedTwiceTheRequiredKvAndAZeroKvIsRefused) {
  design.minOutputFrequency = 1.0e9;
  design.maxOutputFrequency = 1.1e9;
  // No library is written in this test, so opening reports that none was found, and the page goes
  // on with a custom VCO.
  Open();
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Error 102: Unable to locate VCO libraries."});
  EXPECT_EQ(boxes.Shown()[0].helpId, 0x30000 + 1102);  // the help topic of its string
  EXPECT_TRUE(Item<QRadioButton>(3031)->isChecked());
  EXPECT_DOUBLE_EQ(page->Kv().Value(), 40e6);
  EXPECT_EQ(Item<ELDblEdit>(3065)->text().toStdString(), "40.0MHz/V");

  boxes.Clear();
  TypeKv("0");
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Kv must be > 0"});
  // The refused zero leaves the earlier value standing, here the 40 MHz/V offered on opening.
  EXPECT_DOUBLE_EQ(page->Kv().Value(), 40e6);

  TypeKv("55M");
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(page->Validate(), 1);
  page->StoreToDesign();
  EXPECT_EQ(design.vcoKind, 1);
  EXPECT_DOUBLE_EQ(design.customVCOKv, 55e6);
  EXPECT_DOUBLE_EQ(design.GetOrCreateCustomVCOData()->Kv.value, 55e6);
  // The centre frequency is the middle of the output range, (1.0 + 1.1) / 2 = 1.05 GHz. Kv is
  // stored twice, in the design's own field and in the custom VCO's record, and the two must
  // agree.
  EXPECT_DOUBLE_EQ(design.GetOrCreateCustomVCOData()->F0.value, 1.05e9);
}

TEST_F(VCOPage, TheGuidesChoiceIsSelectedInBothLists) {
  WriteMakerLibrary();
  Open();  // a custom VCO to start with
  ASSERT_TRUE(Item<QRadioButton>(3031)->isChecked());
  VCOShortform chosen = Row("V2P");
  chosen.library = "__Maker";  // the guide names a library by its file, the list by its title
  int searched = 0;
  // Stands in for the guide's dialog; returning true means a choice was made. The guide gets a
  // pointer to `chosen`, which therefore has to outlive the click below.
  page->runGuide = [&](VCOSelectorGuide& guide) {
    searched = guide.listType;
    guide.selection = &chosen;
    return true;
  };
  // The kind of oscillator is picked first, because the guide receives it as its list type when
  // the button starts it.
  QTest::mouseClick(Item<QRadioButton>(3413), Qt::LeftButton);
  QTest::mouseClick(Item<QPushButton>(3248), Qt::LeftButton);
  EXPECT_EQ(searched, 2);  // VCXOs
  EXPECT_TRUE(Item<QRadioButton>(3030)->isChecked());
  EXPECT_EQ(Item<QComboBox>(3029)->currentText(), "V2P");
  EXPECT_EQ(design.vcoModelName, "V2P");
  // A library that is not listed and a model missing from a listed library are both turned down
  // with false.
  EXPECT_FALSE(page->SelectFromGuide("Elsewhere", "V100"));
  EXPECT_FALSE(page->SelectFromGuide("Maker", "Nowhere"));
}

// A maker's module tuning 2.2 to 2.6 GHz with output dividers 1, 2, 4 and 8 serves 1.1 to 1.3 GHz through
// its divide-by-2, which leaving the page puts into the design.
TEST_F(VCOPage, AMakersModuleReachesTheDesignThroughItsOutputDivider) {
  Write("Modules.lib",
        ".model \"VVM-2400D\"\noptions = Vanto_VCO\nKv = 60M\nF1 = 2.2G\nF2 = 2.6G\nV1 = 0.5\nV2 = 4.5\n"
        "DividerN = {1, 2, 4, 8}\n.endmodel\n");
  // The summary row is filled from the model as the library manager loads it, so it carries the
  // module's own data and not the 90 to 140 MHz of Row.
  VCOLibManager library;
  ASSERT_EQ(library.OpenByName("Modules"), 1) << ::testing::PrintToString(boxes.Texts());
  VCOContext record;
  ASSERT_TRUE(library.LoadModel("VVM-2400D", record, 1));
  VCOShortform row;
  row.FillFrom(record);
  WriteSummary("Modules.sfm", {row});
  // Times 2 this is 2.2 to 2.6 GHz, exactly the module's tuning range, while undivided the module
  // cannot reach it.
  design.minOutputFrequency = 1.1e9;
  design.maxOutputFrequency = 1.3e9;
  design.vcoKind = 0;
  // Starts at 2 so that the change to 1 is visible below: the division by 2 ends up in the VCO's
  // output divider, outside the loop, and not in the feedback path.
  design.SetFeedbackPathDivider(2);
  Open();
  ASSERT_EQ(Entries(3029), std::vector<std::string>{"VVM-2400D"});
  // 60 MHz/V about 2.4 GHz at 2.5 V: 2.2 GHz needs 2.5 - 200/60 V, 2.6 GHz 2.5 + 200/60 V.
  EXPECT_EQ(Text(3067),
            "   VCO Frequency range from 2.20GHz to 2.60GHz\n"
            "   Min VCO Frequency of 2.20GHz requires Vt = -833mV\n"
            "   Max VCO Frequency of 2.60GHz requires Vt = 5.83 V\n"
            "   VCO divide by 2 enabled to achieve output frequencies");
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(page->Validate(), 1);
  EXPECT_EQ(design.IsVantoVCO(), 1);
  EXPECT_EQ(design.GetFeedbackPathDivider(), 1);
  EXPECT_EQ(design.vcoDivider, 2);
  EXPECT_TRUE(design.IsVCODividerOutsideLoop());
}

TEST_F(VCOPage, TheTutorialRecordPassesAndIsLeftAsItWas) {
  WriteMakerLibrary();
  design.SetTutorialDesign();
  state.tutorialMode = 1;
  Open();
  EXPECT_TRUE(Item<QRadioButton>(3031)->isChecked());
  // The three steps of leaving run in their usual order, exchange, validate and store, to show
  // that none of them alters the tutorial's values.
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(page->Validate(), 1);
  page->StoreToDesign();
  EXPECT_EQ(design.vcoKind, 1);
  EXPECT_EQ(design.customVCOKv, 12e6);
  EXPECT_EQ(design.CheckTutorialVCO(), 1);
  EXPECT_EQ(design.CheckTutorialFrequencies(), 1);
}

TEST_F(VCOPage, VCOPageRender) {
  WriteMakerLibrary();
  design.vcoKind = 0;
  Open();
  page->adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-vco"));
}

TEST_F(VCOPage, VCOPageOutOfRangeRender) {
  WriteMakerLibrary();
  design.vcoKind = 0;
  // V2P ends at 125 MHz, below the design's 130 MHz, so the render includes the out-of-range line.
  design.vcoModelName = "V2P";
  Open();
  page->adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-vco-out-of-range"));
}

}  // namespace
