// The factory by type code, the type-code reader and the condition markers.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "schematic/DrawObject.h"
#include "schematic/YADrawRectangle.h"

TEST(DrawObject, ReadTypeCodeConsumedOrNot) {
  std::istringstream is("   {15 rest");
  // With false the code is only looked at: the stream goes back to where it was, so a caller can
  // choose a class and still read the record from its brace.
  EXPECT_EQ(DrawObject::ReadTypeCode(is, false), 15);
  std::string word;
  is >> word;
  EXPECT_EQ(word, "{15");  // put back at the blanks

  std::istringstream again("   {15 rest");
  EXPECT_EQ(DrawObject::ReadTypeCode(again, true), 15);
  again >> word;
  EXPECT_EQ(word, "rest");

  // A missing brace, a brace without a number and an empty stream all raise the same error.
  for (const char* bad : {"  15}", "{x}", ""}) {
    std::istringstream in(bad);
    try {
      DrawObject::ReadTypeCode(in, true);
      ADD_FAILURE() << bad;
    } catch (const PWS_error& e) {
      EXPECT_EQ(e.what, "DrawObj - Sig") << bad;
    }
  }
}

// The code asked for and the code the object reports are separate fields because old codes build
// current classes: 4 gives an object reporting 14, and 3 one reporting 15.
struct FactoryCase {
  short code;
  int reportedCode;  // 0: no object
  const char* typeName;
};

class Factory : public ::testing::TestWithParam<FactoryCase> {};

TEST_P(Factory, BuildsByCode) {
  const FactoryCase& c = GetParam();
  std::unique_ptr<DrawObject> o(DrawObject::CreateByType(c.code, nullptr));
  if (c.reportedCode == 0) {
    EXPECT_EQ(o, nullptr);
  } else {
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetTypeCode(), c.reportedCode);
  }
  // The name is looked up from the requested code, whether or not an object was built: 4 builds a
  // rectangle but has no name, while 5 has a name but builds nothing.
  EXPECT_STREQ(DrawObject::GetTypeName(c.code), c.typeName);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, Factory, ::testing::Values(
  FactoryCase{4, 14, "DrawObject - unknown"},  // first-version rectangle reports the current code
  FactoryCase{14, 14, "DrawRectangle"},
  FactoryCase{3, 15, "DrawObject - unknown"},  // first-version text reports the current code
  FactoryCase{15, 15, "DrawText"},
  FactoryCase{17, 17, "DrawObject - unknown"},  // icons are stored and read back
  FactoryCase{1, 1, "DrawLine"},
  FactoryCase{2, 2, "DrawPolyline"},
  FactoryCase{10, 10, "DrawDot"},
  FactoryCase{99, 0, "DrawObject - unknown"},
  FactoryCase{5, 0, "PlotDocContext"}          // the plots register theirs from above
));
// clang-format on

TEST(DrawObject, BaseTextFormIsEmptyBraces) {
  YADrawRectangle r;
  std::ostringstream os;
  // The qualified call runs the base class version. The number still comes from the rectangle,
  // whose type code is 14.
  r.DrawObject::WriteText(os);
  EXPECT_EQ(os.str(), "{14}");
  // Reading begins after the type code, so blanks and a closing brace are all the base form needs.
  std::istringstream ok(" }"), bad(" x");
  r.DrawObject::ReadText(ok);
  try {
    r.DrawObject::ReadText(bad);
    ADD_FAILURE();
  } catch (const PWS_error& e) {
    EXPECT_EQ(e.what, "DrawObject");
  }
}

TEST(DrawObject, ConditionMarkers) {
  // The result is the two-character marker directly before the name, or an empty string when there
  // is no marker or the name does not occur.
  EXPECT_EQ(ConditionMarker("H:Fastlock", "Fastlock"), "H:");
  EXPECT_EQ(ConditionMarker("x S:Fastlock H:Fastlock", "Fastlock"), "S:");  // the first occurrence
  EXPECT_EQ(ConditionMarker("Fastlock", "Fastlock"), "");                   // no marker before it
  EXPECT_EQ(ConditionMarker("", "Fastlock"), "");
  EXPECT_EQ(ConditionMarker("S:Other", "Fastlock"), "");
}

TEST(DrawObject, ReaderRefusesUnknownCodesAndShortRecords) {
  // The first two bytes are the type code 99, low byte first.
  std::vector<std::uint8_t> strange{99, 0, 1, 0};
  platform::Archive unknown = platform::Archive::FromBytes(strange, "sheet.pll");
  try {
    // The delete frees the object should the reader wrongly return one instead of throwing.
    delete ReadDrawObject(unknown, nullptr);
    ADD_FAILURE();
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(e.Message().find("unknown type code 99"), std::string::npos) << e.Message();
    // The name given to FromBytes travels with the error, so a message can say which file is
    // damaged.
    EXPECT_EQ(e.File(), "sheet.pll");
  }
  // Code 14 is known, so the failure comes from the rectangle's own reading, which finds only six
  // more bytes.
  std::vector<std::uint8_t> shortRecord{14, 0, 2, 0, 5, 0, 0, 0};
  platform::Archive truncated = platform::Archive::FromBytes(shortRecord);
  EXPECT_THROW(delete ReadDrawObject(truncated, nullptr), platform::ArchiveError);
}
