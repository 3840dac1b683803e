// Tests of the shipped object templates: every source compiles, and each template has the keys its readers
// take.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/ELObjTemplate.h"
#include "library/ELTemplate.h"
#include "tools/templatec/TemplateSource.h"

namespace {

// Every source in the shipped folder, in name order as the build compiles them.
class ShippedTemplates : public testing::Test {
 protected:
  ShippedTemplates() {
    // The iterator yields files in an unspecified order, so the paths are gathered first and
    // compiled only after the sort. Compiling inside the directory loop would make the order of
    // the templates depend on the file system.
    std::vector<std::filesystem::path> sources;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(OSTREL_SOURCE_DIR) + "/data/templates"))
      if (entry.path().extension() == ".tpl") sources.push_back(entry.path());
    // Paths compare by name here because they all share one parent folder.
    std::sort(sources.begin(), sources.end());
    for (const auto& path : sources) {
      std::ifstream in(path);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Each source adds its templates to the same manager, so a template name used in two files
      // is refused as a duplicate. A refused source throws TemplateSourceError out of the
      // constructor, which fails every test of the fixture and not just the one about that
      // template.
      CompileTemplateSource(text, path.filename().string(), templates);
    }
  }

  // The library names of the template's members, case blocks not included.
  std::vector<std::string> LibraryNames(const char* name) {
    // A template that does not exist gives an empty list, the same as one without members.
    // ExpectKeys therefore looks up the template itself before it asks for the names.
    std::vector<std::string> out;
    if (const ELObjTemplate* t = templates.FindTemplate(name))
      for (const ELTemplate* m = t->head; m; m = m->next) out.push_back(m->libraryName);
    return out;
  }
  // Checks that each key is a member's library name and that its kind is right: a string if the
  // key is also in texts, some other kind if not. A name that stands only in texts is not looked
  // up, so a text key must be in both lists. The ASSERT lines leave this helper alone: the first
  // missing key ends the check of this template, but the calling test goes on.
  void ExpectKeys(const char* name, const std::vector<std::string>& keys,
                  const std::vector<std::string>& texts) {
    const ELObjTemplate* t = templates.FindTemplate(name);
    ASSERT_NE(t, nullptr) << name;
    const std::vector<std::string> names = LibraryNames(name);
    for (const std::string& key : keys) {
      auto at = std::find(names.begin(), names.end(), key);
      ASSERT_NE(at, names.end()) << name << " lacks " << key;
      const ELTemplate* m = t->head;
      // LibraryNames puts out one name per member in list order, so the place of the key in names
      // is also the number of steps from the head. For a key at index 2 the loop takes two steps
      // and stops at the third member.
      for (auto i = names.begin(); i != at; ++i) m = m->next;
      const bool isText = std::find(texts.begin(), texts.end(), key) != texts.end();
      // Comparing the two truth values catches both mistakes, a text key declared as a number and
      // a number key declared as a text.
      EXPECT_EQ(m->kind == ELTemplate::kString, isText) << name << " " << key;
    }
  }

  ELObjTemplateManager templates;
};

// Shared by the VCO and reference checks. The comparison is case-sensitive, so QLoaded and Qloaded
// are two keys and a template needs a member for each.
const std::vector<std::string> kNoiseKeys = {
    "PNTable", "PNMeasFreq", "PNFloor", "PNCorner", "PNFlickerCorner", "PNOffsetFreq",
    "PNLevel", "Pout",       "NF",      "QLoaded",  "Qloaded",         "LeesonFreq"};

// The first list is taken by value, so the caller's list stays as it was and the result is the
// first list followed by the second.
std::vector<std::string> With(std::vector<std::string> keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// The keys of the VCO reader's table, written out here from that table.
TEST_F(ShippedTemplates, TheVCOTemplateHasEveryKeyOfTheVCOReader) {
  ExpectKeys("VCO",
             With({"Notes",
                   "fscale",
                   "DesignKv",
                   "TempData",
                   "DesignKvTemp1",
                   "DesignKvTemp2",
                   "Kv",
                   "F0",
                   "V0",
                   "F1",
                   "F2",
                   "V1",
                   "V2",
                   "Fmin",
                   "Fmax",
                   "VCXO_Fpull",
                   "Freq",
                   "options",
                   "Ct",
                   "TuningBands",
                   "TuningTable",
                   "BandFmin",
                   "BandFmax",
                   "BandFmaxNom",
                   "Multiband",
                   "MultibandModel",
                   "MBAuxData",
                   "LextType",
                   "LextL0",
                   "LextNom",
                   "LextLmin",
                   "LextLmax",
                   "DividerN",
                   "dDivJitter",
                   "DriverCurrent",
                   "NomKv",
                   "NomPN10k",
                   "NomPN100k",
                   "Manuf",
                   "ManufWWW",
                   "Webpage",
                   "Power",
                   "Pwr2nd",
                   "FPush",
                   "FPull",
                   "Vcc",
                   "Icc",
                   "Kv_tol",
                   "Stability_ppm",
                   "Tmin",
                   "Tmax",
                   "SlewRate",
                   "OutputVpp",
                   "OutputType"},
                  kNoiseKeys),
             {"Notes", "TuningBands", "Manuf", "ManufWWW", "Webpage"});
  // The values the VCO library object holds as members are found under these names.
  for (const char* key :
       {"Tuning Law", "fscale", "Kv", "F0", "V0", "V1", "V2", "F1", "F2", "TuningTable", "Icc"}) {
    // Only presence is tested here, not the kind. "Tuning Law" is a selector and is missing from
    // the key list above, so this loop is what covers its library name.
    const std::vector<std::string> names = LibraryNames("VCO");
    EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << key;
  }
}

TEST_F(ShippedTemplates, TheTuningLawFollowsTheKeysAModelDefines) {
  const ELTemplate* law = templates.FindTemplate("VCO")->Find("Tuning Law");
  ASSERT_NE(law, nullptr);
  ASSERT_EQ(law->kind, ELTemplate::kSelector);
  // Codes 0 to 4 in the reader's order; the multiband and table forms are tried first. A VCXO given
  // only by its pulling range (no Kv, no F1) is tried last.
  const char* texts[] = {"Kv (ideal)", "2 point", "Table", "Datasheet Kv", "Multiband", "VCXO pulling"};
  // One counter checks two things: the order of the list and the code stored in each selection,
  // which must equal its place from 0 to 5.
  int position = 0;
  for (const ELSelection* s = law->selections.head; s; s = s->next, ++position) {
    // Must come before texts is indexed: a seventh selection would otherwise read past the end of
    // the six texts.
    ASSERT_LT(position, 6);
    EXPECT_EQ(s->text, texts[position]);
    EXPECT_EQ(s->valueIdentifier, position);
  }
  // The argument is the rank in which the forms are tried, not the code. Rank 1 gives "Multiband",
  // whose code in the list above is 4, and rank 6 gives "VCXO pulling" with code 5. Renumbering
  // the codes and changing the order of trial are therefore separate edits.
  EXPECT_EQ(law->FindSelection(1)->text, "Multiband");
  EXPECT_EQ(law->FindSelection(2)->text, "Table");
  EXPECT_EQ(law->FindSelection(3)->text, "Datasheet Kv");
  EXPECT_EQ(law->FindSelection(6)->text, "VCXO pulling");
}

TEST_F(ShippedTemplates, TheReferenceTemplateHasEveryKeyOfTheReferenceReader) {
  // Notes is the one text here, so each noise key must be of another kind, PNTable included.
  ExpectKeys("REF", With({"Frequency", "Fmin", "Fmax", "Notes"}, kNoiseKeys), {"Notes"});
}

TEST_F(ShippedTemplates, TheDesignTemplatesHaveTheKeysTheirReadersTake) {
  ExpectKeys("WizardDefaults",
             {"bFixedFreq", "bAllowMissingChannels", "modulus", "Fmin", "Fmax", "Fpdf", "Fchspc", "Fref",
              "bFixedRef", "bExtPrescaler", "Icp", "loopFilter", "opAmp", "opAmpVmin", "opAmpVmax", "lbw",
              "phaseMargin", "Kv"},
             {"loopFilter", "opAmp"});
  // Still runs when the check of WizardDefaults stops early, so one run can report a missing key
  // in each template.
  ExpectKeys("KDV764xConfig",
             {"Fref", "Fout", "N", "D", "L", "R", "M", "P", "FVCO", "desc", "loopFilter", "opAmp",
              "opAmpVmin", "opAmpVmax", "Kv"},
             {"desc", "loopFilter", "opAmp"});
}

}  // namespace
