// Tests of the data-converter clock context: interface answers, cloning and its archive record.
#include <gtest/gtest.h>

#include <memory>

#include "design/PLLContext_KDV764x.h"
#include "tests/design/TestBytes.h"

namespace {

// Pins down how the clock context of one data converter behaves behind the general custom-context
// interface and in the archive. The tests work from the filled context built here, or from the hex
// bytes such a context is stored as. Bytes go from Store into an archive and back through
// CreateFromArchive, and the field comparison shows whether anything was lost. Later tests alter
// the bytes to fix what the reader accepts, refuses or leaves unread.
PLLContext_KDV764x FilledContext() {
  PLLContext_KDV764x c;
  c.dividerN = 40;
  c.dividerR = 2;
  c.dividerM = 8;
  c.dividerD = 5;
  c.dividerL = 12;
  c.choice1 = 1;
  c.choice2 = 2;
  c.clockInputFrequency = 61.44e6;
  c.outputFrequency = 245.76e6;
  return c;
}

// Uses the non-fatal EXPECT form, so one run names all the fields that differ. The frequencies are
// compared exactly, since a copy or an eight-byte double in the archive keeps every bit.
void ExpectSameFields(const PLLContext_KDV764x& a, const PLLContext_KDV764x& b) {
  EXPECT_EQ(a.dividerN, b.dividerN);
  EXPECT_EQ(a.dividerR, b.dividerR);
  EXPECT_EQ(a.dividerM, b.dividerM);
  EXPECT_EQ(a.dividerD, b.dividerD);
  EXPECT_EQ(a.dividerL, b.dividerL);
  EXPECT_EQ(a.choice1, b.choice1);
  EXPECT_EQ(a.choice2, b.choice2);
  EXPECT_EQ(a.clockInputFrequency, b.clockInputFrequency);
  EXPECT_EQ(a.outputFrequency, b.outputFrequency);
}

// python3: struct.pack('<ih7i2d', 1, 1, 40, 2, 8, 5, 12, 1, 2, 61.44e6, 245.76e6).hex()
const char* kStoredHex =
    "010000000100280000000200000008000000050000000c00000001000000020000000000"
    "0000004c8d4100000000004cad41";

TEST(PLLContext_KDV764x, AnswersTheInterfaceUnlikeTheBase) {
  PLLContext_KDV764x c = FilledContext();
  const PLLCustomContext& base = c;
  EXPECT_EQ(base.GetType(), 1);
  EXPECT_EQ(base.GetClassName(), "PLLContext_KDV764x");
  EXPECT_TRUE(base.IsSpecialDesign());
  EXPECT_EQ(base.SwapsFilterCapacitors(), 1);
  EXPECT_EQ(base.GetSpecialDivider(), 12);
  EXPECT_EQ(base.GetSpecialDividerLabel(), "DDS div");

  // The special divider is dividerL: it goes from 12 to 7, and the other eight fields must stay as
  // they were.
  c.SetSpecialDivider(7);
  PLLContext_KDV764x expected = FilledContext();
  expected.dividerL = 7;
  ExpectSameFields(c, expected);
}

TEST(PLLContext_KDV764x, CloneIsEqualAndOutlivesItsSource) {
  auto source = std::make_unique<PLLContext_KDV764x>(FilledContext());
  std::unique_ptr<PLLCustomContext> clone(source->Clone());
  // The source is changed and then destroyed first, so a clone that shared its data would fail the
  // comparison below.
  source->dividerN = 99;
  source.reset();
  ASSERT_EQ(clone->GetType(), 1);
  ExpectSameFields(static_cast<PLLContext_KDV764x&>(*clone), FilledContext());
}

TEST(PLLContext_KDV764x, StoresTypeCodeThenTheRecordOf46Bytes) {
  PLLContext_KDV764x c = FilledContext();
  platform::Archive out = platform::Archive::ForStoring("test.pll");
  c.Store(out);
  // The record is a 2-byte version, seven 4-byte integers and two 8-byte doubles: 2 + 28 + 16 =
  // 46, or 50 with the type code.
  ASSERT_EQ(out.Bytes().size(), 4u + PLLContext_KDV764x::kRecordBytes);
  EXPECT_EQ(out.Bytes(), FromHex(kStoredHex));

  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "test.pll");
  std::unique_ptr<PLLCustomContext> read(PLLCustomContext::CreateFromArchive(in));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(in.AtEnd());
  ExpectSameFields(static_cast<PLLContext_KDV764x&>(*read), c);
}

TEST(PLLContext_KDV764x, VersionIsNotTested) {
  std::vector<std::uint8_t> bytes = FromHex(kStoredHex);
  // Bytes 0 to 3 hold the type code, so byte 4 is the low byte of the version.
  bytes[4] = 7;  // version 7 in place of 1
  platform::Archive in = platform::Archive::FromBytes(bytes, "test.pll");
  std::unique_ptr<PLLCustomContext> read(PLLCustomContext::CreateFromArchive(in));
  ASSERT_NE(read, nullptr);
  ExpectSameFields(static_cast<PLLContext_KDV764x&>(*read), FilledContext());
}

TEST(PLLContext_KDV764x, OtherTypeCodeConsumesOnlyTheCode) {
  for (int code : {0, 2, -1}) {
    platform::Archive out = platform::Archive::ForStoring();
    out.WriteInt32(code);
    out.WriteInt32(0x55);
    platform::Archive in = platform::Archive::FromBytes(out.Bytes());
    EXPECT_EQ(PLLCustomContext::CreateFromArchive(in), nullptr) << code;
    // After an unknown code the next value, 0x55, must still be unread for the caller.
    EXPECT_EQ(in.Position(), 4u) << code;
  }
}

TEST(PLLContext_KDV764x, TruncatedRecordAndStoringArchiveRaise) {
  std::vector<std::uint8_t> bytes = FromHex(kStoredHex);
  // Thirty bytes end after the type code, the version and six of the seven integers: 4 + 2 + 24.
  bytes.resize(30);
  platform::Archive in = platform::Archive::FromBytes(bytes, "test.pll");
  EXPECT_THROW(PLLCustomContext::CreateFromArchive(in), platform::ArchiveError);

  platform::Archive out = platform::Archive::ForStoring();
  EXPECT_THROW(PLLCustomContext::CreateFromArchive(out), platform::ArchiveError);
}

}  // namespace
