// MultibandDesign and FreqBand: the split, the prescaler and N checks, queries and archive forms.
#include "design/MultibandDesign.h"

#include <algorithm>
#include <cmath>

#include "design/RecordVersion.h"
#include "design/TruncateToInt.h"
#include "foundation/ValueWithUnits.h"
#include "platform/core/NumberText.h"

// Splits an output range into bands, each served by one VCO divider and multiplier, and answers
// questions about them. Split builds the list from the top down, and AddBand widens the overall
// VCO limits as it goes. ApplyVCOPrescaler then marks the bands, and the N checks read those
// marks, so it must run first if a prescaler is to count. Copying a design clones its bands, while
// copying one band leaves its list link alone.
FreqBand::FreqBand(const FreqBand& other) { *this = other; }

// Every field but the link.
FreqBand& FreqBand::operator=(const FreqBand& other) {
  flags = other.flags;
  coverageHigh = other.coverageHigh;
  coverageLow = other.coverageLow;
  fmin = other.fmin;
  fmax = other.fmax;
  fPD = other.fPD;
  prescaler = other.prescaler;
  prescalerLimit = other.prescalerLimit;
  vcoDivider = other.vcoDivider;
  vcoMultiplier = other.vcoMultiplier;
  return *this;
}

// Old marks are cleared first, so this can be repeated with another limit. For a band with VCO
// range 2 to 4 GHz, a limit of 5 GHz leaves it undivided, 3 GHz sets both flags, and 1 GHz sets
// only kPrescalerDivides because the whole band is divided.
void FreqBand::ApplyPrescaler(double limit, int P) {
  prescalerLimit = 0;
  flags = (flags & ~(kPrescalerDivides | kPrescalerLimitInside)) | kPrescalerEvaluated;
  if (limit < GetMaxVCOFrequency()) {
    prescaler = P;
    flags |= kPrescalerDivides;
    if (limit > GetMinVCOFrequency()) {
      // Rounded to the nearest kHz, so the N checks work with this rounded limit and not the exact
      // one.
      prescalerLimit = TruncateToInt(std::floor(limit / 1000 + 0.5));
      flags |= kPrescalerLimitInside;
    }
  }
}

namespace {

std::string BandText(const FreqBand& band, const char* nFormat, double n) {
  ValueWithUnits low(band.fmin);
  std::string lowText = low.Text();
  ValueWithUnits high(band.fmax);
  std::string highText = high.Text();
  return lowText + " to " + highText + " band, cannot achieve N value of " + platform::FormatC(nFormat, n);
}

}  // namespace

// The largest N is at the top of the band, unless the prescaler starts inside it: then the
// undivided part just below the limit can need more. With a 4 GHz top, a 3 GHz limit, prescaler 4
// and fPD 1 MHz, the top needs 1000 but the limit needs 3000, so 3000 is tested.
bool FreqBand::CheckMaxN(double maxN, std::vector<std::string>* messages) const {
  double n = GetMaxVCOFrequency() / fPD;
  if (flags & kPrescalerDivides) {
    n /= prescaler;
    if (flags & kPrescalerLimitInside) {
      double limit = OutputToVCO(prescalerLimit * 1000.0 * vcoMultiplier / vcoDivider);
      n = std::max(limit / fPD, n);
    }
  }
  if (n <= maxN) return true;
  if (messages) messages->push_back(BandText(*this, "%8.1f", n));
  return false;
}

// Mirror case of CheckMaxN: when the limit is inside the band, the bottom is undivided and the
// smallest N may lie just above the limit. With a 2 GHz bottom, a 3 GHz limit, prescaler 4 and fPD
// 1 MHz, the candidates are 2000 and 750, and 750 is tested.
bool FreqBand::CheckMinN(double minN, std::vector<std::string>* messages) const {
  double n = GetMinVCOFrequency() / fPD;
  if (flags & kPrescalerDivides) {
    if (flags & kPrescalerLimitInside) {
      double limit = OutputToVCO(prescalerLimit * 1000.0 * vcoMultiplier / vcoDivider);
      n = std::min(limit / prescaler / fPD, n);
    } else {
      n /= prescaler;
    }
  }
  if (n >= minN) return true;
  if (messages) messages->push_back(BandText(*this, "%5.2f", n));
  return false;
}

void FreqBand::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteInt32(flags);
    ar.WriteDouble(coverageHigh);
    ar.WriteDouble(coverageLow);
    ar.WriteDouble(fmin);
    ar.WriteDouble(fmax);
    ar.WriteDouble(fPD);
    ar.WriteInt32(prescaler);
    ar.WriteInt32(prescalerLimit);
    ar.WriteInt32(vcoDivider);
    ar.WriteInt32(vcoMultiplier);
    return;
  }
  int version = ReadRecordVersion(ar, "frequency band", kVersion);
  flags = ar.ReadInt32();
  coverageHigh = ar.ReadDouble();
  coverageLow = ar.ReadDouble();
  fmin = ar.ReadDouble();
  fmax = ar.ReadDouble();
  fPD = ar.ReadDouble();
  prescaler = ar.ReadInt32();
  prescalerLimit = ar.ReadInt32();
  vcoDivider = ar.ReadInt32();
  // Version 1 records carry no multiplier; 1 leaves the frequencies unchanged.
  vcoMultiplier = version >= 2 ? ar.ReadInt32() : 1;
  // Every frequency of the band is divided by these.
  if (vcoDivider < 1 || vcoMultiplier < 1)
    ar.Fail("frequency band record has a VCO divider or multiplier below 1");
}

MultibandDesign::MultibandDesign(const MultibandDesign& other) : Slist<FreqBand>() { CopyFrom(other); }

MultibandDesign& MultibandDesign::operator=(const MultibandDesign& other) {
  CopyFrom(other);
  return *this;
}

void MultibandDesign::CopyFrom(const MultibandDesign& other) {
  if (&other == this) return;
  vcoMax = other.vcoMax;
  vcoMin = other.vcoMin;
  smallestDivider = other.smallestDivider;
  abuttingBands = other.abuttingBands;
  CopyBandsFrom(other);
}

void MultibandDesign::CopyBandsFrom(const Slist<FreqBand>& bands) {
  // DeleteAll would otherwise destroy the source before it is copied.
  if (&bands == this) return;
  DeleteAll();
  for (const FreqBand* b = bands.head; b; b = b->next) Append(new FreqBand(*b));
}

void MultibandDesign::Clear() {
  vcoMax = vcoMin = 0;
  smallestDivider = 0;
  DeleteAll();
}

// Hands the band to the list. A 0 in vcoMin or smallestDivider means no band yet, which is why
// Clear zeroes them; a plain minimum would stay at 0.
void MultibandDesign::AddBand(FreqBand* band) {
  Append(band);
  vcoMax = std::max(vcoMax, band->GetMaxVCOFrequency());
  vcoMin = vcoMin == 0 ? band->GetMinVCOFrequency() : std::min(vcoMin, band->GetMinVCOFrequency());
  smallestDivider = smallestDivider == 0 ? band->vcoDivider : std::min(smallestDivider, band->vcoDivider);
}

// b moves down as the top of what is still uncovered. With a VCO of 2 to 4 GHz, ratios 1, 2 and 4,
// abutting bands and a wanted range of 0.6 to 3 GHz, the bands are about 2 to 3, 1 to 2 and 0.6 to
// 1 GHz, and the low end is reached.
bool MultibandDesign::Split(double a, double b, double fPD, const VCOOutputOptions& row) {
  Clear();
  // A plan holding a divider or multiplier below 1 could be saved but never read back.
  for (const VCOOutputOptions::Option& option : row.options)
    if (option.divider < 1 || option.multiplier < 1) return false;
  double c = row.vcoMax;
  double d = row.vcoMin;
  int n = static_cast<int>(row.options.size());
  bool reached = false;
  for (int i = 0; i < n && !reached; ++i) {
    const VCOOutputOptions::Option& option = row.options[static_cast<std::size_t>(i)];
    bool last = i == n - 1;
    double e = option.ratio;
    // The highest output the next option reaches.
    double g = last ? c / 0.1 : c / row.options[static_cast<std::size_t>(i) + 1].ratio;
    // Skips an option when the next one also reaches the current top, so the largest usable ratio
    // is taken. The last option has no successor and is not skipped.
    if (!(g < b * 0.9999999 || last)) continue;
    FreqBand* band = new FreqBand;
    band->fPD = fPD;
    band->coverageHigh = c / e;
    band->fmax = b;
    double h = d / e;
    band->coverageLow = h;
    if (a * 1.0000001 > h) {
      band->fmin = a;
      reached = true;
    } else if (last) {
      // Nothing follows the last option: its band ends where it stops reaching
      // (the 10x stand-in for a next option would put fmin above fmax).
      band->fmin = h;
    } else if (abuttingBands) {
      // Starts just above the next band's top, so the frequency g itself belongs to one band only.
      band->fmin = g * 1.0000001;
      b = g;
    } else {
      // Uses the option down to the lowest output it reaches, and the next band starts just below
      // that.
      band->fmin = h;
      b = h * 0.9999999;
    }
    band->vcoDivider = option.divider;
    band->vcoMultiplier = option.multiplier;
    AddBand(band);
  }
  return reached;
}

void MultibandDesign::ApplyVCOPrescaler(double limit, int P) {
  for (FreqBand* b = head; b; b = b->next) b->ApplyPrescaler(limit, P);
}

bool MultibandDesign::CheckMaxN(double maxN, std::vector<std::string>* messages) const {
  for (const FreqBand* b = head; b; b = b->next)
    if (!b->CheckMaxN(maxN, messages)) return false;
  return true;
}

bool MultibandDesign::CheckMinN(double minN, std::vector<std::string>* messages) const {
  for (const FreqBand* b = head; b; b = b->next)
    if (!b->CheckMinN(minN, messages)) return false;
  return true;
}

int MultibandDesign::GetVCODividerAt(double f) const {
  for (const FreqBand* b = head; b; b = b->next)
    if (b->fmin <= f && f <= b->fmax) return b->vcoDivider;
  return 1;
}

// Tests what a band's VCO can reach, not the part assigned to it. Reaches may overlap, and the
// first band in the list wins. With a VCO of 1.8 to 4 GHz and abutting bands for ratios 1 and 2,
// 1.9 GHz is assigned to divider 2 but gives 1 here.
int MultibandDesign::GetCoverageDividerAt(double f) const {
  for (const FreqBand* b = head; b; b = b->next)
    if (b->CoverageContains(f)) return b->vcoDivider;
  return 1;
}

// Same scan as GetCoverageDividerAt, so both results for one f come from the same band.
int MultibandDesign::GetCoverageMultiplierAt(double f) const {
  for (const FreqBand* b = head; b; b = b->next)
    if (b->CoverageContains(f)) return b->vcoMultiplier;
  return 1;
}

// The band still belongs to the list, so the pointer ends with the next Clear, Split or load.
FreqBand* MultibandDesign::FindBandForVCOFrequency(double f) const {
  for (FreqBand* b = head; b; b = b->next)
    if (b->GetMinVCOFrequency() <= f && f <= b->GetMaxVCOFrequency()) return b;
  return nullptr;
}

// After Clear both limits are 0, so every frequency becomes 0.
double MultibandDesign::ClampVCOFrequency(double f) const {
  if (f < vcoMin) f = vcoMin;
  if (f > vcoMax) f = vcoMax;
  return f;
}

int MultibandDesign::GetMaxDivider() const {
  int largest = 1;
  for (const FreqBand* b = head; b; b = b->next) largest = std::max(largest, b->vcoDivider);
  return largest;
}

bool MultibandDesign::HasMultiplier() const {
  for (const FreqBand* b = head; b; b = b->next)
    if (b->vcoMultiplier > 1) return true;
  return false;
}

bool MultibandDesign::UsesPrescaler() const {
  for (const FreqBand* b = head; b; b = b->next)
    if (b->flags & FreqBand::kPrescalerDivides) return true;
  return false;
}

void MultibandDesign::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteInt32(count);
    for (FreqBand* b = head; b; b = b->next) b->Serialize(ar);
    ar.WriteDouble(vcoMax);
    ar.WriteDouble(vcoMin);
    ar.WriteInt32(smallestDivider);
    return;
  }
  // The version has only ever been 1; it is read and not checked.
  ar.ReadInt16();
  // A stored band takes at least 58 bytes (version 1).
  std::size_t bands = ar.CheckCount(ar.ReadInt32(), 58);
  DeleteAll();
  for (std::size_t i = 0; i < bands; ++i) {
    // Appended before it is read, so the list already owns the band if reading throws.
    FreqBand* band = Append(new FreqBand);
    band->Serialize(ar);
  }
  // Append bypasses AddBand, so the limits come from the record.
  vcoMax = ar.ReadDouble();
  vcoMin = ar.ReadDouble();
  smallestDivider = ar.ReadInt32();
}
