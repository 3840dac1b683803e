// TranslationLoopConfig: construction, setters, design queries and the divider settings of a frequency.
#include "design/TranslationLoopConfig.h"

#include <cfloat>
#include <cmath>

#include "design/DividerSettings.h"
#include "foundation/ValueWithUnits.h"

namespace {

// Plans a loop in which the VCO is mixed with a local oscillator, and turns a frequency into
// divider settings. mode selects the source of the answers: in mode 1 the values stored by
// SetFixedDesign, in modes 2 to 4 the ranges, the divider plan and the sub-band list. Setters
// store limits and pass the output range to the plan, whose VCO ranges ComputeCoverage copies
// back. GetSettingsForFrequency asks the plan for a divider, then picks one of the sub-bands that
// hold the VCO frequency, so the plan and the list must be filled before it is called.
bool Within(double f, const Interval& r) { return r.low <= f && f <= r.high; }

// Centre on a logarithmic scale: 1 GHz and 4 GHz give 2 GHz. fabs keeps the root real if the
// bounds differ in sign.
double GeometricMean(const Interval& r) { return std::sqrt(std::fabs(r.low * r.high)); }

}  // namespace

// Decides by the type code, so the static_cast is reached only for an object reporting the
// translation-loop type; null gives null.
TranslationLoopConfig* AsTranslationLoopConfig(LoopConfiguration* c) {
  return c && c->GetType() == LoopConfiguration::kTranslationLoopType ? static_cast<TranslationLoopConfig*>(c)
                                                                      : nullptr;
}

const TranslationLoopConfig* AsTranslationLoopConfig(const LoopConfiguration* c) {
  // The cast only lets the other overload do the type test; the result is const again.
  return AsTranslationLoopConfig(const_cast<LoopConfiguration*>(c));
}

TranslationLoopConfig::TranslationLoopConfig() {
  static const double kOptions[] = {1, 2, 4, 8, 16, 32, 64};
  dividerPlan.SetVCORange(vcoRange);
  dividerPlan.SetDividerOptions(7, kOptions);
}

// Copies by an explicit list, so a new member must be added here by hand. The sub-bands are a
// linked list and are duplicated in the body, giving each object its own elements.
TranslationLoopConfig::TranslationLoopConfig(const TranslationLoopConfig& other)
    : LoopConfiguration(other),
      mode(other.mode),
      pfdFlags(other.pfdFlags),
      loChoice(other.loChoice),
      preferDirectLO(other.preferDirectLO),
      outputRange(other.outputRange),
      vcoRange1(other.vcoRange1),
      twoVCORanges(other.twoVCORanges),
      vcoRange2(other.vcoRange2),
      outputLimits(other.outputLimits),
      vcoRange(other.vcoRange),
      loRange(other.loRange),
      loDoublerRange(other.loDoublerRange),
      pfdPDRange(other.pfdPDRange),
      ifRange(other.ifRange),
      nRange(other.nRange),
      pdRange(other.pdRange),
      loFrequencies(other.loFrequencies),
      loUserRange(other.loUserRange),
      dividerPlan(other.dividerPlan),
      fixedOutputFrequency(other.fixedOutputFrequency),
      fixedVCODivider(other.fixedVCODivider),
      fixedVCOFrequency(other.fixedVCOFrequency),
      pdFrequency(other.pdFrequency),
      referenceFrequency(other.referenceFrequency),
      fixedLOFrequency(other.fixedLOFrequency),
      n(other.n),
      fixedLODoubled(other.fixedLODoubled),
      fixedPDSignNegative(other.fixedPDSignNegative) {
  for (const SubBand* b = other.subBands.head; b; b = b->next) {
    SubBand copy = *b;
    copy.vcoRange.Set(b->vcoRange.low, b->vcoRange.high);
    AppendSubBand(copy);
  }
}

void TranslationLoopConfig::AppendSubBand(const SubBand& band) {
  auto* element = new SubBand(band);
  // The copied band may still carry the link of the list it came from.
  element->next = nullptr;
  subBands.Append(element);
}

void TranslationLoopConfig::SetMode(int newMode, unsigned newPfdFlags, int newLoChoice) {
  mode = newMode;
  pfdFlags = newPfdFlags;
  loChoice = newLoChoice;
}

bool TranslationLoopConfig::SetOutputRange(double a, double b) {
  outputRange.Set(a, b);
  // The plan needs the new range before Compute. The VCO ranges are not copied back here;
  // ComputeCoverage does that.
  dividerPlan.SetOutputRange(a, b);
  return dividerPlan.Compute(1);
}

void TranslationLoopConfig::SetFixedOutputFrequency(double f) {
  // Collapses the range to one point, so the output range checks accept exactly f.
  outputRange = Interval(f, f);
  fixedOutputFrequency = f;
}

bool TranslationLoopConfig::SetPDRange(double a, double b) {
  Interval r;
  r.Set(a, b);
  Interval p;
  p.Set(pfdPDRange.low, pfdPDRange.high);
  // Ranges that only touch still overlap. Otherwise the intersection is kept: 10 to 200 MHz
  // against limits of 0 to 100 MHz gives 10 to 100 MHz.
  if (r.high < p.low || r.low > p.high) {
    pdRange = Interval();
    return false;
  }
  pdRange = Interval(std::fmax(r.low, p.low), std::fmin(r.high, p.high));
  return true;
}

void TranslationLoopConfig::SetNRange(double a, double b) { nRange.Set(a, b); }

void TranslationLoopConfig::SetLOFrequencies(int count, double f1, double f2, double f3, double f4) {
  const double values[] = {f1, f2, f3, f4};
  loFrequencies.dimension(count);
  // count must be at least 1, because the first entry is written unconditionally; at most four
  // entries are filled from the arguments.
  loFrequencies[0] = f1;
  for (int i = 1; i < count && i < 4; ++i) loFrequencies[i] = values[i];
}

void TranslationLoopConfig::SetFixedDesign(double outputFrequency, double referenceFrequencyIn,
                                           double loFrequency, double vcoDivider, double loMultiplier,
                                           double nIn, double referenceDivider, double pdSign) {
  fixedOutputFrequency = outputFrequency;
  referenceFrequency = referenceFrequencyIn;
  fixedLOFrequency = loFrequency;
  fixedVCODivider = vcoDivider;
  n = nIn;
  // An output of 1 GHz with a VCO divider of 4 means a 4 GHz VCO. Likewise a 100 MHz reference
  // divided by 2 gives a 50 MHz phase-detector frequency, so referenceDivider must not be 0.
  fixedVCOFrequency = outputFrequency * vcoDivider;
  pdFrequency = referenceFrequencyIn / referenceDivider;
  // Only doubled or not is kept; FillFixedSettings turns it back into a multiplier of 2 or 1.
  fixedLODoubled = loMultiplier > 1;
  fixedPDSignNegative = pdSign < 0;
}

bool TranslationLoopConfig::SetDividerOptions(int count, const double* values) {
  return dividerPlan.SetDividerOptions(count, values);
}

bool TranslationLoopConfig::ComputeCoverage(double a, double b, std::vector<std::string>* lines) {
  dividerPlan.SetOutputRange(a, b);
  bool covered = dividerPlan.Compute(1);
  if (lines) {
    dividerPlan.Describe(lines);
    if (!covered) {
      lines->push_back("");
      lines->push_back("** Full output frequency range cannot be achieved **");
    }
  }
  // Read after Compute, since the ranges depend on the output range just set.
  twoVCORanges = dividerPlan.GetVCORanges(&vcoRange1, &vcoRange2);
  // With a single range in use, the second is taken straight from the plan, so it follows the plan
  // in both cases.
  if (!twoVCORanges) vcoRange2 = dividerPlan.vcoRange2;
  return covered;
}

double TranslationLoopConfig::GetDesignVCOFrequency() const {
  if (mode == 1) return fixedVCOFrequency;
  // With two VCO ranges the first one alone stands for the design.
  if (dividerPlan.vcoRangeCount == 2) return GeometricMean(dividerPlan.vcoRange1);
  return GeometricMean(vcoRange);
}

bool TranslationLoopConfig::FindDivider(double f, double* vcoFrequency, double* divider) const {
  return dividerPlan.FindDivider(f, vcoFrequency, divider);
}

bool TranslationLoopConfig::GetFixedReference(double* frequency) const {
  if (mode != 1 && mode != 3 && mode != 4) return false;
  if (frequency) *frequency = referenceFrequency;
  return true;
}

// In mode 2 the reference runs at the phase-detector frequency, as ChooseFromLOList sets it, so
// the phase-detector range is also the reference range.
bool TranslationLoopConfig::GetReferenceRange(Interval* range) const {
  if (mode != 2) return false;
  if (range) *range = pdRange;
  return true;
}

// The first listed frequency stands for the whole list; mode 4 has a range instead of a list and
// gets 0.
double TranslationLoopConfig::GetLOFrequency() const {
  if (mode == 1) return fixedLOFrequency;
  if ((mode == 2 || mode == 3) && loFrequencies.n > 0) return loFrequencies[0];
  return 0;
}

int TranslationLoopConfig::GetLOFrequencies(Vector<double>& out) const {
  // In other modes out is left untouched.
  if (mode != 2 && mode != 3) return 0;
  out = loFrequencies;
  return out.n;
}

void TranslationLoopConfig::GetLORange(Interval* r) const {
  if (!r) return;
  if (mode == 4)
    r->Set(loUserRange.low, loUserRange.high);
  else
    *r = Interval();
}

bool TranslationLoopConfig::HasSingleLO() const {
  return mode == 1 || ((mode == 2 || mode == 3) && loFrequencies.n == 1);
}

void TranslationLoopConfig::FillFixedSettings(DividerSettings* s) const {
  if (!s) return;
  s->refFrequency = referenceFrequency;
  s->vcoFrequency = fixedVCOFrequency;
  s->loFrequency = fixedLOFrequency;
  // The prescaler is 1 here, so the total N is n itself.
  s->totalN = n;
  s->n = n;
  s->vcoDivider = fixedVCODivider;
  s->dividerPlacement = DividerSettings::kDividerOutsideLoop;
  s->vcoMultiplier = 1;
  s->fixedPrescaler = 1;
  s->pdFrequency = pdFrequency;
  s->refDivider = 1;
  s->outputFrequency = fixedOutputFrequency;
  s->offsetLoop = true;
  s->loMultiplier = fixedLODoubled ? 2 : 1;
  s->pdSignNegative = fixedPDSignNegative;
}

// s is filled in mode 1 only; in other modes it is left alone.
double TranslationLoopConfig::GetPlanVCOFrequency(DividerSettings* s) const {
  if (mode == 1) {
    FillFixedSettings(s);
    return fixedVCOFrequency;
  }
  return dividerPlan.GetDesignVCOFrequency();
}

double TranslationLoopConfig::GetDesignOutputFrequency(DividerSettings* s) const {
  if (mode < 1 || mode > 4) return 0;
  if (mode == 1) {
    FillFixedSettings(s);
    return fixedOutputFrequency;
  }
  // Outside mode 1 the plan names the frequency, and the settings are then worked out for it as
  // for a requested output.
  double f = dividerPlan.GetSmallestDividerMidpoint();
  if (s) GetSettingsForFrequency(s, f, false);
  return f;
}

void TranslationLoopConfig::GetDesignTotalN(DividerSettings* s) const {
  if (s) s->totalN = GetLoopN();
}

double TranslationLoopConfig::GetDesignKv(const std::function<double(double)>& kvAt) const {
  if (mode == 1) return kvAt(fixedVCOFrequency);
  if (mode < 2 || mode > 4) return 0;
  const int ranges = twoVCORanges ? 2 : 1;
  const Interval* r[2] = {&vcoRange1, &vcoRange2};
  double width = std::fabs(vcoRange1.high - vcoRange1.low);
  if (twoVCORanges) width += std::fabs(vcoRange2.high - vcoRange2.low);
  // Both ranges share one step, so the wider one gets more samples. A single range of 1 to 2 GHz
  // is sampled every 20 MHz from 1.01 GHz on, in the middle of each step.
  const double step = width / 50;
  double kvMax = DBL_MIN;
  double kvMin = DBL_MAX;
  int samples = 0;
  for (int i = 0; i < ranges && samples < 100; ++i) {
    // The cap of 100 samples also ends the loop when the width is 0 and f no longer advances.
    for (double f = r[i]->low + step / 2; f <= r[i]->high && samples < 100; f += step, ++samples) {
      double kv = kvAt(f);
      kvMax = std::fmax(kvMax, kv);
      kvMin = std::fmin(kvMin, kv);
    }
  }
  // Geometric mean of the extremes: 20 and 80 give 40.
  return std::sqrt(std::fabs(kvMax * kvMin));
}

double TranslationLoopConfig::GetNoisePDFrequency() const {
  return mode == 1 ? pdFrequency : GeometricMean(pdRange);
}

double TranslationLoopConfig::GetInBandNoise(double figureOfMerit, double pdFrequencyUsed) const {
  // Zero means that the caller has no frequency of its own. A figure of -220 with 10 MHz and N =
  // 10 gives -220 + 70 + 20 = -130.
  double pd = pdFrequencyUsed != 0 ? pdFrequencyUsed : GetNoisePDFrequency();
  return figureOfMerit + 10 * std::log10(pd) + 20 * std::log10(GetLoopN());
}

bool TranslationLoopConfig::GetSettingsForFrequency(DividerSettings* s, double f, bool fIsVCO) const {
  // f is tested against the VCO ranges or the output range, depending on which kind of frequency
  // the caller passes.
  if (fIsVCO ? !dividerPlan.IsInVCORanges(f) : !Within(f, outputRange)) return false;
  double vco = 0;
  double d = 0;
  if (!dividerPlan.FindDivider(f, &vco, &d)) return false;
  switch (mode) {
    case 1:
      FillFixedSettings(s);
      return true;
    case 2:
    case 3:
      // For an output f the product is the VCO frequency: 900 MHz with a divider of 4 selects
      // sub-bands at 3.6 GHz.
      return ChooseFromLOList(s, f * d, d);
    case 4:
      return ChooseFromLORange(s, f * d, d);
    default:
      return false;
  }
}

// Collects the sub-bands whose VCO range holds F, in list order. The pointers refer to elements of
// subBands and are good only while that list is unchanged.
std::vector<const TranslationLoopConfig::SubBand*> TranslationLoopConfig::EligibleSubBands(double F) const {
  std::vector<const SubBand*> canLock;
  bool anyDirect = false;
  for (const SubBand* b = subBands.head; b; b = b->next) {
    if (!Within(F, b->vcoRange)) continue;
    canLock.push_back(b);
    anyDirect = anyDirect || b->loMultiplier == 1;
  }
  // The preference drops multiplied sub-bands only if a direct one remains; otherwise a frequency
  // reachable just through the multiplier would be lost.
  if (!preferDirectLO || !anyDirect) return canLock;
  std::vector<const SubBand*> direct;
  for (const SubBand* b : canLock)
    if (b->loMultiplier == 1) direct.push_back(b);
  return direct;
}

bool TranslationLoopConfig::ChooseFromLOList(DividerSettings* s, double F, double d) const {
  // This check relies on the numeric order of the choices, and leaves kMaxLOFrequency as the one
  // that reaches the default case below.
  if (loChoice < kMaxPDFrequency || loChoice > kMaxLOFrequency) return false;
  const SubBand* best = nullptr;
  double bestPD = 0;
  for (const SubBand* b : EligibleSubBands(F)) {
    // With F = 3.6 GHz, a direct LO of 3.5 GHz, sign +1 and N = 2 this is 50 MHz. A sign of -1
    // makes it positive when the LO side is above F.
    double pd = (F - b->loMultiplier * b->loFrequency) * b->pdSign / b->n;
    bool better = !best;
    // The comparisons are strict, so on a tie the earlier sub-band stays.
    if (best) {
      switch (loChoice) {
        case kMaxPDFrequency:
          better = pd > bestPD;
          break;
        case kMinLOFrequency:
          better = b->loFrequency < best->loFrequency;
          break;
        case kMinPDFrequency:
          better = pd < bestPD;
          break;
        default:
          better = b->loFrequency > best->loFrequency;
          break;
      }
    }
    if (better) {
      best = b;
      bestPD = pd;
    }
  }
  if (!best) return false;
  // In mode 2 the reference follows the chosen sub-band; in mode 3 it is the stored one.
  double reference = mode == 2 ? bestPD : referenceFrequency;
  if (s)
    s->SetOffsetLoop(F, best->loFrequency, reference, bestPD, best->pdSign, best->loMultiplier, best->n, d);
  return true;
}

bool TranslationLoopConfig::ChooseFromLORange(DividerSettings* s, double F, double d) const {
  // The phase-detector frequency is fixed within each sub-band here, so only the two LO choices
  // are accepted.
  if (loChoice != kMinLOFrequency && loChoice != kMaxLOFrequency) return false;
  const SubBand* best = nullptr;
  double bestLO = 0;
  for (const SubBand* b : EligibleSubBands(F)) {
    // The relation of ChooseFromLOList solved for the LO: 3.6 GHz with N = 2, sign +1 and 50 MHz
    // gives 3.5 GHz.
    double lo = (F - b->n * b->pdSign * b->pdFrequency) / b->loMultiplier;
    bool better = !best || (loChoice == kMinLOFrequency ? lo < bestLO : lo > bestLO);
    if (better) {
      best = b;
      bestLO = lo;
    }
  }
  if (!best) return false;
  if (s)
    s->SetOffsetLoop(F, bestLO, best->pdFrequency, best->pdFrequency, best->pdSign, best->loMultiplier,
                     best->n, d);
  return true;
}

// Derives LO, IF, sign and multiplier directly from the chip ranges, without the sub-band list.
// Both pointers may be null, and s is written only on success.
bool TranslationLoopConfig::GetTxLoopChipSettings(DividerSettings* s, double f,
                                                  std::vector<std::string>* errors) const {
  constexpr double kMaxIF = 1e9;
  if (!Within(f, outputRange)) {
    if (errors) errors->push_back(std::string(ValueWithUnits(f).Text()) + " is out of range for KSX5563A");
    return false;
  }
  double vco = 0;
  double d = 0;
  if (!dividerPlan.FindDivider(f, &vco, &d)) return false;
  // Without the flag the IF reaches the phase detector undivided.
  const double N = (pfdFlags & kDividesIFByN) ? GetMinimumN() : 1;
  double lo = 0;
  double ifFrequency = 0;
  double sign = 1;
  double multiplier = 1;
  if (!(pfdFlags & kInvertingPFD)) {
    Interval reach;
    // A PFD that cannot invert needs the LO below the VCO, so the VCO must lie between the sums of
    // the lower and of the upper IF and LO limits.
    reach.Set(ifRange.low + loRange.low, ifRange.high + loRange.high);
    if (!Within(vco, reach)) {
      if (errors) {
        std::string text = ValueWithUnits(f).Text();
        text += " needs Fvco = ";
        text += ValueWithUnits(vco).Text();
        text += " which needs mixing from above, choose PFD that has invert function";
        errors->push_back(text);
      }
      return false;
    }
    // The lowest LO gives the highest IF. If that exceeds 1 GHz the LO is raised: a 5 GHz VCO with
    // an LO from 3.5 GHz ends at 4 GHz.
    lo = loRange.low;
    ifFrequency = vco - lo;
    if (ifFrequency > kMaxIF) {
      ifFrequency = kMaxIF;
      lo = vco - kMaxIF;
    }
  } else {
    ifFrequency = kMaxIF;
    // Tries an LO 1 GHz below the VCO, then 1 GHz above it with the sign reversed, and the doubler
    // last.
    if (Within(vco - kMaxIF, loRange)) {
      lo = vco - kMaxIF;
    } else if (Within(vco + kMaxIF, loRange)) {
      lo = vco + kMaxIF;
      sign = -1;
    } else {
      // The doubled LO lies above the VCO, so the IF is 2 * LO - vco. With a 7 GHz VCO and a
      // doubler limit of 3.8 GHz the IF is 0.6 GHz and the LO (0.6 + 7) / 2 = 3.8 GHz.
      ifFrequency = std::fmin(2 * loDoublerRange.high - vco, kMaxIF);
      lo = std::fmin(std::fmax((ifFrequency + vco) / 2, loDoublerRange.low), loDoublerRange.high);
      sign = -1;
      multiplier = 2;
    }
  }
  // Reference and phase detector run at the same frequency, the IF divided by N.
  if (s) s->SetOffsetLoop(vco, lo, ifFrequency / N, ifFrequency / N, sign, multiplier, N, d);
  return true;
}
