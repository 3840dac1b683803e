// Tests of PLLDefaults: fallback values, loading the defaults file and its failures, the shipped file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "design/PLLDefaults.h"
#include "foundation/SymbolParser.h"
#include "platform/core/RecordingSinks.h"

namespace {

// Checks that a defaults object ends in a known state whatever the file holds. One table of names
// and values is the reference: a helper walks it beside the program's own variable table and
// compares the fields through member pointers. The fixture records user messages, so a test can
// tell a quiet failure from a reported one. Data files cover the empty, partial, malformed and
// out-of-range cases, and the last test holds the installed file to the same table.
const std::string kData = OSTREL_TEST_DATA_DIR "/design/";

// The value is a double for integer variables too; the small integers listed here are exact as
// doubles, so one comparison serves both kinds.
struct Fallback {
  const char* name;
  double value;
};

// The variables of the defaults file in file order with the values that apply
// when the file leaves them out; names starting with "n" hold integers.
// clang-format off
const Fallback kFallbacks[] = {
    {"nChipMinCtgsDivideRatio", 1},
    {"nChipNBits", 30},
    {"nChipNMin", 1},
    {"dChipFMax_V", 5e9},
    {"dChipFMin_V", 0},
    {"nChipPrescalerN", 1},
    {"dChipFMax_PSOut", 5e9},
    {"nChipRBits", 32},
    {"nChipRMin", 1},
    {"dChipFMax_R", 1e8},
    {"dChipFMin_R", 0},
    {"nPDTypes", 31},
    {"nChipPDGainSign", 3},
    {"dChipFMax_PD", 1e8},
    {"dChipPD_Icp", 0.001},
    {"dChipPD_ILeakage", 0},
    {"nChipPDType", 0},
    {"dChipPD_VSupply", 5},
    {"dChipPD_Vmin", 0},
    {"dChipPD_Vmax", 5},
    {"dChipPD_PNFloor", -200},
    {"dChipPD_RSet", 4700},
    {"dChipPD_RSetVx", 20},
    {"dChipPD_RSetR0", 0},
    {"dChipPD_RSetMin", 1000},
    {"dChipPD_RSetMax", 50000},
    {"dChipPD_RSetNom", 5000},
    {"nChipLDType", 0},
    {"nChipLDTypes", 31},
    {"dChipLD_VHigh", 5},
    {"dChipLD_VLow", 0},
    {"dChipLD_Tpass", 2e-8},
    {"dChipLD_Tfail", 1e-7},
    {"dChipLD_NPass", 5},
    {"nChipRefTimeout", 63},
    {"dChipExtTimeout", 0.001},
    {"nChipAvailableSpeedupModes", 31},
    {"dChipHighIcp", 0.004},
    {"dVCO_Kv", 1e7},
    {"dVCO_F0", 1e8},
    {"dVCO_V1", 0},
    {"dVCO_V2", 5},
    {"dVCO_F1", 1e8},
    {"dVCO_F2", 2e8},
    {"dVCO_PNFloor", -160},
    {"dVCO_PNCorner", 1e5},
    {"dVCO_PNFlickerCorner", 0},
    {"dVCO_PNLevel", -100},
    {"dVCO_PNOffsetFreq", 1e4},
    {"dVCO_Pout", 0},
    {"dVCO_QLoaded", 30},
    {"dVCO_NF", 6},
    {"dVCO_FreqTest", 1e8},
    {"dRef_Frequency", 1e7},
    {"dRef_PNFloor", -170},
    {"dRef_PNCorner", 1000},
    {"dRef_PNFlickerCorner", 0},
    {"dRef_PNLevel", -130},
    {"dRef_PNOffsetFreq", 1000},
    {"dRef_Pout", 0},
    {"dRef_QLoaded", 1000},
    {"dRef_NF", 3},
    {"dRef_FreqTest", 1e7},
    {"dOpAmp_VNoise", 0},
    {"dOpAmp_INoise", 0},
    {"dOpAmp_VOffset", 0},
    {"dOpAmp_IOffset", 0},
    {"dOpAmp_IBias", 0},
    {"dOpAmp_VMax", 15},
    {"dOpAmp_VMin", -15},
    {"nMinLOGPIXELS", 110},
};
// clang-format on

// Every variable equals the fallback value written above.
void ExpectAllFallbacks(const PLLDefaults& d) {
  // The sizes must agree before the loop, because the index runs over both arrays and a longer
  // kVariables would read past the end of kFallbacks.
  ASSERT_EQ(PLLDefaults::kVariableCount, static_cast<int>(std::size(kFallbacks)));
  for (int i = 0; i < PLLDefaults::kVariableCount; ++i) {
    const PLLDefaults::Variable& v = PLLDefaults::kVariables[i];
    ASSERT_STREQ(v.name, kFallbacks[i].name);
    // A variable has an integer field exactly when its name starts with "n"; the next line relies
    // on the same pointer to choose the field.
    EXPECT_EQ(v.intField != nullptr, v.name[0] == 'n') << v.name;
    // The member pointer is applied to the object under test, and an int field widens to double
    // without loss.
    double value = v.intField ? d.*v.intField : d.*v.doubleField;
    EXPECT_EQ(value, kFallbacks[i].value) << v.name;
  }
}

class DefaultsFile : public ::testing::Test {
 protected:
  // Must be declared before scope, which takes it by reference: members are built in this order
  // and destroyed in reverse, so the sink outlives its installation.
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scope{messages};
};

TEST_F(DefaultsFile, FallbacksOfTheTable) {
  // No file has been loaded yet, so these values come from construction alone.
  PLLDefaults d;
  EXPECT_EQ(PLLDefaults::kVariableCount, 71);
  EXPECT_EQ(d.nChipNBits, 30);
  EXPECT_EQ(d.dChipFMax_V, 5e9);
  EXPECT_EQ(d.dChipPD_PNFloor, -200);
  EXPECT_EQ(d.dChipLD_Tpass, 2e-8);
  EXPECT_EQ(d.dVCO_F2, 2e8);
  EXPECT_EQ(d.dRef_QLoaded, 1000);
  EXPECT_EQ(d.dOpAmp_VMin, -15);
  EXPECT_EQ(d.nMinLOGPIXELS, 110);
  // A null path counts as success, unlike a named file that does not exist.
  EXPECT_TRUE(d.Load(nullptr));
}

TEST_F(DefaultsFile, EmptyFileGivesEveryFallback) {
  PLLDefaults d;
  // A value other than the fallback shows that Load resets the variables instead of leaving the
  // old contents.
  d.dVCO_Kv = 1;
  EXPECT_TRUE(d.Load((kData + "plldef_empty.dat").c_str()));
  ExpectAllFallbacks(d);
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DefaultsFile, MissingFileGivesEveryFallbackQuietly) {
  PLLDefaults d;
  d.nChipNBits = 3;
  // The missing file is reported through the return value alone; no message may reach the user.
  EXPECT_FALSE(d.Load((kData + "no_such_plldef.dat").c_str()));
  ExpectAllFallbacks(d);
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DefaultsFile, VariablesLeftOutTakeTheirFallback) {
  PLLDefaults d;
  ASSERT_TRUE(d.Load((kData + "plldef_partial.dat").c_str()));
  EXPECT_EQ(d.dChipFMax_V, 3e9);
  EXPECT_EQ(d.nChipNBits, 24);  // 24.9 truncated
  // The two variables the file sets are put back to their fallbacks, so the helper can check the
  // remaining ones.
  d.dChipFMax_V = 5e9;
  d.nChipNBits = 30;
  ExpectAllFallbacks(d);
}

TEST_F(DefaultsFile, SyntaxErrorGivesOneMessageAndEveryFallback) {
  const std::string path = kData + "plldef_syntax_error.dat";
  PLLDefaults d;
  EXPECT_FALSE(d.Load(path.c_str()));
  ExpectAllFallbacks(d);  // also the values of the lines before the error
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].buttons, platform::MessageButtons::Ok);
  const std::string prefix = "Syntax Error in file " + path + ": ";
  // The text after the prefix is left open; the full message is printed if the prefix differs.
  EXPECT_EQ(messages.Texts()[0].substr(0, prefix.size()), prefix) << messages.Texts()[0];
}

// A text or a vector where a number belongs is named, never read as 0; the numbers around it load.
TEST_F(DefaultsFile, ValueOfTheWrongKindKeepsItsFallbackAndIsReported) {
  const std::string path = kData + "plldef_wrong_kind.dat";
  PLLDefaults d;
  // The result is false, yet the valid numbers stay loaded, whereas a syntax error discards them
  // all.
  EXPECT_FALSE(d.Load(path.c_str()));
  EXPECT_EQ(d.dVCO_Kv, 1e7);
  EXPECT_EQ(d.nChipNBits, 30);
  EXPECT_EQ(d.dChipFMax_V, 3e9);
  EXPECT_EQ(d.dVCO_F0, 150e6);
  ASSERT_EQ(messages.Shown().size(), 1u);
  // One message collects both names, in the order of the variable table: nChipNBits comes before
  // dVCO_Kv.
  EXPECT_EQ(messages.Texts()[0], "Syntax Error in file " + path + ": Number expected for nChipNBits, dVCO_Kv");
}

TEST_F(DefaultsFile, IntegerThatNoIntHoldsKeepsTheFallback) {
  PLLDefaults d;
  // An integer out of range does not make the load fail, unlike a value of the wrong kind.
  ASSERT_TRUE(d.Load((kData + "plldef_int_range.dat").c_str()));
  EXPECT_EQ(d.nChipRBits, 32);
  EXPECT_EQ(d.nChipNMin, -7);  // toward zero
}

TEST_F(DefaultsFile, ApplicationObjectIsInstalledAndRemoved) {
  PLLDefaults mine;
  mine.dRef_Frequency = 13e6;
  EXPECT_EQ(PLLDefaults::Application().dRef_Frequency, 1e7);
  // The call returns the object installed before. It has to be put back before the test ends,
  // because mine is a local and later tests in the process use the application defaults.
  const PLLDefaults* previous = PLLDefaults::SetApplicationDefaults(&mine);
  // Resolving a null pointer yields the installed application object, hence 13 MHz and not 10 MHz.
  EXPECT_EQ(PLLDefaults::Resolve(nullptr).dRef_Frequency, 13e6);
  PLLDefaults::SetApplicationDefaults(previous);
  EXPECT_EQ(PLLDefaults::Application().dRef_Frequency, 1e7);
}

// The file installed beside the program names every variable.
TEST_F(DefaultsFile, ShippedFileDefinesEveryVariable) {
  const std::string path = OSTREL_SOURCE_DIR "/data/defaults/plldef.dat";
  std::ifstream file(path);
  ASSERT_TRUE(file) << path;
  std::stringstream text;
  text << file.rdbuf();
  SymbolParser parser(text.str().c_str(), true);
  parser.ParseStatements();
  // This has to be asked of the parser itself: a variable missing from the file would load as its
  // fallback and pass the value check below unnoticed.
  for (int i = 0; i < PLLDefaults::kVariableCount; ++i)
    EXPECT_TRUE(parser.IsDefined(PLLDefaults::kVariables[i].name)) << PLLDefaults::kVariables[i].name;

  PLLDefaults d;
  ASSERT_TRUE(d.Load(path.c_str()));
  ExpectAllFallbacks(d);
  EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace
