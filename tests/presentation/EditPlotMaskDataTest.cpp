// The mask editor's plain model over a temporary mask folder: listing, modes, copying, saving, deleting, OK.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/RecordingSinks.h"
#include "presentation/EditPlotMaskData.h"
#include "tests/library/TestLibraryHost.h"

namespace {

using Names = std::vector<std::string>;

// Two masks as a user's library holds them, with the carriage returns a saved file has.
const char* const kTwoMasks =
    "\r\n.mask GSM\r\n65280\r\n2\r\n1.00k, -80.0, 100k, -120\r\n.endmask\r\n\r\n"
    "\r\n.mask DECT\r\n255\r\n1\r\n10.0k, -90.0, 1.00M, -130\r\n100, -60.0, 1.00k, -70.0\r\n.endmask\r\n\r\n";

// Each test fills in the mask first and then calls Open, because Start reads the mode, library and
// name from it to choose the initial selection. Later changes to the editor's fields reach the
// mask only through Ok.
class MaskEditorTest : public ::testing::Test {
 protected:
  // The folder holds four entries, of which two count as libraries: the empty Alpha.lib is still
  // listed, while the text file and the directory named like a library must be left out.
  void SetUp() override {
    host.Write("Libs/Mask/Cellular.lib", kTwoMasks);
    host.Write("Libs/Mask/Alpha.lib", "");
    host.Write("Libs/Mask/notes.txt", "not a library");
    // Folder returns a path that already ends in a separator, so the name is appended directly.
    std::filesystem::create_directories(host.Folder("Libs/Mask") + "Folder.lib");
  }
  std::string Library() const { return host.Folder("Libs/Mask") + "Cellular.lib"; }
  EditPlotMaskData& Open() {
    editor = std::make_unique<EditPlotMaskData>(mask);
    editor->Start();
    return *editor;
  }

  // Members are destroyed in reverse order, so the editor goes before the mask it edits and the
  // scoped sink before the recorder it refers to. Keep this order when adding members.
  TestLibraryHost host;
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  PlotMask mask;
  std::unique_ptr<EditPlotMaskData> editor;
};

TEST_F(MaskEditorTest, ListsLibraryFilesAndSelectsTheMasksOwn) {
  mask.mode = EditPlotMaskData::kLibraryMode;
  mask.libraryName = "Cellular";
  mask.name = "DECT";
  EditPlotMaskData& e = Open();
  EXPECT_EQ(e.Libraries(), (Names{"Alpha", "Cellular"}));
  EXPECT_EQ(e.SelectedLibrary(), 1);
  EXPECT_EQ(e.Masks(), (Names{"GSM", "DECT"}));
  EXPECT_EQ(e.SelectedMask(), 1);
  // Library mode shows a red thin pen and no text or name.
  EXPECT_FALSE(e.CustomControlsEnabled());
  // The low byte is red, so 0x0000FF is red here, and the GSM block's 65280 (0x00FF00) is green.
  EXPECT_EQ(e.colour, 0x0000FFu);
  EXPECT_EQ(e.thickness, 0);
  EXPECT_EQ(e.linesText, "");
  EXPECT_EQ(e.name, "");
}

TEST_F(MaskEditorTest, UnknownLibraryAndNameFallBackToTheFirstEntries) {
  mask.libraryName = "Gone";
  mask.name = "x";
  mask.colour = 0x123456;
  mask.thickness = 2;
  std::string errors;
  // The polyline is parsed with a bare carriage return and shown again below in the normal form,
  // with two added decimals on 1k and a full line ending.
  ASSERT_TRUE(mask.ParseText("1k, -80, 100k, -120\r", errors));
  EditPlotMaskData& e = Open();
  EXPECT_EQ(e.SelectedLibrary(), 0);
  EXPECT_TRUE(e.Masks().empty());
  // Alpha.lib is empty, so there is no first mask to fall back to and the index is -1.
  EXPECT_EQ(e.SelectedMask(), -1);
  // Custom mode shows the mask itself.
  EXPECT_TRUE(e.CustomControlsEnabled());
  EXPECT_EQ(e.colour, 0x123456u);
  EXPECT_EQ(e.thickness, 2);
  EXPECT_EQ(e.linesText, "1.00k, -80.0, 100k, -120\r\n");
  EXPECT_EQ(e.name, "x");
  // Choosing the other library lists its masks.
  e.SelectLibrary(1);
  EXPECT_EQ(e.Masks(), (Names{"GSM", "DECT"}));
  EXPECT_EQ(e.SelectedMask(), 0);
}

TEST_F(MaskEditorTest, CopyTakesTheLibraryMaskIntoCustomMode) {
  mask.mode = EditPlotMaskData::kLibraryMode;
  mask.libraryName = "Cellular";
  mask.name = "DECT";
  EditPlotMaskData& e = Open();
  ASSERT_TRUE(e.CopyLibraryMask());
  EXPECT_TRUE(e.CustomControlsEnabled());
  EXPECT_EQ(e.colour, 255u);
  EXPECT_EQ(e.thickness, 1);
  EXPECT_EQ(e.linesText, "10.0k, -90.0, 1.00M, -130\r\n100, -60.0, 1.00k, -70.0\r\n");
  EXPECT_EQ(e.name, "DECT");
  EXPECT_EQ(mask.mode, EditPlotMaskData::kLibraryMode);  // the edited mask waits for OK
}

TEST_F(MaskEditorTest, SavingAnUnnamedMaskAsksForItsNameAndAppendsTheBlock) {
  mask.libraryName = "Cellular";
  EditPlotMaskData& e = Open();
  int asked = 0;
  // The callback hands the name back through its reference and returns true to accept it;
  // returning false cancels the save.
  e.askName = [&](std::string& name) {
    ++asked;
    name = "LTE";
    return true;
  };
  // The file stores the colour in decimal: 0xFF0000 is written as 16711680.
  e.colour = 0xFF0000;
  e.thickness = 0;
  // The trailing comma is accepted and does not count as another entry; the saved block holds the
  // reformatted numbers without it.
  e.linesText = "1k, -85, 10k, -95,\r\n";
  ASSERT_TRUE(e.SaveToLibrary());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(e.name, "LTE");
  EXPECT_EQ(TestLibraryHost::Read(Library()),
            std::string(kTwoMasks) +
                "\r\n.mask LTE\r\n16711680\r\n0\r\n1.00k, -85.0, 10.0k, -95.0\r\n.endmask\r\n\r\n");
  EXPECT_EQ(e.Masks(), (Names{"GSM", "DECT", "LTE"}));
  // LTE is not yet in the library, so no overwrite question may appear.
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(MaskEditorTest, CancelledNameSavesNothing) {
  mask.libraryName = "Cellular";
  EditPlotMaskData& e = Open();
  e.askName = [](std::string&) { return false; };
  e.linesText = "1k, -85, 10k, -95\r\n";
  EXPECT_FALSE(e.SaveToLibrary());
  EXPECT_EQ(TestLibraryHost::Read(Library()), kTwoMasks);
}

TEST_F(MaskEditorTest, ExistingNameCancelledIsAbortedAndLeavesTheLibrary) {
  mask.libraryName = "Cellular";
  mask.name = "GSM";
  EditPlotMaskData& e = Open();
  e.linesText = "1k, -85, 10k, -95\r\n";
  // The answer has to be queued before the save, since the question is asked and answered inside
  // SaveToLibrary.
  messages.QueueAnswer(platform::MessageAnswer::Cancel);
  EXPECT_FALSE(e.SaveToLibrary());
  EXPECT_EQ(messages.Texts(), (Names{"Mask of that name already exists, overwrite?", "Operation Aborted"}));
  EXPECT_EQ(messages.Shown()[0].buttons, platform::MessageButtons::OkCancel);
  EXPECT_EQ(TestLibraryHost::Read(Library()), kTwoMasks);
}

TEST_F(MaskEditorTest, ExistingNameConfirmedReplacesTheBlockInPlaceOfTheOld) {
  mask.libraryName = "Cellular";
  mask.name = "GSM";
  mask.colour = 255;
  mask.thickness = 1;
  EditPlotMaskData& e = Open();
  e.linesText = "2k, -70, 20k, -110\r\n";
  // No answer is queued here, so the outcome of the overwrite question rests on the recording
  // sink's default reply.
  ASSERT_TRUE(e.SaveToLibrary());
  // The old block is removed and the new one goes to the end, so GSM, DECT becomes DECT, GSM and
  // the replaced mask now has index 1.
  EXPECT_EQ(e.Masks(), (Names{"DECT", "GSM"}));
  // A second editor reads the library from disk, which proves the saved text and not just the
  // first editor's state. The mode may change after construction because Start is what reads it.
  EditPlotMaskData reread(mask);
  mask.mode = EditPlotMaskData::kLibraryMode;
  reread.Start();
  reread.SelectMask(1);
  ASSERT_TRUE(reread.CopyLibraryMask());
  EXPECT_EQ(reread.linesText, "2.00k, -70.0, 20.0k, -110\r\n");
  EXPECT_TRUE(std::filesystem::exists(host.Folder("Libs/Mask") + "Cellular.bak"));
}

TEST_F(MaskEditorTest, BadPolylinesSaveNothing) {
  mask.libraryName = "Cellular";
  EditPlotMaskData& e = Open();
  e.name = "Odd";
  e.linesText = "1k, -85, 10k\r\n";
  // Values come in x, y pairs, and three of them leave an x without its y. The message quotes the
  // line without its line ending.
  EXPECT_FALSE(e.SaveToLibrary());
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].caption, "Error in Custom Mask");
  EXPECT_EQ(messages.Shown()[0].text, "Odd number of entries on line \"1k, -85, 10k\"\n");
  EXPECT_EQ(TestLibraryHost::Read(Library()), kTwoMasks);
}

TEST_F(MaskEditorTest, DeleteGoesThroughTheNameChoice) {
  mask.libraryName = "Cellular";
  mask.name = "DECT";
  EditPlotMaskData& e = Open();
  Names offered;
  // DECT is the selected mask but the callback chooses GSM, so the test shows that the deletion
  // follows the choice and not the selection.
  e.chooseName = [&](const Names& names, std::string& choice) {
    offered = names;
    choice = "GSM";
    return true;
  };
  ASSERT_TRUE(e.DeleteFromLibrary());
  EXPECT_EQ(offered, (Names{"GSM", "DECT"}));
  EXPECT_EQ(e.Masks(), (Names{"DECT"}));
  EXPECT_EQ(e.SelectedMask(), 0);
  EXPECT_EQ(TestLibraryHost::Read(Library()).find(".mask GSM"), std::string::npos);
}

TEST_F(MaskEditorTest, EmptyLibraryHasNothingToDelete) {
  mask.libraryName = "Alpha";
  EditPlotMaskData& e = Open();
  bool asked = false;
  // The assignment both records the call and returns true, so a wrongly asked question would also
  // be accepted.
  e.chooseName = [&](const Names&, std::string&) { return asked = true; };
  EXPECT_FALSE(e.DeleteFromLibrary());
  EXPECT_FALSE(asked);
  EXPECT_EQ(messages.Texts(), Names{"Library is Empty"});
}

TEST_F(MaskEditorTest, OkInLibraryModeLoadsTheSelectedMask) {
  mask.mode = EditPlotMaskData::kLibraryMode;
  mask.libraryName = "Cellular";
  mask.name = "GSM";
  EditPlotMaskData& e = Open();
  e.SelectMask(1);
  ASSERT_TRUE(e.Ok());
  EXPECT_EQ(mask.name, "DECT");
  EXPECT_EQ(mask.libraryName, "Cellular");
  EXPECT_EQ(mask.colour, 255u);
  EXPECT_EQ(mask.thickness, 1);
  ASSERT_EQ(mask.items.size(), 2u);
  double y = 0;
  ASSERT_TRUE(mask.ValueAt(100e3, &y));
  // The first DECT polyline runs from 10k, -90 to 1M, -130. At 100k the log fraction is ln 10 / ln
  // 100 = 0.5, so the expected value is -90 - 40 x 0.5 = -110.
  EXPECT_NEAR(y, -90 - 40.0 * std::log(10.0) / std::log(100.0), 1e-9);  // halfway in log x
  EXPECT_EQ(mask.mode, EditPlotMaskData::kLibraryMode);
}

TEST_F(MaskEditorTest, MissingLibraryMaskFailsAndKeepsTheMask) {
  mask.mode = EditPlotMaskData::kLibraryMode;
  mask.libraryName = "Alpha";
  mask.name = "Kept";
  EditPlotMaskData& e = Open();
  EXPECT_FALSE(e.Ok());
  ASSERT_EQ(messages.Shown().size(), 1u);
  // With nothing selected in the empty library, the name looked up is empty, not the mask's own
  // "Kept".
  EXPECT_EQ(messages.Shown()[0].text, "Unable to find mask \"\" in library file");
  EXPECT_EQ(messages.Shown()[0].caption, "Error");
  EXPECT_EQ(mask.name, "Kept");
  EXPECT_EQ(mask.libraryName, "Alpha");
}

TEST_F(MaskEditorTest, OkInCustomModeBuildsTheMaskOrKeepsIt) {
  mask.libraryName = "Cellular";
  EditPlotMaskData& e = Open();
  e.name = "Mine";
  e.colour = 0x00FF00;
  e.thickness = 2;
  e.linesText = "1k, -80, 100k\r\n";
  // The odd entry count makes Ok fail before anything is written to the mask, so its name and
  // library stay as they were.
  EXPECT_FALSE(e.Ok());
  EXPECT_EQ(mask.name, "");
  EXPECT_EQ(mask.libraryName, "Cellular");
  e.linesText = "1k, -80, 100k, -120,\r\n";
  ASSERT_TRUE(e.Ok());
  EXPECT_EQ(mask.name, "Mine");
  // A mask built from custom text no longer belongs to a library, so a successful Ok clears the
  // library name.
  EXPECT_EQ(mask.libraryName, "");
  EXPECT_EQ(mask.colour, 0x00FF00u);
  EXPECT_EQ(mask.thickness, 2);
  ASSERT_EQ(mask.items.size(), 1u);
  // The count is of single numbers, not points: two x, y pairs give 4.
  EXPECT_EQ(mask.items[0].values.n, 4);
  EXPECT_EQ(mask.mode, EditPlotMaskData::kCustomMode);
}

// Makes a folder refuse new files even for the superuser; false where the file system cannot.
bool MakeUnwritable(const std::string& folder, bool on) {
  ::chmod(folder.c_str(), on ? 0555 : 0755);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  // Permission bits do not stop the superuser, hence the immutable flag. The current flags are
  // read first so that only this one bit changes.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  if (!on) return true;
  const std::string probe = folder + "probe";
  // Creating a file is the deciding test, since neither the permission change nor the flag is sure
  // to take effect for every user and file system.
  const int test = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
  if (test >= 0) {
    ::close(test);
    ::unlink(probe.c_str());
    return false;
  }
  return true;
}

TEST_F(MaskEditorTest, UnwritableLibraryIsReportedWithItsReasonAndKept) {
  mask.libraryName = "Cellular";
  EditPlotMaskData& e = Open();
  const std::string folder = host.Folder("Libs/Mask");
  if (!MakeUnwritable(folder, true)) {
    // A partly applied lock is undone before skipping, as the folder's entries could otherwise not
    // be removed.
    MakeUnwritable(folder, false);
    GTEST_SKIP() << "the mask folder cannot be made unwritable here";
  }
  e.name = "LTE";
  e.linesText = "1k, -85, 10k, -95\r\n";
  // The result is kept and the folder unlocked before any check, because a failing ASSERT returns
  // at once and would leave it locked.
  const bool saved = e.SaveToLibrary();
  MakeUnwritable(folder, false);
  EXPECT_FALSE(saved);
  ASSERT_EQ(host.messages.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // reason for the failure follows the prefix.
  EXPECT_EQ(host.messages[0].rfind("Unable to write library file: \n\"" + Library() + "\"\n", 0), 0u)
      << host.messages[0];
  EXPECT_NE(host.messages[0].find("Could not save"), std::string::npos);
  EXPECT_EQ(TestLibraryHost::Read(Library()), kTwoMasks);
  EXPECT_EQ(e.Masks(), (Names{"GSM", "DECT"}));
}

}  // namespace
