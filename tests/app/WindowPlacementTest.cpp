// The main window's placement: the default rectangle, the stored record and when it is taken.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/WindowPlacement.h"

namespace {

const PlacementRect kScreen{0, 0, 1920, 1080};
const PlacementRect kWorkArea{0, 0, 1920, 1040};
const PlacementRect kDefault{293, 30, 1627, 1010};

// Bytes written out by hand: left, top, right, bottom, show state, each little-endian.
std::vector<std::uint8_t> Record(int left, int top, int right, int bottom, int state) {
  std::vector<std::uint8_t> bytes;
  for (int v : {left, top, right, bottom, state})
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
  return bytes;
}

TEST(WindowPlacement, TheDefaultRectangleFollowsThePrimaryWorkArea) {
  EXPECT_EQ(DefaultPlacement(kWorkArea), kDefault);
  // Portrait: the width leaves no margin at the sides.
  EXPECT_EQ(DefaultPlacement({0, 0, 1040, 1880}), (PlacementRect{0, 30, 1040, 1850}));
  // A work area below 200 pixels has no margin at the top.
  EXPECT_EQ(DefaultPlacement({0, 0, 400, 190}), (PlacementRect{70, 0, 330, 190}));
  // A work area under a top panel starts below it.
  EXPECT_EQ(DefaultPlacement({0, 40, 1920, 1080}), (PlacementRect{293, 70, 1627, 1050}));
}

TEST(WindowPlacement, TheRecordIsFiveLittleEndianIntegers) {
  const WindowPlacementRecord record{{-5, 20, 800, 600}, ShowState::Normal};
  EXPECT_EQ(EncodePlacement(record), Record(-5, 20, 800, 600, 1));
  EXPECT_EQ(DecodePlacement(Record(-5, 20, 800, 600, 1)), record);
}

struct Case {
  const char* name;
  int wpm;
  std::optional<std::vector<std::uint8_t>> wp;
  std::vector<PlacementRect> screens;
  PlacementRect expected;
  bool stored;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Choice : public ::testing::TestWithParam<Case> {};

TEST_P(Choice, TakesTheStoredPlacementOnlyWhenItIsWhole) {
  const Case& c = GetParam();
  const PlacementChoice choice = ChoosePlacement(c.wpm, c.wp, c.screens, kWorkArea);
  EXPECT_EQ(choice.normal, c.expected);
  EXPECT_EQ(choice.stored, c.stored);
}

const std::vector<PlacementRect> kOne{kScreen};
const std::vector<PlacementRect> kTwo{kScreen, {1920, 0, 3840, 1080}};

INSTANTIATE_TEST_SUITE_P(
    Cases, Choice,
    ::testing::Values(
        Case{"FirstStart", 1, std::nullopt, kOne, kDefault, false},
        Case{"NoRecord", 0, std::nullopt, kOne, kDefault, false},
        Case{"Stored", 0, Record(100, 50, 900, 700, 1), kOne, {100, 50, 900, 700}, true},
        Case{"StoredShown", 0, Record(100, 50, 900, 700, 5), kOne, {100, 50, 900, 700}, true},
        Case{"StoredRestored", 0, Record(100, 50, 900, 700, 9), kOne, {100, 50, 900, 700}, true},
        // Closed maximized: the record is not even read.
        Case{"Maximized", 1, Record(100, 50, 900, 700, 1), kOne, kDefault, false},
        Case{"Minimized", 0, Record(100, 50, 900, 700, 2), kOne, kDefault, false},
        Case{"MaximizedState", 0, Record(100, 50, 900, 700, 3), kOne, kDefault, false},
        // On the second screen, which is still there.
        Case{"SecondScreen", 0, Record(2000, 100, 3000, 900, 1), kTwo, {2000, 100, 3000, 900}, true},
        // ... and which was disconnected: no point left on a screen.
        Case{"Disconnected", 0, Record(2000, 100, 3000, 900, 1), kOne, kDefault, false},
        // Half across the edge: the top-left corner and the centre are on the screen.
        Case{"HalfOff", 0, Record(1000, 100, 2400, 900, 1), kOne, {1000, 100, 2400, 900}, true},
        // Only the top-left corner: one point of three.
        Case{"MostlyOff", 0, Record(1800, 100, 3000, 900, 1), kOne, kDefault, false},
        // A bottom-right corner on the screen's right edge lies outside it.
        Case{"EdgeCorner", 0, Record(1800, 900, 1920, 1080, 1), kOne, {1800, 900, 1920, 1080}, true},
        Case{"Short", 0, std::vector<std::uint8_t>(19, 0), kOne, kDefault, false},
        Case{"PlatformSized", 0, std::vector<std::uint8_t>(44, 0), kOne, kDefault, false},
        Case{"Empty", 0, std::vector<std::uint8_t>{}, kOne, kDefault, false},
        Case{"Inverted", 0, Record(900, 50, 100, 700, 1), kOne, kDefault, false},
        Case{"Flat", 0, Record(100, 50, 900, 50, 1), kOne, kDefault, false},
        Case{"BadState", 0, Record(100, 50, 900, 700, 12), kOne, kDefault, false},
        Case{"NegativeState", 0, Record(100, 50, 900, 700, -1), kOne, kDefault, false},
        Case{"FarAway", 0, Record(100, 50, 2000000000, 700, 1), kOne, kDefault, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
