/*
 * Checks the description ChipConfigText writes for a chip configuration, comparing whole strings
 * including each CR LF. The first test varies divider, multiplier and flags with default options;
 * the second switches on the output, inductor and prescaler parts and then alters the entry to
 * drop some of them.
 */
#include <gtest/gtest.h>

#include "library/ChipConfigEntry.h"
#include "wizard/ChipConfigText.h"

namespace {

// Sets just the three fields that decide the first part of the text; the rest keep the entry's
// defaults.
ChipConfigEntry Entry(std::uint32_t flags, int divider, int multiplier) {
  ChipConfigEntry entry;
  entry.flags = flags;
  entry.vcoDivider = divider;
  entry.vcoMultiplier = multiplier;
  return entry;
}

TEST(ChipConfigText, PlacementAndMultiplier) {
  // Left at its defaults, so the expected texts carry no output or inductor line.
  const ChipConfigTextOptions none;
  const struct {
    ChipConfigEntry entry;
    const char* text;
  } cases[] = {
      {Entry(ChipConfigEntry::kMultiband, 2, 1),
       "Advanced Design - VCO Divider\r\nchanges value over range\r\nPress Help for more details"},
      {Entry(ChipConfigEntry::kDefault, 1, 1), "VCO Divider Bypassed\r\n"},
      {Entry(ChipConfigEntry::kDividerOutside, 4, 1), "VCO Div: 4 outside loop\r\n"},
      {Entry(ChipConfigEntry::kDividerOutside, 1, 2), "Use VCO Doubler\r\n"},
      {Entry(ChipConfigEntry::kDividerOutside, 8, 2), "VCO Doubler enabled, Div: 8 outside loop\r\n"},
      {Entry(ChipConfigEntry::kDividerOutside, 1, 4), "Use VCO Quadrupler\r\n"},
      {Entry(ChipConfigEntry::kDividerOutside, 2, 4), "VCO Quadrupler enabled, Div: 2 outside loop\r\n"},
      {Entry(0, 2, 1), "VCO Div: 2 inside loop\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChipConfigText(c.entry, none), c.text);
}

TEST(ChipConfigText, OutputInductorAndPrescaler) {
  ChipConfigTextOptions options;
  options.showOutput = true;
  options.dividedOutput = "RFOUT_DIV";
  options.undividedOutput = "RFOUT";
  options.hasLext = true;
  options.prescalerRatio = 4;
  options.prescalerMaxFrequency = 3e9;
  ChipConfigEntry entry =
      Entry(ChipConfigEntry::kDividerOutside | ChipConfigEntry::kFixedPrescalerNeeded, 2, 1);
  entry.inductor = 3.3e-9;
  EXPECT_EQ(ChipConfigText(entry, options),
            "VCO Div: 2 outside loop\r\nOutput: RFOUT_DIV\r\nLext: 3.30nHUse /4 prescaler, Fvco >  3GHz");
  // The inductor value is still 3.3 nH, so it is the flag that removes the Lext line. A divider of
  // 1 moves the output to the undivided name, yet the entry still reads as outside the loop
  // because that flag stays set.
  entry.flags |= ChipConfigEntry::kNoInductor;
  entry.vcoDivider = 1;
  entry.flags &= ~ChipConfigEntry::kFixedPrescalerNeeded;
  EXPECT_EQ(ChipConfigText(entry, options), "VCO Div: 1 outside loop\r\nOutput: RFOUT\r\n");
}

}  // namespace
