// Tests of the analysis options: defaults, the stored bytes of every version and the options dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/PLLOptions.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian pieces written by hand.
void Put16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
// The value is made unsigned before shifting, so negative numbers come out in two's complement: -5
// gives fb ff ff ff.
void Put32(Bytes& b, std::int32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff));
}
void PutZeroDouble(Bytes& b) { b.insert(b.end(), 8, 0); }

// Builds the stored form independently of Serialize: a 2-byte version, a reserved int and a
// reserved double, both zero, then the values. Version 4 with its five values takes 2 + 4 + 8 + 20
// = 34 bytes.
Bytes Record(int version, const std::vector<std::int32_t>& ints) {
  Bytes b;
  Put16(b, version);
  Put32(b, 0);
  PutZeroDouble(b);
  for (std::int32_t v : ints) Put32(b, v);
  return b;
}

TEST(PLLOptions, DefaultsAreSamplingSplineTenSpursE24ResistorsE12Capacitors) {
  const PLLOptions o;
  EXPECT_EQ(o.sampling, 1);
  EXPECT_EQ(o.cubicSpline, 1);
  EXPECT_EQ(o.referenceSpurs, 10);
  EXPECT_EQ(o.resistorSeries, 3);
  EXPECT_EQ(o.capacitorSeries, 2);
}

TEST(PLLOptions, StoresVersionFourWithReservedFieldsThenTheFiveValues) {
  PLLOptions o;
  // No value is left at its default, so a field that was not stored from the object would show.
  o.resistorSeries = 5;
  o.capacitorSeries = 0;
  o.referenceSpurs = 30;
  o.sampling = 0;
  o.cubicSpline = 0;
  platform::Archive out = platform::Archive::ForStoring("test.pll");
  o.Serialize(out);
  EXPECT_EQ(out.Bytes(), Record(4, {5, 0, 30, 0, 0}));
}

struct OldRecord {
  int version;
  std::vector<std::int32_t> ints;  // after the reserved fields
  int spurs, sampling, spline;     // expected, starting from 17 spurs, sampling and spline off
};

class PLLOptionsVersions : public testing::TestWithParam<OldRecord> {};

TEST_P(PLLOptionsVersions, OlderRecordsKeepTheSpurCountAndSwitchSamplingAndSplineOn) {
  const OldRecord& r = GetParam();
  PLLOptions o;
  // 17 is a count that none of the records holds, so finding it again after version 1 shows that
  // the load left it alone. Sampling and spline start at 0, so a 1 must come from the load.
  o.referenceSpurs = 17;
  o.sampling = 0;
  o.cubicSpline = 0;
  platform::Archive in = platform::Archive::FromBytes(Record(r.version, r.ints), "test.pll");
  o.Serialize(in);
  // The whole record must be consumed, or whatever follows it in the same archive would be read
  // from the wrong place.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(o.resistorSeries, 4);
  EXPECT_EQ(o.capacitorSeries, 1);
  EXPECT_EQ(o.referenceSpurs, r.spurs);
  EXPECT_EQ(o.sampling, r.sampling);
  EXPECT_EQ(o.cubicSpline, r.spline);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, PLLOptionsVersions, testing::Values(
    OldRecord{1, {4, 1},           17, 1, 1},
    OldRecord{2, {4, 1, 5},         5, 1, 1},
    OldRecord{3, {4, 1, 5, 0},      5, 0, 1},
    OldRecord{4, {4, 1, 5, 0, 0},   5, 0, 0}));
// clang-format on

TEST(PLLOptions, NewerOrShortRecordIsRefusedAndChangesNothing) {
  // The first record is newer than version 4; the second claims version 4 but ends after three
  // values. Its resistor value 4 is readable before the end is met, so the values may be taken
  // over only once all are read.
  for (const Bytes& bytes : {Record(5, {4, 1, 5, 0, 0}), Record(4, {4, 1, 5})}) {
    PLLOptions o;
    platform::Archive in = platform::Archive::FromBytes(bytes, "test.pll");
    EXPECT_THROW(o.Serialize(in), platform::ArchiveError);
    EXPECT_EQ(o.resistorSeries, 3);
    EXPECT_EQ(o.capacitorSeries, 2);
    EXPECT_EQ(o.referenceSpurs, 10);
  }
}

TEST(PLLOptions, SpurCountOutsideThreeToThirtyFailsTheLoadAndChangesNothing) {
  for (std::int32_t spurs : {2, 31, 0, -5, 2000000000}) {
    SCOPED_TRACE(spurs);
    PLLOptions o;
    platform::Archive in = platform::Archive::FromBytes(Record(4, {4, 1, spurs, 0, 0}), "test.pll");
    try {
      o.Serialize(in);
      ADD_FAILURE() << "accepted";
    } catch (const platform::ArchiveError& e) {
      // The message must name the bad count, for example "31 reference spurs", which is why the
      // exception is caught here rather than merely expected.
      EXPECT_NE(std::string::npos, std::string(e.what()).find(std::to_string(spurs) + " reference spurs"))
          << e.what();
    }
    EXPECT_EQ(o.resistorSeries, 3);
    EXPECT_EQ(o.referenceSpurs, 10);
    EXPECT_EQ(o.sampling, 1);
  }
  // The ends of the range are counts the dialog lets through.
  for (std::int32_t spurs : {3, 30}) {
    PLLOptions o;
    platform::Archive in = platform::Archive::FromBytes(Record(4, {4, 1, spurs, 0, 0}), "test.pll");
    o.Serialize(in);
    EXPECT_EQ(o.referenceSpurs, spurs);
  }
}

class PLLOptionsDialog : public testing::Test {
 protected:
  // The sinks are shared by the whole program, so the previous ones are kept and put back in
  // TearDown; the fixture's own end with the test.
  void SetUp() override {
    previousSink = platform::SetMessageSink(&messages);
    previousHelp = platform::SetHelpSink(&help);
  }
  void TearDown() override {
    // The runner captures this fixture, so it must not outlive it.
    PLLOptionsDialogue::SetRunner(nullptr);
    platform::SetMessageSink(previousSink);
    platform::SetHelpSink(previousHelp);
  }

  // A user who sees the values, sets them and presses OK (or Cancel).
  void User(bool ok, int resistorButton, int capacitorButton, int spurs) {
    // The arguments are captured by value because User returns before the dialog runs. The copy in
    // seen is taken before the fields are overwritten, so it holds what the dialog offered.
    PLLOptionsDialogue::SetRunner([=, this](PLLOptionsDialogue& d) {
      seen = d;
      d.resistorSeries = resistorButton;
      d.capacitorSeries = capacitorButton;
      d.referenceSpurs = spurs;
      d.sampling = 0;
      d.cubicSpline = 0;
      return ok;
    });
  }

  platform::RecordingMessageSink messages;
  platform::RecordingHelpSink help;
  platform::MessageSink* previousSink = nullptr;
  platform::HelpSink* previousHelp = nullptr;
  PLLOptionsDialogue seen;
};

TEST_F(PLLOptionsDialog, OkCopiesTheChosenButtonsAndValuesBack) {
  PLLOptions o;
  // "Exact Value" for resistors, "Nearest E96" for capacitors.
  User(true, 0, 5, 30);
  EXPECT_TRUE(EditOptionsInDialog(o));
  EXPECT_EQ(seen.GetParent(), nullptr);
  EXPECT_EQ(seen.resistorSeries, 3);
  EXPECT_EQ(seen.capacitorSeries, 2);
  EXPECT_EQ(seen.referenceSpurs, 10);
  EXPECT_EQ(seen.sampling, 1);
  EXPECT_EQ(seen.cubicSpline, 1);
  EXPECT_EQ(o.resistorSeries, 0);
  EXPECT_EQ(o.capacitorSeries, 5);
  EXPECT_EQ(o.referenceSpurs, 30);
  EXPECT_EQ(o.sampling, 0);
  EXPECT_EQ(o.cubicSpline, 0);
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(PLLOptionsDialog, CancelOrNoWindowChangesNothing) {
  PLLOptions o;
  EXPECT_FALSE(EditOptionsInDialog(o));  // no GUI installed
  // The spur count 3 is in range, so Cancel is the sole reason for the unchanged options.
  User(false, 0, 5, 3);
  EXPECT_FALSE(EditOptionsInDialog(o));
  EXPECT_EQ(o.resistorSeries, 3);
  EXPECT_EQ(o.capacitorSeries, 2);
  EXPECT_EQ(o.referenceSpurs, 10);
  EXPECT_EQ(o.sampling, 1);
}

TEST_F(PLLOptionsDialog, SpurCountOutsideThreeToThirtyIsRefusedAndNothingStored) {
  for (int spurs : {2, 31}) {
    PLLOptions o;
    // Cleared each time, so the comparison below demands exactly one message per refused count.
    messages.Clear();
    User(true, 1, 1, spurs);
    EXPECT_FALSE(EditOptionsInDialog(o)) << spurs;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please enter an integer between 3 and 30."});
    EXPECT_EQ(o.referenceSpurs, 10);
    EXPECT_EQ(o.resistorSeries, 3);
  }
  for (int spurs : {3, 30}) {
    PLLOptionsDialogue d;
    d.referenceSpurs = spurs;
    EXPECT_TRUE(d.AcceptEnteredValues()) << spurs;
  }
}

TEST_F(PLLOptionsDialog, HelpOpensOnlyForAControlWithATopic) {
  const PLLOptionsDialogue d;
  EXPECT_FALSE(d.OnHelpInfo(0));
  EXPECT_TRUE(d.OnHelpInfo(0x30000 + 231));
  // The list holds one entry, so the call with id 0 opened nothing.
  EXPECT_EQ(help.Contexts(), std::vector<int>{0x30000 + 231});
}

}  // namespace
