// Tests of the stored form of a numeric parameter: versions 1 to 3, round trips, damaged records.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "TextViewFakes.h"
#include "dataflow/ELDouble.h"
#include "platform/core/Archive.h"

namespace {

using namespace ELDoubleFlags;

// Golden records written by hand (python3 struct.pack, little-endian): name "Kphi",
// format 3, value 5e-3, ratio 1.1f, reference 5e-3, increment 1.0f, saved on and
// off values 0, step mode 2, flags 0x43000438 (Valid, EngMultipliers,
// PrefixInUnits, Editable, MinInclusive, MaxInclusive, HasChoices), units "A",
// help id 12, allowed values {1e-3, 5e-3}, then by version: limits 1e-4 and
// 1e-2 (2 and 3) and the label "Charge pump" (3).
const std::vector<std::uint8_t> kVersion3 = {
    0x03, 0x01, 0x04, 0x4B, 0x70, 0x68, 0x69, 0x03, 0x00, 0x00, 0x00, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A,
    0x74, 0x3F, 0xCD, 0xCC, 0x8C, 0x3F, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x74, 0x3F, 0x00, 0x00, 0x80,
    0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x38, 0x04, 0x00, 0x43, 0x01, 0x41, 0x0C, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
    0x00, 0xFC, 0xA9, 0xF1, 0xD2, 0x4D, 0x62, 0x50, 0x3F, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x74, 0x3F,
    0x2D, 0x43, 0x1C, 0xEB, 0xE2, 0x36, 0x1A, 0x3F, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x84, 0x3F, 0x0B,
    0x43, 0x68, 0x61, 0x72, 0x67, 0x65, 0x20, 0x70, 0x75, 0x6D, 0x70,
};

// Version word 0x0102.
const std::vector<std::uint8_t> kVersion2 = {
    0x02, 0x01, 0x04, 0x4B, 0x70, 0x68, 0x69, 0x03, 0x00, 0x00, 0x00, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A,
    0x74, 0x3F, 0xCD, 0xCC, 0x8C, 0x3F, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x74, 0x3F, 0x00, 0x00, 0x80,
    0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x38, 0x04, 0x00, 0x43, 0x01, 0x41, 0x0C, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
    0x00, 0xFC, 0xA9, 0xF1, 0xD2, 0x4D, 0x62, 0x50, 0x3F, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x74, 0x3F,
    0x2D, 0x43, 0x1C, 0xEB, 0xE2, 0x36, 0x1A, 0x3F, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x84, 0x3F,
};

// Version word 0x0001: only the low byte counts.
const std::vector<std::uint8_t> kVersion1 = {
    0x01, 0x00, 0x04, 0x4B, 0x70, 0x68, 0x69, 0x03, 0x00, 0x00, 0x00, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A,
    0x74, 0x3F, 0xCD, 0xCC, 0x8C, 0x3F, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x74, 0x3F, 0x00, 0x00, 0x80,
    0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x38, 0x04, 0x00, 0x43, 0x01, 0x41, 0x0C, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
    0x00, 0xFC, 0xA9, 0xF1, 0xD2, 0x4D, 0x62, 0x50, 0x3F, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x74, 0x3F,
};

// kVersion1 loaded over limits -1 and 7, stored again: version 3 with the kept
// limits and an empty label.
const std::vector<std::uint8_t> kVersion1Stored = {
    0x03, 0x01, 0x04, 0x4B, 0x70, 0x68, 0x69, 0x03, 0x00, 0x00, 0x00, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A,
    0x74, 0x3F, 0xCD, 0xCC, 0x8C, 0x3F, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x74, 0x3F, 0x00, 0x00, 0x80,
    0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x38, 0x04, 0x00, 0x43, 0x01, 0x41, 0x0C, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
    0x00, 0xFC, 0xA9, 0xF1, 0xD2, 0x4D, 0x62, 0x50, 0x3F, 0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x74, 0x3F,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0xBF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1C, 0x40, 0x00,
};

// Loads a record into a parameter that already has limits. A version 1 record holds no limits, so
// the ones given here are what a test finds afterwards; later versions overwrite them.
std::unique_ptr<ELDouble> LoadedOverLimits(const std::vector<std::uint8_t>& bytes, double minimum,
                                           double maximum) {
  auto p = std::make_unique<ELDouble>();
  // Must come before Serialize, since set afterwards the limits would hide the ones read from the
  // record.
  p->SetMinLimit(minimum);
  p->SetMaxLimit(maximum);
  platform::Archive ar = platform::Archive::FromBytes(bytes, "design.pll");
  p->Serialize(ar);
  // A loader that stopped early would leave bytes behind and misplace whatever follows the record
  // in a larger file.
  EXPECT_TRUE(ar.AtEnd());
  return p;
}

// Serialize works in both directions and the archive decides which. With a storing archive it
// writes the newest version, whatever version the parameter was loaded from.
std::vector<std::uint8_t> Stored(ELDouble& p) {
  platform::Archive ar = platform::Archive::ForStoring();
  p.Serialize(ar);
  return ar.Bytes();
}

struct VersionCase {
  // Points at one of the records above, which are constants of this file and outlive the tests.
  const std::vector<std::uint8_t>* bytes;
  double minimum;
  double maximum;
  const char* label;
};

class ELDoubleArchiveVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ELDoubleArchiveVersions, LoadsEveryFieldTheVersionCarries) {
  const VersionCase& c = GetParam();
  // Neither -1 nor 7 occurs as a limit in the records, so a limit that was kept can be told from
  // one that was loaded.
  std::unique_ptr<ELDouble> loaded = LoadedOverLimits(*c.bytes, -1, 7);
  ELDouble& p = *loaded;
  EXPECT_EQ(p.GetName(), "Kphi");
  EXPECT_EQ(p.GetFormatWord(), 3u);
  EXPECT_EQ(p.Value(), 5e-3);
  // Exact comparison is right here: the ratio is stored as a 4-byte float, so 1.1f comes back bit
  // for bit, while a comparison with the double 1.1 would fail.
  EXPECT_EQ(p.GetRatio(), 1.1f);
  EXPECT_EQ(p.GetReferenceValue(), 5e-3);
  EXPECT_EQ(p.GetIncrement(), 1.0f);
  EXPECT_EQ(p.GetStepMode(), 2);
  // The whole word must return, including the bits for the limits and the choices, even when a
  // version 1 record brings no limits of its own.
  EXPECT_EQ(p.GetStateFlags(), 0x43000438u);
  EXPECT_EQ(p.GetUnits(), "A");
  EXPECT_EQ(p.GetHelpId(), 12);
  // Stops the test on a wrong count, so the two reads below cannot go past the end of the list.
  ASSERT_EQ(p.GetAllowedValueCount(), 2);
  EXPECT_EQ(p.GetAllowedValue(0), 1e-3);
  EXPECT_EQ(p.GetAllowedValue(1), 5e-3);
  EXPECT_EQ(p.GetMinimum(), c.minimum);
  EXPECT_EQ(p.GetMaximum(), c.maximum);
  EXPECT_EQ(p.GetLabel(), c.label);
  EXPECT_EQ(p.GetText(), "5.00mA");  // rebuilt after loading (FormatValue: 3 digits, m prefix)
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, ELDoubleArchiveVersions, ::testing::Values(
    VersionCase{&kVersion3, 1e-4, 1e-2, "Charge pump"},
    VersionCase{&kVersion2, 1e-4, 1e-2, ""},
    VersionCase{&kVersion1, -1, 7, ""}));    // no limits stored: the old ones stay
// clang-format on

TEST(ELDoubleArchive, RoundTripsGiveTheSameBytes) {
  // The limits of 0 are replaced by the stored 1e-4 and 1e-2; if they survived, the bytes would
  // differ.
  EXPECT_EQ(Stored(*LoadedOverLimits(kVersion3, 0, 0)), kVersion3);
  // Storing upgrades the record: the version word becomes 0x0103, and the kept limits and an empty
  // label are added at the end.
  EXPECT_EQ(Stored(*LoadedOverLimits(kVersion1, -1, 7)), kVersion1Stored);
  // The upgraded record is stable, so loading and storing it again changes no byte.
  EXPECT_EQ(Stored(*LoadedOverLimits(kVersion1Stored, 0, 0)), kVersion1Stored);
}

TEST(ELDoubleArchive, LoadingPushesTheTextToTheViews) {
  ELDouble p;
  RecordingView view;
  // The view is attached before the load, so the text it holds at the end was pushed by Serialize
  // and did not come from a later attach.
  p.AttachView(&view);
  platform::Archive ar = platform::Archive::FromBytes(kVersion3);
  p.Serialize(ar);
  EXPECT_EQ(view.LastText(), "5.00mA");
}

TEST(ELDoubleArchive, ADamagedRecordIsRefusedAndLeavesTheParameterAsItWas) {
  // Tries each possible cut, from no bytes at all up to one byte short. The record has 113 bytes,
  // so the last round, n = 112, lacks only the final letter of the label and must still be
  // refused.
  for (std::size_t n = 0; n < kVersion3.size(); ++n) {
    ELDouble p;
    // Name, value, flags and help id all differ from those in the record, so a single field taken
    // over from a broken record is noticed.
    p.Init("Before", nullptr, 1, "Hz", 42, Initial, 3);
    std::vector<std::uint8_t> cut(kVersion3.begin(), kVersion3.begin() + static_cast<std::ptrdiff_t>(n));
    platform::Archive ar = platform::Archive::FromBytes(cut, "design.pll");
    EXPECT_THROW(p.Serialize(ar), platform::ArchiveError) << n << " bytes";
    // These checks hold only if loading reads the record to its end before it changes the
    // parameter. Assigning field by field would leave the new name in place when a later field is
    // cut off.
    EXPECT_EQ(p.GetName(), "Before");
    EXPECT_EQ(p.Value(), 42);
    EXPECT_EQ(p.GetStateFlags(), Initial);
    EXPECT_EQ(p.GetHelpId(), 3);
  }
  // The values just below and just above the known versions 1 to 3, and the largest that a byte
  // can hold.
  for (std::uint8_t version : {0, 4, 0xFF}) {
    std::vector<std::uint8_t> bytes = kVersion3;
    // The first byte is the low byte of the version word, the part that selects the version.
    bytes[0] = version;
    ELDouble p;
    platform::Archive ar = platform::Archive::FromBytes(bytes, "design.pll");
    try {
      p.Serialize(ar);
      // Reached only when nothing was thrown. The try block replaces EXPECT_THROW because the text
      // and the file name of the exception are examined too.
      ADD_FAILURE() << "version " << int(version) << " accepted";
    } catch (const platform::ArchiveError& e) {
      EXPECT_NE(std::string(e.what()).find("unknown version"), std::string::npos) << e.what();
      EXPECT_EQ(e.File(), "design.pll");
    }
  }
}

// Where each stored number of kVersion3 sits, counted from the layout above.
struct NumberAt {
  const char* field;
  // Example: 2 bytes of version, 1 + 4 of name and 4 of format put the value at 11. It takes 8
  // bytes, so the ratio is at 19, and the ratio takes 4, so the reference is at 23. A change of
  // the record's layout moves these numbers.
  std::size_t offset;
  // Tells whether the number takes 4 bytes in the record or 8.
  bool isFloat;
};

// Lets GoogleTest print the field's name for a failed case instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const NumberAt& at) { return out << at.field; }

class ELDoubleArchiveNonFinite : public ::testing::TestWithParam<NumberAt> {};

TEST_P(ELDoubleArchiveNonFinite, IsRefusedNamingTheParameterAndChangesNothing) {
  const NumberAt& at = GetParam();
  const double doubles[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (double bad : doubles) {
    std::vector<std::uint8_t> bytes = kVersion3;
    // The width must match the field: 8 bytes written at the ratio, offset 19, would run into the
    // reference at 23 and damage two fields at once.
    if (at.isFloat) {
      // The conversion to float keeps NaN and both infinities, so the float fields get the same
      // three bad values.
      const float f = static_cast<float>(bad);
      std::memcpy(&bytes[at.offset], &f, sizeof f);
    } else {
      // Copied as bytes because the offsets are not aligned for a double. This writes the
      // machine's own byte order, which has to be little-endian like the record.
      std::memcpy(&bytes[at.offset], &bad, sizeof bad);
    }
    ELDouble p;
    p.Init("Before", nullptr, 1, "Hz", 42, Initial, 3);
    platform::Archive ar = platform::Archive::FromBytes(bytes, "design.pll");
    try {
      p.Serialize(ar);
      ADD_FAILURE() << at.field << " = " << bad << " loaded";
    } catch (const platform::ArchiveError& e) {
      // The message carries the name from the record and not "Before", so the user can find the
      // bad entry although the parameter itself was left alone.
      EXPECT_NE(e.Message().find("numeric parameter \"Kphi\": a stored number is not finite"),
                std::string::npos)
          << e.Message();
      EXPECT_EQ("design.pll", e.File());
    }
    EXPECT_EQ("Before", p.GetName());
    EXPECT_EQ(42, p.Value());
    EXPECT_EQ(Initial, p.GetStateFlags());
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, ELDoubleArchiveNonFinite, ::testing::Values(
    NumberAt{"value", 11, false},
    NumberAt{"ratio", 19, true},
    NumberAt{"reference", 23, false},
    NumberAt{"increment", 31, true},
    NumberAt{"saved on value", 35, false},
    NumberAt{"off value", 43, false},
    NumberAt{"first allowed value", 69, false},
    NumberAt{"second allowed value", 77, false},
    NumberAt{"minimum", 85, false},
    NumberAt{"maximum", 93, false}));
// clang-format on

TEST(ELDoubleArchive, ASwitchedOffRecordKeepsItsSavedOnValue) {
  ELDouble source;
  source.Init("Ibias", nullptr, 1, "A", 2e-3, Initial | OnOffSwitch, 0);
  source.SwitchOnOff(0, 0);  // off value 0 in force, 2e-3 saved
  const std::vector<std::uint8_t> bytes = Stored(source);

  // The limits of 0 are overwritten by the ones stored with the source.
  std::unique_ptr<ELDouble> loaded = LoadedOverLimits(bytes, 0, 0);
  EXPECT_EQ(loaded->Value(), 0);
  EXPECT_EQ(loaded->GetSavedOnValue(), 2e-3);
  // Switching on takes the saved value and not the 0 in force, which works after loading only
  // because the record holds both numbers.
  loaded->SwitchOnOff(1, 0);
  EXPECT_EQ(loaded->Value(), 2e-3);
}

TEST(ELDoubleArchive, ANotUsedRecordLoadsNotUsedWithItsNumber) {
  ELDouble source;
  source.Init("Rdc", nullptr, 1, "Ohm", 50, Initial | OmitAllowed, 0);
  // Marks the parameter as not used but keeps the 50 underneath.
  source.SetUnused(1, 0, 0);
  const std::vector<std::uint8_t> bytes = Stored(source);
  std::unique_ptr<ELDouble> loaded = LoadedOverLimits(bytes, 0, 0);
  EXPECT_TRUE(loaded->GetStateFlags() & NotUsed);
  EXPECT_EQ(loaded->GetText(), "Not Used");
  // Clearing the mark brings the number back without entering it again, so the record must hold
  // the 50 as well as the flag.
  loaded->SetUnused(0, 0, 0);
  EXPECT_EQ(loaded->Value(), 50);
}

}  // namespace
