// The local oscillator page's texts: the translation loop's LO requirement and the library model's range.
#include "wizard/PLLWizLocalOscRules.h"

#include "design/OscillatorData.h"
#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"
#include "foundation/Interval.h"
#include "foundation/ValueWithUnits.h"
#include "foundation/Vector.h"

namespace {

// Turns a translation loop's LO needs and a library model's data into the page's texts, and
// decides whether the page may be left. RequirementText chooses its wording by loop mode: one
// fixed frequency, a list or a range. Each frequency shown passes through this formatter, so they
// all read alike.
std::string Hz(double x) {
  ValueWithUnits v(x);
  return v.Text();
}

// ModelInfo needs both limits given in this sense; if either is missing it shows the single
// frequency.
bool Given(const ParamValue& p) { return !p.IsNotUsed() && !p.IsDefaulted(); }

std::string Fixed(double f) { return "Translation Loop requires a fixed LO frequency of " + Hz(f); }

}  // namespace

std::string PLLWizLocalOscRules::RequirementText(const PLLContext& design) {
  const TranslationLoopConfig* config = design.GetTranslationLoopConfig();
  if (!config) return "";
  switch (design.GetTranslationLoopMode()) {
    case 1:
      return Fixed(config->fixedLOFrequency);
    case 2:
    case 3: {
      Vector<double> list;
      const int count = config->GetLOFrequencies(list);
      // A list with one entry is worded as a fixed frequency, the same as mode 1.
      if (count == 1) return Fixed(list[0]);
      if (count < 1) return "";
      std::string text = "Translation Loop requires a LO that can tune to:\n";
      for (int i = 0; i < count; ++i) {
        // Three entries read "A, B and C" and two read "A and B".
        if (i) text += i == count - 1 ? " and " : ", ";
        text += Hz(list[i]);
      }
      return text;
    }
    case 4: {
      Interval range;
      config->GetLORange(&range);
      // The two ends may come in either order: 900 and 800 are shown as (800, 900).
      const double low = range.low < range.high ? range.low : range.high;
      const double high = range.low < range.high ? range.high : range.low;
      return "Translation Loop requires a LO that can tune over\n(" + Hz(low) + ", " + Hz(high) + ")";
    }
    default:
      return "";
  }
}

std::string PLLWizLocalOscRules::ModelInfo(const std::string& modelName, const OscillatorData& record) {
  if (!Given(record.Fmin) || !Given(record.Fmax))
    return "Model: \"" + modelName + "\"\nFrequency: " + Hz(record.Frequency.value);
  return "Model: \"" + modelName + "\"\nFrequency usable from " + Hz(record.Fmin.value) + " to " +
         Hz(record.Fmax.value);
}

const char* PLLWizLocalOscRules::CheckLeave(int kindIndex, int librariesFound,
                                            const OscillatorData* libraryRecord) {
  // The same test by which the page stores the library kind, so a custom LO or an absent library
  // is never refused here.
  const bool library = kindIndex != 1 && librariesFound;
  // Negating >= 0 also refuses NaN, which a plain < 0 would let through. Zero is accepted.
  if (library && (!libraryRecord || !(libraryRecord->Frequency.value >= 0))) return "Invalid LO selection";
  return nullptr;
}
