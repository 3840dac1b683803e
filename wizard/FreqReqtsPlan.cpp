// The frequency plan's checks: number limits, divider size, integer-N arithmetic, the chosen chip's dividers.
#include "wizard/FreqReqtsPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "foundation/FormatValue.h"
#include "foundation/ValueWithUnits.h"
#include "library/LibraryObject.h"
#include "library/PLLChipShortform.h"
#include "platform/core/MessageSink.h"

namespace {

// Turns four typed values into the frequency plan of the design record and refuses plans that
// cannot work. Load fills the values from the stored defaults or from the record. Validate tests
// plain number limits before it writes anything, then stores the plan and runs the checks that
// suit the design type, followed by those of a preselected chip and of the tutorial. Several
// checks offer a corrected frequency and write it back once the user agrees. The low three bits of
// the design type steer all this: single output, fractional, and phase-detector frequency entered
// directly.
constexpr int kSingle = 1;
constexpr int kFractional = 2;
constexpr int kPDEntry = 4;

// Returns 0, the failure value of the checks, so that a check can report and fail in one
// statement.
int Refuse(const char* text) {
  platform::ShowMessageBox(text, platform::MessageButtons::Ok);
  return 0;
}

bool Confirmed(const std::string& text, const char* caption, platform::MessageIcon icon) {
  platform::MessageBox box;
  box.text = text;
  box.caption = caption;
  box.buttons = platform::MessageButtons::OkCancel;
  box.icon = icon;
  // Anything but OK counts as a refusal.
  return platform::ShowMessageBox(box) == platform::MessageAnswer::Ok;
}

std::string Frequency(double value, int digitWord, unsigned flags) {
  std::string text;
  FormatValue(text, value, digitWord, "Hz", flags);
  return text;
}

const char* const kExplanations[] = {
    "Channel Spacing equals the Phase Detector Frequency for Integer-N PLL's unless an external prescaler "
    "is used.",
    "Output Frequency must be a multiple of the Phase Detector Frequency for Integer-N PLL's",
    "Enter the channel spacing required for the PLL output frequency.   The modulus will be chosen on the "
    "next page,  determining the Phase Detector Frequency.  ",
    "Enter the Phase Detector Frequency.   The output frequency is a multiple of the Phase Detector "
    "frequency divided by the modulus.  The modulus is chosen on the next page. ",
    "Enter the Phase Detector Frequency.  The channel spacing acheived is determined by the Modulus "
    "selected later.",
};

}  // namespace

FreqReqtsPlan::Labels FreqReqtsPlan::LabelsFor(int designType) {
  // Masked so that it can index the eight entries of kText. Type 6, for example, has a frequency
  // range, the third label "Phase Detector Freq" and explanation 4.
  const int type = designType & 7;
  const bool single = (type & kSingle) != 0;
  const char* minimum = single ? "Output Frequency" : "Minimum Frequency";
  const char* third = (type == 0 || type == 2 || type == 3) ? "Channel Spacing" : "Phase Detector Freq";
  // Explanations by type: 5000, 5001, 5002, 5003, 5000, 5001, 5004, 5003.
  static const int kText[8] = {0, 1, 2, 3, 0, 1, 4, 3};
  return {minimum, third, kExplanations[kText[type]], !single};
}

FreqReqtsPlan::FreqReqtsPlan() {
  static const char* const kNames[] = {"Maximum Frequency", "Minimum Frequency", "Channel Spacing",
                                       "Reference Frequency"};
  static const double kDefaults[] = {130e6, 100e6, 25000, 10e6};
  // The name and default tables are read at the identifier minus one, so the identifiers must stay
  // consecutive from 1 and in this order.
  for (int id = kMaximum; id <= kReference; ++id) {
    ELDouble& v = Value(id);
    v.Init(kNames[id - 1], this, id, "Hz", kDefaults[id - 1], ELDoubleFlags::EngMultipliers, 0);
    v.SetDisplayFormat(1, 3, 10);
    v.SetValue(kDefaults[id - 1], 1);
  }
}

int FreqReqtsPlan::CheckUpdate(int id) {
  static const char* const kMessages[] = {"Max Freq must be > 0", "Min Freq must be > 0",
                                          "Channel Spacing must be > 0", "Reference Frequency must be > 0"};
  if (id < kMaximum || id > kReference) return 1;
  // Written so that a value that is not a number is refused too.
  if (!(Get(id) > 0)) return Refuse(kMessages[id - 1]);
  return 1;
}

void FreqReqtsPlan::Load(PLLContext& design, bool forward) {
  // The third field serves two quantities, and this bit decides which one is loaded into it.
  const bool pdEntry = (design.GetDesignType() & kPDEntry) != 0;
  // A new design entered going forward starts from the stored defaults; going back or
  // reconfiguring shows what the record holds. Without defaults, or where a key is missing, the
  // present values stay.
  if (forward && !design.IsReconfiguring()) {
    const LibraryObject* defaults = design.wizardDefaults.get();
    if (!defaults) return;
    double x = 0;
    if (defaults->GetDouble("Fmin", x)) Set(kMinimum, x);
    if (defaults->GetDouble("Fmax", x)) Set(kMaximum, x);
    if (defaults->GetDouble(pdEntry ? "Fpdf" : "Fchspc", x)) Set(kSpacing, x);
    if (defaults->GetDouble("Fref", x)) Set(kReference, x);
    // The switches are stored as numbers, and any positive one means set.
    if (defaults->GetDouble("bFixedRef", x)) referenceGiven = x > 0 ? 1 : 0;
    if (defaults->GetDouble("bExtPrescaler", x)) externalPrescaler = x > 0 ? 1 : 0;
    return;
  }
  Set(kMaximum, design.maxOutputFrequency);
  Set(kMinimum, design.minOutputFrequency);
  Set(kSpacing, pdEntry ? design.pdFrequency : design.enteredSpacing);
  Set(kReference, design.referenceFrequency);
  referenceGiven = (design.flags & PLLContext::kReferenceFixed) ? 1 : 0;
  externalPrescaler = design.HasExternalPrescaler() ? 1 : 0;
}

// Gathers all failures into one text so the user sees them together; an empty text means the
// numbers pass. The type is tested bit by bit, so it may carry higher bits.
std::string FreqReqtsPlan::LimitMessages(double minimum, double maximum, double third, int designType) {
  std::string text;
  // Negated comparisons so that a value that is not a number fails them.
  if (!(minimum >= 1)) text += "Minimum Frequency must be >= 1Hz\n";
  if (minimum > 1e12) text += "Minimum Frequency must be < 1000GHz\n";
  if (!(maximum >= 1)) text += "Maximum Frequency must be >= 1Hz\n";
  if (maximum > 1e12) text += "Maximum Frequency must be < 1000GHz\n";
  if (!(third >= 0.1))
    text += std::string("Channel Spacing must be >= 0.1Hz\n") +
            "For designing Fractional-N PLL's with smaller spacing,  please return to the previous " +
            "page and choose 'specify phase detector frequency'";
  const bool single = (designType & kSingle) != 0;
  if (!single) {
    if (!(minimum < maximum)) text += "Maximum Frequency <= Minimum Frequency\n";
    // An entered phase-detector frequency is not a channel spacing, so it may be wider than the
    // output range.
    if (!(designType & kPDEntry) && third > maximum - minimum)
      text += "ChannelSpacing is greater than frequency range\n";
  }
  // A single-frequency design keeps its output in the minimum field.
  const double highest = single ? minimum : maximum;
  if (third >= 1 && highest <= 1e12) {
    const bool fractional = (designType & kFractional) != 0;
    // 10 GHz over 1 Hz gives about 33.2, rounded up to 34 bits: too many for integer-N, but within
    // the fractional limit.
    const double bits = std::ceil(std::log2(highest / third));
    if (bits > (fractional ? 50 : 31))
      text += std::string("Divider needed is > ") + (fractional ? "2^50" : "2^31") +
              ",  increase Channel Spacing or reduce Max Freq\n";
  }
  return text;
}

int FreqReqtsPlan::RangeCheck(const PLLContext& design) {
  // Reads the record rather than the edits, so the caller must store both ends and the spacing
  // first. A range exactly one spacing wide passes.
  if (design.maxOutputFrequency - design.minOutputFrequency >= design.channelSpacing) return 1;
  platform::MessageBox box;
  box.text = "Fmax - Fmin must be >= channel spacing";
  box.caption = "Invalid Frequency Range";
  platform::ShowMessageBox(box);
  return 0;
}

double FreqReqtsPlan::NearestNonZeroMultiple(double value, double step) {
  // Rounds to the nearest multiple but not below one step: 3 MHz on a 10 MHz step rounds to 0 and
  // is raised to 10 MHz.
  return std::max(1.0, std::floor(value / step + 0.5)) * step;
}

int FreqReqtsPlan::ReferenceCheck(double& reference, double pdFrequency, const std::string& problem) {
  // Half the phase-detector frequency, because the reference may be doubled.
  const double nearest = NearestNonZeroMultiple(reference, pdFrequency / 2);
  // Within one part in a million the reference is snapped silently, which removes rounding errors.
  // With a 4 MHz phase-detector frequency the step is 2 MHz: 10 MHz passes, while 9.5 MHz brings
  // the offer of 10 MHz. On Cancel the reference stays as it was.
  if (std::fabs(2 * nearest - 2 * reference) / (2 * reference) < 1e-6) {
    reference = nearest;
    return 1;
  }
  const std::string text = problem + " Press OK to adjust reference frequency to nearest valid value of" +
                           Frequency(nearest, 8, FormatValueFlags::SIPrefix);
  if (!Confirmed(text, "Invalid Reference Frequency", platform::MessageIcon::Warning)) return 0;
  reference = nearest;
  return 1;
}

int FreqReqtsPlan::IntegerNOutputCheck(double& output, double pdFrequency) {
  const double n = std::floor(output / pdFrequency + 0.5);
  // Measured against the multiple, so that 100.0001 MHz on 1 MHz (exactly 1e-6 away) is not snapped.
  if (n > 0 && std::fabs(n * pdFrequency - output) / (n * pdFrequency) < 1e-6) {
    output = n * pdFrequency;
    return 1;
  }
  // Seeks the smallest output divider that makes the VCO frequency a whole multiple. 100.5 MHz on
  // 1 MHz fails at 1 but fits at 2, with the VCO at 201 MHz. The output itself is not altered
  // here; if no divider up to 99 fits, the plan is refused.
  for (int i = 1; i <= 99; ++i) {
    const double ratio = i * output / pdFrequency;
    if (std::fabs(ratio - std::floor(ratio + 0.5)) >= 1e-6) continue;
    char tail[160];
    std::snprintf(tail, sizeof tail,
                  "VCO freq. must be a multiple of %s and divided by a multiple of %d.\r\nPress OK to "
                  "proceed of CANCEL to review",
                  ValueWithUnits(i * output).Text(), i);
    const std::string text = std::string(
                                 "Output frequency is not a multiple of PD frequency.  Chip must "
                                 "have VCO divider outside loop.\r\n") +
                             tail;
    return Confirmed(text, "Warning", platform::MessageIcon::Warning) ? 1 : 0;
  }
  return Refuse("Cannot achieve output frequency with integer-N design");
}

// Returns 1 when the table holds the rounded ratio, 0 when it does not but the nearest entry was
// put in candidate, and -1 when there is nothing to compare. The candidate is meaningful only for
// 0.
int FreqReqtsPlan::NearestTableRatio(const std::vector<int>& table, bool fractional, int maxFractionality,
                                     double r, double* candidate) {
  double best = -1;
  bool found = false;
  if (!fractional) {
    const double n = std::floor(r + 0.5);
    for (int entry : table)
      if (entry == n) return 1;
    for (int entry : table) {
      const double distance = std::fabs(entry - r);
      // A negative best means no entry has been taken yet. The strict comparison keeps the first
      // of two equally near entries.
      if (best < 0 || distance < best) {
        best = distance;
        *candidate = entry;
        found = true;
      }
    }
    return found ? 0 : -1;
  }
  const double m = maxFractionality;
  if (!(m > 0)) return -1;
  // The ratio is rounded to whole m-ths and split: 20.3 with m = 16 gives 325, that is 20 and
  // 5/16.
  const double x = std::floor(m * r + 0.5);
  const double whole = std::trunc(x / m);
  const double frac = std::trunc(x - whole * m);
  // The table is a flat list of pairs, a whole part followed by a numerator over m. Testing i + 1
  // ignores a lone last entry and copes with an empty table.
  for (std::size_t i = 0; i + 1 < table.size(); i += 2)
    if (table[i] == whole && table[i + 1] == frac) return 1;
  for (std::size_t i = 0; i + 1 < table.size(); i += 2) {
    const double ratio = table[i] + static_cast<float>(table[i + 1]) / m;
    const double distance = std::fabs(ratio - r);
    if (best < 0 || distance < best) {
      best = distance;
      *candidate = ratio;
      found = true;
    }
  }
  return found ? 0 : -1;
}

int FreqReqtsPlan::ChipChecks(PLLContext& design) {
  PLLChipData* chip = design.libraryChipData.get();
  if (!chip) return 1;
  const int type = design.GetDesignType() & 7;
  // Both types have a single output and a directly entered phase-detector frequency, so one ratio
  // can be looked up in the chip's table.
  if (chip->NValues.HasTable() && (type == 5 || type == 7)) {
    Vector<int> ints;
    chip->NValues.GetTableAsInts(ints);
    std::vector<int> table(ints.data, ints.data + ints.n);
    const double pd = design.pdFrequency;
    const double r = design.minOutputFrequency / pd;
    double candidate = 0;
    const int found =
        NearestTableRatio(table, type == 7, static_cast<int>(chip->MaxFractionality.value), r, &candidate);
    // A table value is offered when it lies within 20% of the wanted ratio: for 100, an entry of
    // 110 is proposed and 130 is not. Otherwise the compatibility check alone decides.
    if (found == 0 && std::fabs(r - candidate) / r < 0.2) {
      // For these types the spacing field holds the phase-detector frequency, so its text can be
      // quoted as such.
      Value(kSpacing).FormatText();
      char head[400];
      std::snprintf(
          head, sizeof head, "Nearest frequency achievable by %s with PD frequency of %s is %s.\n",
          design.chipName.c_str(), Value(kSpacing).GetText().c_str(),
          Frequency(candidate * pd, 3, FormatValueFlags::SIPrefix | FormatValueFlags::AutoDigits).c_str());
      if (!Confirmed(std::string(head) + "Press OK to change to this frequency or CANCEL", "Error",
                     platform::MessageIcon::None))
        return 0;
      // The phase-detector frequency stays the same, so the reference check made before this still
      // applies. The edit is updated next to match the record.
      design.maxOutputFrequency = design.minOutputFrequency = candidate * pd;
      Value(kMinimum).SetValue(candidate * pd, 1);
    }
  }
  return CompatibilityCheck(design);
}

int FreqReqtsPlan::CompatibilityCheck(PLLContext& design) {
  const PLLChipData* chip = design.libraryChipData.get();
  if (!chip) return 1;
  PLLChipShortform summary;
  summary.FillFrom(*chip);
  std::vector<std::string> reasons;
  // The reasons are collected so that one message can list them all.
  if (summary.CheckCompatibility(&design, &reasons)) return 1;
  std::string text = design.chipName + " is incompatible with these requirements:\r\n";
  for (const std::string& reason : reasons) text += "   " + reason + "\r\n";
  platform::ShowMessageBox(text, platform::MessageButtons::Ok);
  return 0;
}

int FreqReqtsPlan::Validate(PLLContext& design, bool tutorial) {
  const int type = design.GetDesignType() & 7;
  const double third = Get(kSpacing);
  // Comes before any write, so refused numbers leave the record untouched.
  const std::string limits = LimitMessages(Get(kMinimum), Get(kMaximum), third, type);
  if (!limits.empty()) {
    platform::ShowMessageBox(limits, platform::MessageButtons::Ok);
    return 0;
  }
  const bool single = (type & kSingle) != 0;
  // With a single output both ends of the range take the same value, whatever the maximum field
  // holds.
  design.maxOutputFrequency = single ? Get(kMinimum) : Get(kMaximum);
  design.minOutputFrequency = Get(kMinimum);
  design.SetReferenceFixed(referenceGiven);
  design.SetExternalPrescaler(externalPrescaler);
  if (referenceGiven) design.referenceFrequency = Get(kReference);

  int ok = 1;
  // Compares against the record's phase-detector frequency, so a case must store that before
  // calling this. The edit is rewritten afterwards because the check may have adjusted the
  // reference.
  const auto reference = [&] {
    if (!referenceGiven) return 1;
    const int passed = ReferenceCheck(design.referenceFrequency, design.pdFrequency);
    Value(kReference).SetValue(design.referenceFrequency, 1);
    return passed;
  };
  switch (type) {
    case 0:
      design.channelSpacing = design.enteredSpacing = design.pdFrequency = third;
      ok = RangeCheck(design);
      // With an external prescaler the channel spacing need not equal the phase-detector
      // frequency, so the reference is not held to it here.
      if (ok && !externalPrescaler) ok = reference();
      break;
    case 2:
      // The phase-detector frequency follows from the modulus chosen on the next page, so there is
      // nothing yet to test the reference against.
      design.channelSpacing = design.enteredSpacing = third;
      ok = RangeCheck(design);
      break;
    case 1:  // labelled as the phase-detector frequency: kept as for type 5, without the output check
    case 4:
      design.pdFrequency = design.channelSpacing = design.enteredSpacing = third;
      ok = reference();
      break;
    case 5: {
      design.pdFrequency = design.channelSpacing = design.enteredSpacing = third;
      double output = design.minOutputFrequency;
      ok = IntegerNOutputCheck(output, third);
      // The check may have snapped the output to an exact multiple; both ends take it so that they
      // stay equal.
      design.maxOutputFrequency = design.minOutputFrequency = output;
      if (ok) ok = reference();
      break;
    }
    case 3:  // labelled as the channel spacing: kept so that the typed value is not lost
      design.channelSpacing = design.enteredSpacing = third;
      break;
    default:  // 6, 7
      // The channel spacing is left alone, since the modulus selected later determines it.
      design.pdFrequency = third;
      ok = reference();
      break;
  }
  // Can lower the result but not raise it: a chip that passes does not lift an earlier refusal.
  if (design.IsChipPreselected() && !externalPrescaler && !ChipChecks(design)) ok = 0;
  if (tutorial && !design.CheckTutorialFrequencies()) {
    platform::ShowMessageBox("Modified data invalid.  Tutorial data reposted.", platform::MessageButtons::Ok);
    // Passing false makes Load read the record instead of the wizard defaults.
    Load(design, false);
    return 0;
  }
  return ok;
}

int FreqReqtsPlan::NextPageId(PLLContext& design) {
  // Reset ahead of every return, so that a setting from an earlier pass does not survive a change
  // of plan.
  design.SetVantoVCO(0);
  // Takes precedence over the chip tests below, so an external prescaler leads to its own page
  // even with an integrated VCO.
  if (externalPrescaler) return kPrescalerPageId;
  if ((design.IsChipPreselected() && design.HasChipIntegratedVCO()) ||
      (design.IsReconfiguring() && design.UsesIntegratedVCO()))
    return kChipPageId;
  const int type = design.GetDesignType();
  // The check that follows refuses numbers out of limits; until then the record keeps its plan.
  if (!LimitMessages(Get(kMinimum), Get(kMaximum), Get(kSpacing), type).empty()) return kChipPageId;
  const bool single = (type & kSingle) != 0;
  // Stored here as well as in Validate, because the list is built from the record and this runs
  // before that check.
  design.maxOutputFrequency = single ? Get(kMinimum) : Get(kMaximum);
  design.minOutputFrequency = Get(kMinimum);
  return design.BuildVantoVCOList() ? 0 : kChipPageId;
}
