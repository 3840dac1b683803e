// The frequency-plan blocks of the design report.
#include "presentation/ReportFrequencyPlan.h"

#include <string>

#include "design/MultibandDesign.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "design/VCOplusDivider.h"
#include "foundation/ValueWithUnits.h"
#include "loopfilter/LoopFilter.h"
#include "models/VCO.h"
#include "platform/core/NumberText.h"
#include "presentation/RichTextEscape.h"
#include "presentation/RichTextReport.h"

namespace {

// Returns a std::string of its own, so the text outlives the local ValueWithUnits. Callers that
// pass c_str() on to FormatC rely on the temporary living until the end of that full expression.
std::string Value(double x, unsigned minDigits, int maxDigits, const char* units = "Hz") {
  ValueWithUnits v(x);
  v.units = units;
  v.SetAutoDigits(minDigits, maxDigits);
  return v.Text();
}

// Leaves units and digits at the defaults of ValueWithUnits. A call with one argument can only
// land here, since the overload above has no default for its digit limits.
std::string Value(double x) {
  ValueWithUnits v(x);
  return v.Text();
}

std::string KvText(double kv) { return Value(kv, 3, 4, "Hz/V"); }

// The register-coded divider's name when the VCO has one, else the plain title.
std::string DividerTitle(const VCO& vco, bool* registerCoded) {
  // The flag handed back tells the caller whether rows should show register bits or a plain
  // number, so that the column matches its title. The name is escaped here; callers must not
  // escape it again.
  std::string name;
  *registerCoded = vco.GetRFDividerName(name);
  return *registerCoded ? EscapeRichText(name) : std::string("VCO Divider");
}

}  // namespace

// The band is found by walking from the head and comparing pointers, so it must be the list's own
// node, not a copy. Each call starts again at the head, which makes a full backward walk quadratic
// in the number of bands.
FreqBand* FindPreviousBand(const MultibandDesign& design, const FreqBand* band) {
  if (!band || band == design.head) return nullptr;
  for (FreqBand* b = design.head; b; b = b->next)
    if (b->next == band) return b;
  return nullptr;
}

// Builds the whole text first and writes it once at the end. The steps share `ratio` and `text`:
// each loop position sets the ratio before describing it, and the doubler part then works from the
// last ratio set.
void WriteVCODividerText(RichTextReport& out, const PLLSpecifications& specs, const VCO& vco,
                         double analysisFrequency) {
  std::string name;
  const bool registerCoded = vco.GetRFDividerName(name);
  name = EscapeRichText(name);
  std::string text;
  // Stays 1 when no divider is in use, which keeps the doubler part from printing an effective
  // ratio.
  int ratio = 1;
  // Captures by reference, so `ratio` must be set before each call. A non-empty register code
  // takes precedence over the plain ratio; with no code and a ratio of 1, `text` is left as it
  // was.
  auto describe = [&](const char* where) {
    const std::string code = registerCoded ? vco.GetRFDividerBits(ratio) : std::string();
    if (!code.empty())
      text = platform::FormatC("VCO Divider %s Loop: %s = %s", where, name.c_str(), code.c_str());
    else if (ratio > 1)
      text = platform::FormatC("VCO Divider %s Loop: division ratio = %d", where, ratio);
  };
  if (specs.IsVCODividerInsideLoop()) {
    ratio = specs.GetInsideDividerAt(analysisFrequency);
    describe("Inside");
  }
  if (specs.IsVCODividerOutsideLoop()) {
    ratio = specs.GetVCODividerAt(analysisFrequency);
    describe("Outside");
  }
  if (specs.GetVCOMultiplierAt(0) == 2) {
    std::string effective;
    // The doubler cancels half of the division, so the effective ratio is ratio * 0.5: a divider
    // of 4 gives 2 and a divider of 3 gives 1.5. The line feed puts the doubler on its own line
    // below the divider.
    if (ratio > 1) {
      text += "\n";
      effective = ratio == 2 ? std::string("   Effective division ratio = 1")
                             : "   Effective division ratio = " + Value(ratio * 0.5, 1, 4, "");
    }
    text += "VCO Frequency Doubler used" + effective;
  }
  out.WriteLines(text.c_str());
}

// Writes heading, column titles and rows, then the prescaler note. The two flags registerCoded and
// multiplierColumn shape both titles and rows, so a new column has to be added to the title line
// and to each row format it applies to.
void WriteVCODividerTable(RichTextReport& out, const PLLSpecifications& specs, const VCO& vco) {
  const bool outside = !specs.IsVCODividerInsideLoop();
  out.WriteLine(outside ? "Advanced Design - VCO Divider is Outside loop and set as follows:"
                        : "Advanced Design - VCO Divider is Inside loop and set as follows:");
  const MultibandDesign* design = specs.multibandDesign.get();
  bool registerCoded = false;
  const std::string title = DividerTitle(vco, &registerCoded);
  // The design may be null here; the column titles are still written and the function leaves
  // before the rows.
  const bool multiplierColumn = design && design->HasMultiplier();
  out.SetTabStops(4, 1300);
  out.SetBold(1);
  out.WriteLine(
      ("Start Freq\tStop Freq\t" + title + (multiplierColumn ? "\tMultiplier" : "") + "\tChannel Spacing\n")
          .c_str());
  out.SetBold(0);

  // Channel step before any band's prescaler, divider or multiplier. For a fractional design the
  // moduli divide it: 10 MHz with a modulus of 100 gives 100 kHz, and a second modulus of 4 brings
  // that to 25 kHz.
  double channelBase = specs.GetPDFrequency();
  if (specs.IsFractionalN()) {
    // A modulus of zero would make every spacing infinite; such a design has no channel grid to show.
    if (specs.modulus.Value() > 0) channelBase /= specs.modulus.Value();
    if ((specs.frequencyOptions & PLLSpecifications::kSecondModulus) && specs.modulus2.Value() > 0)
      channelBase /= specs.modulus2.Value();
  }
  // Also skips the prescaler note and the closing empty line.
  if (!design || !design->head) return;

  // Runs from tail to head; FindPreviousBand returns null for the head, which ends the loop.
  for (const FreqBand* band = design->tail; band; band = FindPreviousBand(*design, band)) {
    // With a step of 100 kHz, a band prescaler of 2, an outside divider of 4 and a multiplier of
    // 1, the row shows 200 kHz / 4 = 50 kHz. The exact frequency replaces the first product, so
    // the divider and multiplier still apply to it.
    double spacing = band->GetPrescaler() * channelBase;
    if (specs.exactFrequencyMode != 0) spacing = specs.exactFrequency;
    // A divider outside the loop scales the output step, one inside does not. The test for a
    // positive divider prevents a division by zero.
    if (specs.IsVCODividerOutsideLoop() && band->vcoDivider > 0) spacing /= band->vcoDivider;
    spacing *= band->vcoMultiplier;
    const std::string start = Value(band->fmin, 3, 5), stop = Value(band->fmax, 3, 5),
                      step = Value(spacing, 3, 5);
    std::string row;
    // The divider is a string in these two formats and an int in the two below; format and
    // argument types must change together, because FormatC cannot convert between them.
    if (registerCoded) {
      const std::string code = vco.GetRFDividerBits(band->vcoDivider);
      row = multiplierColumn ? platform::FormatC("%s\t%s\t%s\t%d\t%s", start.c_str(), stop.c_str(),
                                                 code.c_str(), band->vcoMultiplier, step.c_str())
                             : platform::FormatC("%s\t%s\t%s\t%s", start.c_str(), stop.c_str(), code.c_str(),
                                                 step.c_str());
    } else {
      row = multiplierColumn ? platform::FormatC("%s\t%s\t%d\t%d\t%s", start.c_str(), stop.c_str(),
                                                 band->vcoDivider, band->vcoMultiplier, step.c_str())
                             : platform::FormatC("%s\t%s\t%d\t%s", start.c_str(), stop.c_str(),
                                                 band->vcoDivider, step.c_str());
    }
    out.WriteLine(row.c_str());
  }
  int ratio = 0;
  double limit = 0;
  // Ratio and limit are filled through the pointers and used only when the call reports a
  // prescaler.
  if (specs.GetVCOPrescaler(&ratio, &limit))
    out.WriteLine(platform::FormatC("Fixed prescaler of /%d must be used when VCO Frequency > %s", ratio,
                                    Value(limit).c_str())
                      .c_str());
  out.WriteLine(nullptr);
}

// Writes nothing unless the loop's mode is 2, 3 or 4 and more than one band is used, since a
// single divider needs no table. Rows show the plain divider number even when the title is a
// register's name, so the flag from DividerTitle goes unused.
void WriteTranslationLoopDividerTable(RichTextReport& out, const PLLSpecifications& specs, const VCO& vco) {
  const TranslationLoopConfig* loop = specs.translationLoop.get();
  if (!loop || loop->mode < 2 || loop->mode > 4) return;
  const VCOplusDivider plan = loop->dividerPlan;
  if (plan.CountUsedBands() <= 1) return;
  out.WriteLine("Translation Loop - VCO Divider is outside loop and set as follows:");
  bool registerCoded = false;
  const std::string title = DividerTitle(vco, &registerCoded);
  out.SetTabStops(3, 1300);
  out.SetBold(1);
  out.WriteLine(("Start Freq\tStop Freq\t" + title).c_str());
  out.SetBold(0);
  for (int i = 0; i < plan.bands.n; ++i) {
    Interval part;
    int divider = 0;
    // An entry that GetBand turns down is skipped without ending the table.
    if (!plan.GetBand(i, &part, &divider)) continue;
    out.WriteLine(platform::FormatC("%s\t%s\t%d", Value(part.low, 3, 5).c_str(),
                                    Value(part.high, 3, 5).c_str(), divider)
                      .c_str());
  }
  out.WriteLine(nullptr);
}

void WriteFixedPrescalerNote(RichTextReport& out, const PLLSpecifications& specs) {
  int ratio = 0;
  double limit = 0;
  // The order matters: GetVCOPrescaler must fill `limit` before it is compared. With a limit of 3
  // GHz, a range of 2 to 4 GHz reads "when", a range of 3.5 to 4 GHz reads "as", and a range
  // ending at 3 GHz gets no note.
  if (!specs.GetVCOPrescaler(&ratio, &limit) || !(specs.GetMaxVCOFrequency() > limit)) return;
  const char* format = specs.GetMinVCOFrequency() > limit
                           ? "Fixed prescaler of /%d must be used as VCO Frequency > %s"
                           : "Fixed prescaler of /%d must be used when VCO Frequency > %s";
  out.WriteLine(platform::FormatC(format, ratio, Value(limit).c_str()).c_str());
}

// The two flags are tested independently, so a note carrying both gets both sentences, each after
// an empty line.
void WriteLoopFilterNote(RichTextReport& out, int noteFlag, LoopFilter* filter) {
  if (!noteFlag || !filter) return;
  const DesignKvNote& note = filter->GetDesignKvNote();
  if (note.flags & DesignKvNote::kOneFrequency) {
    out.WriteLine(nullptr);
    out.WriteLine(("Loop Filter designed at a VCO frequency of " + Value(note.vcoFrequency, 3, 5) +
                   " with a Kv of " + KvText(note.kv))
                      .c_str());
  }
  if (note.flags & DesignKvNote::kAverageKv) {
    out.WriteLine(nullptr);
    out.WriteLine(("Loop Filter designed using an average Kv of " + KvText(note.kv)).c_str());
  }
}
