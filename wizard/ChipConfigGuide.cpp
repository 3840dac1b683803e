// The configuration list's header, column tips and one row of figures per configuration of the chip.
#include "wizard/ChipConfigGuide.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "design/PLLContext.h"
#include "foundation/FormatValue.h"
#include "library/PLLChipShortform.h"
#include "wizard/ChipFigures.h"

namespace {

// Builds the rows of the configuration list as tab-separated text and hands them to the base class
// together with the row to select. The constructor sets the columns first, then takes the
// summary's entries in table order, gets the numbers for an entry from ChipFigures::Compute and
// joins them to a row. Because the order is kept, a row's index is also the entry's index in
// summary.configs. The helpers here only turn one value or one entry into text.
std::string Format(double value, int digitWord, const char* units, unsigned flags) {
  std::string text;
  FormatValue(text, value, digitWord, units, flags);
  return text;
}

std::string Hz3(double value) { return Format(value, 3, "Hz", FormatValueFlags::SIPrefix); }

// VCO frequencies carry as many digits as they need, 2 to 5.
std::string VCOHz(double value) {
  // The digit word packs two counts: the least in the low four bits and the most in the next four,
  // so 2 | (5 << 4) is 82.
  return Format(value, 2 | (5 << 4), "Hz", FormatValueFlags::SIPrefix | FormatValueFlags::AutoDigits);
}

std::string Divider(const ChipConfigEntry& entry) {
  char text[64];
  const char* placement = entry.IsOutside() ? "\t outside\t" : "\t inside\t";
  if (entry.IsMultiband()) {
    // Zero means that no band has been read yet; without that test the minimum would stay 0. Bands
    // with dividers 4, 2 and 8 give "2-8".
    int low = 0;
    int high = 0;
    for (const FreqBand* b = entry.bands.head; b; b = b->next) {
      low = low ? std::min(low, b->vcoDivider) : b->vcoDivider;
      high = std::max(high, b->vcoDivider);
    }
    std::snprintf(text, sizeof text, "%d-%d%s", low, high, placement);
  } else if (entry.IsDefault()) {
    std::snprintf(text, sizeof text, " - \t - \t");
  } else {
    std::snprintf(text, sizeof text, "%d%s", entry.vcoDivider, placement);
  }
  return text;
}

}  // namespace

ChipConfigGuide::ChipConfigGuide(const PLLContext& design, const PLLChipData& chip,
                                 const PLLChipShortform& summary, const ChipConfigGuideInput& input) {
  caption = "Select Configuration";
  helpContextId = kHelpContext;
  const bool single = design.IsFixedFrequency() != 0;
  SetColumnCount(kColumnCount);
  // The column count stays at eight whichever titles are used, so a row must supply its tabs even
  // where its text is empty.
  SetColumnTitles(std::string(input.showOutput ? "Output" : "~Output") + "\t$DivN\tConfig\tVCO Frequency\t" +
                  (input.hasLext ? "Lext" : "~Lext") + "\tPD Freq\t" + (single ? "~Ch Spc" : "Ch Spc") +
                  "\tPN Floor");
  SetColumnTooltips(
      "The Output teminal\tDivider ratio\tDivider Configuration - inside or outside loop\tFrequency at which "
      "VCO operates\tExternal Inductor Value\tPhase Detector Frequency\tChannel Spacing\tIn Band Phase Noise "
      "Floor");
  std::vector<std::string> texts;
  const int count = summary.defaultConfigOnly ? 1 : summary.configCount;
  for (int i = 0; i < count; ++i) {
    const ChipConfigEntry& entry = summary.configs[i];
    const ChipFigures f = ChipFigures::Compute(design, chip, &entry, input.modulus, input.mod1);
    std::string row;
    if (input.showOutput) row = entry.vcoDivider > 1 ? input.dividedOutput : input.undividedOutput;
    // Divider fills two columns and ends with a tab, so the VCO text follows directly with no tab
    // of its own.
    row += "\t" + Divider(entry);
    // Compute leaves vcoHigh at 0 for a fixed frequency, so only the low end can be shown.
    if (single)
      row += VCOHz(f.vcoLow);
    else if (entry.IsMultiband())
      row += VCOHz(entry.bands.vcoMin) + "-" + VCOHz(entry.bands.vcoMax);
    else
      row += VCOHz(f.vcoLow) + "-" + VCOHz(f.vcoHigh);
    row += "\t" + (entry.inductor > 0 ? Format(entry.inductor, 3, "H", FormatValueFlags::SIPrefix) : " - ");
    row += "\t" + Hz3(f.pdFrequency) + "\t" + Hz3(f.channelSpacing) + "\t";
    char floor[32];
    std::snprintf(floor, sizeof floor, "%6.1f dBc/Hz", f.noiseFloor);
    row += floor;
    texts.push_back(row);
  }
  // The inner max keeps the upper bound from falling to -1 for an empty table, which std::clamp
  // does not allow. With 3 rows, a current of 7 selects row 2.
  SetRows(&texts, std::clamp(input.current, 0, std::max(0, count - 1)));
}
