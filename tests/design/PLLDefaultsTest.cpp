// Tests of PLLDefaults: fallback values, loading the defaults file and its failures, the shipped file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "design/PLLDefaults.h"
#include "foundation/SymbolParser.h"
#include "platform/core/RecordingSinks.h"

namespace {

const std::string kData = OSTREL_TEST_DATA_DIR "/design/";

// Every variable equals its fallback value.
void ExpectAllFallbacks(const PLLDefaults& d) {
  for (int i = 0; i < PLLDefaults::kVariableCount; ++i) {
    const PLLDefaults::Variable& v = PLLDefaults::kVariables[i];
    double value = v.intField ? d.*v.intField : d.*v.doubleField;
    EXPECT_EQ(value, v.fallback) << v.name;
  }
}

class DefaultsFile : public ::testing::Test {
 protected:
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scope{messages};
};

TEST_F(DefaultsFile, FallbacksOfTheTable) {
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
  EXPECT_TRUE(d.Load(nullptr));
}

TEST_F(DefaultsFile, EmptyFileGivesEveryFallback) {
  PLLDefaults d;
  d.dVCO_Kv = 1;
  EXPECT_TRUE(d.Load((kData + "plldef_empty.dat").c_str()));
  ExpectAllFallbacks(d);
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DefaultsFile, MissingFileGivesEveryFallbackQuietly) {
  PLLDefaults d;
  d.nChipNBits = 3;
  EXPECT_FALSE(d.Load((kData + "no_such_plldef.dat").c_str()));
  ExpectAllFallbacks(d);
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DefaultsFile, VariablesLeftOutTakeTheirFallback) {
  PLLDefaults d;
  ASSERT_TRUE(d.Load((kData + "plldef_partial.dat").c_str()));
  EXPECT_EQ(d.dChipFMax_V, 3e9);
  EXPECT_EQ(d.nChipNBits, 24);  // 24.9 truncated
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
  EXPECT_EQ(messages.Texts()[0].substr(0, prefix.size()), prefix) << messages.Texts()[0];
}

TEST_F(DefaultsFile, IntegerThatNoIntHoldsKeepsTheFallback) {
  PLLDefaults d;
  ASSERT_TRUE(d.Load((kData + "plldef_int_range.dat").c_str()));
  EXPECT_EQ(d.nChipRBits, 32);
  EXPECT_EQ(d.nChipNMin, -7);  // toward zero
}

TEST_F(DefaultsFile, ApplicationObjectIsInstalledAndRemoved) {
  PLLDefaults mine;
  mine.dRef_Frequency = 13e6;
  EXPECT_EQ(PLLDefaults::Application().dRef_Frequency, 1e7);
  const PLLDefaults* previous = PLLDefaults::SetApplicationDefaults(&mine);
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
  for (int i = 0; i < PLLDefaults::kVariableCount; ++i)
    EXPECT_TRUE(parser.IsDefined(PLLDefaults::kVariables[i].name)) << PLLDefaults::kVariables[i].name;

  PLLDefaults d;
  ASSERT_TRUE(d.Load(path.c_str()));
  ExpectAllFallbacks(d);
  EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace
