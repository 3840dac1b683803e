// Tests of the exception records: construction defaults and deep copies.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/Exceptions.h"

namespace {

// Builds exception records directly, without throwing them, and checks their fields and the texts
// found for their codes. The records hold strings of their own, so a copy must stay readable once
// its original is gone. RecalcCodeText takes the stored code and gives a fixed text, or null for a
// code without one.
TEST(BadSyntax, MessageIdFormCarriesNoTexts) {
  BadSyntax e(-1, 1303);
  EXPECT_EQ(e.position, -1);
  EXPECT_EQ(e.messageId, 1303);
  EXPECT_TRUE(e.message.empty());
  EXPECT_TRUE(e.detail.empty());
  // The text form leaves messageId at 0, and a null detail is stored as an empty string.
  BadSyntax text(12, "Syntax error - Name too long", nullptr);
  EXPECT_EQ(text.messageId, 0);
  EXPECT_EQ(text.detail, "");
}

TEST(ExceptionRecords, CopiesSurviveTheOriginal) {
  // The originals live on the heap so that reset can destroy them before the copies are read; a
  // copy that shared its text would then point at freed storage.
  auto bad = std::make_unique<BadSyntax>(4, "Syntax error - Name too long", "abc");
  auto np = std::make_unique<NPSyntaxErr>(7, "Number expected", "x");
  auto recalc = std::make_unique<XRecalc>(1503, "C1 negative");
  auto pws = std::make_unique<PWS_error>("Polyline");
  BadSyntax badCopy(*bad);
  NPSyntaxErr npCopy(*np);
  XRecalc recalcCopy(*recalc);
  PWS_error pwsCopy(*pws);
  bad.reset();
  np.reset();
  recalc.reset();
  pws.reset();
  EXPECT_EQ(badCopy.position, 4);
  EXPECT_EQ(badCopy.message, "Syntax error - Name too long");
  EXPECT_EQ(badCopy.detail, "abc");
  EXPECT_EQ(npCopy.position, 7);
  EXPECT_EQ(npCopy.message, "Number expected");
  EXPECT_EQ(npCopy.detail, "x");
  EXPECT_EQ(recalcCopy.code, 1503);
  EXPECT_EQ(recalcCopy.message, "C1 negative");
  EXPECT_EQ(pwsCopy.what, "Polyline");
}

TEST(XRecalc, NullMessageLeavesOnlyTheCodeText) {
  XRecalc e(1505, nullptr);
  EXPECT_TRUE(e.message.empty());
  EXPECT_TRUE(e.source.empty());
  EXPECT_TRUE(e.suffix.empty());
  EXPECT_EQ(e.reported, 0);
  EXPECT_STREQ(RecalcCodeText(e.code), "Error 505: Zero Loop Gain at Design Frequency");
}

// The printed number is not the code: the code is the text's id.
TEST(XRecalc, CodeTextsAreLookedUpById) {
  EXPECT_STREQ(RecalcCodeText(1607), "Error 602: Out of Memory - ");
  EXPECT_STREQ(RecalcCodeText(2001), "Error 1001: Time Domain - Loop cannot lock at start frequency.");
  // An id with no text gives a null pointer, not an empty string, so callers must check before
  // printing.
  EXPECT_EQ(RecalcCodeText(1506), nullptr);
}

// The series-resistance filter's refusal: code 1617 carries text number 616.
TEST(XRecalc, SeriesResistanceRefusalHasItsText) {
  EXPECT_STREQ(RecalcCodeText(1617),
               "Error 616: Loop Filter impedance too low for parasitic Rx, decrease Icp");
}

}  // namespace
