// ChipConfigGuide: the "Select Configuration" list of the chip page: one row per divider configuration with
// its figures.
#pragma once

#include <string>

#include "platform/core/SelectorGuide.h"

class PLLChipData;
class PLLChipShortform;
class PLLContext;

struct ChipConfigGuideInput {
  // Shows the "Output" column with these names of the divided and undivided output.
  bool showOutput = false;
  std::string dividedOutput;
  std::string undividedOutput;
  // Shows the "Lext" column.
  bool hasLext = false;
  // The modulus shown on the page and the chip's fixed MOD1 (0: none), for the figures.
  double modulus = 1;
  int mod1 = 0;
  // The row selected when the list opens.
  int current = 0;
};

class ChipConfigGuide : public platform::SelectorGuide {
 public:
  static constexpr int kHelpContext = 20070;
  static constexpr int kColumnCount = 8;

  // Fills the columns and rows for the summary's table; OK leaves the chosen row in GetSelection.
  ChipConfigGuide(const PLLContext& design, const PLLChipData& chip, const PLLChipShortform& summary,
                  const ChipConfigGuideInput& input);
};
