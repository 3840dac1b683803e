// Tests of the wizard defaults the shipped chips carry: every block reads under the shipped template, and
// an op amp a block names is a model of the shipped "Veltronic" op-amp library.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "design/OpAmpData.h"
#include "design/PLLChipData.h"
#include "library/ChipLibraryKey.h"
#include "library/ChipWizardDefaults.h"
#include "library/EncChipLibManager.h"
#include "library/LibraryObject.h"
#include "library/OpAmpLibManager.h"
#include "tests/library/TemplateTestSupport.h"
#include "tests/library/TestLibraryHost.h"

namespace {

// The trailing slash matters, because file and folder names are appended directly.
const std::string kDataDir = std::string(OSTREL_BINARY_DIR) + "/data/";

std::string ShippedTemplate() {
  // Reads the whole file including its white space. A file that can't be opened gives an empty
  // string here, not an error.
  std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/templates/wizard.tpl");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The build's data folder: the installed key and the shipped op-amp libraries.
class ShippedFolders : public TestLibraryHost {
 public:
  // Redirects two folder kinds to the build's data and leaves the rest to the test host.
  std::string GetAppPath(int kind) override {
    if (kind == kProgramDataFolder) return kDataDir;
    if (kind == kOpAmpLibraryFolder) return kDataDir + "libraries/OpAmp/";
    return TestLibraryHost::GetAppPath(kind);
  }
};

TEST(ShippedChipDefaults, EveryBlockReadsAndNamesOnlyShippedOpAmps) {
  // Drops a key set earlier in the process, so that the installed one is used.
  SetChipLibraryKey(std::nullopt);
  ShippedFolders host;
  const std::string templateText = ShippedTemplate();
  // The guard receives a bare pointer, so the text is kept in a named variable that outlives it.
  InstalledTemplates templates(templateText.c_str());
  OpAmpLibManager opAmps;
  ASSERT_EQ(opAmps.Open("Veltronic", -1, -1), 1);
  for (const auto& [path, restricted] :
       {std::pair<const char*, int>{"libraries/Chip5.80/Veltronic.lib", 0},
        std::pair<const char*, int>{"libraries/ChipX/Veltronic_NDA.lix", 1}}) {
    EncChipLibManager chips;
    // The mode is set before opening, as the second library is the restricted one.
    chips.SetNDAMode(restricted);
    ASSERT_EQ(chips.Open(kDataDir + path), 1) << path;
    for (const std::string& name : chips.GetChipNames()) {
      SCOPED_TRACE(name);
      PLLChipData chip;
      ASSERT_EQ(chips.ReadChip(name, chip), 1);
      std::string message;
      const auto defaults = ReadChipWizardDefaults(chip, message);
      // Missing defaults are allowed, but a message means that a block failed to read. It is
      // therefore checked before chips without defaults are skipped.
      EXPECT_EQ(message, "");
      if (!defaults) continue;
      std::string opAmp;
      if (!defaults->GetString("opAmp", opAmp)) continue;
      OpAmpData record;
      // A missing model is reported and the loop goes on, so one run names them all, with the chip
      // given by the trace.
      EXPECT_TRUE(opAmps.LoadModel(opAmp, record, 1)) << opAmp;
      double vmin = 0, vmax = 0;
      // The limits are compared only when both are present; equal ones pass.
      if (defaults->GetDouble("opAmpVmin", vmin) && defaults->GetDouble("opAmpVmax", vmax)) {
        EXPECT_LE(vmin, vmax);
      }
    }
  }
  // Problems reported through the host rather than a return value would show up here.
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.messages);
}

}  // namespace
