// VCOplusDivider: the coverage plan, its queries, description and archive form.
#include "design/VCOplusDivider.h"

#include <algorithm>
#include <cmath>

#include "design/IntervalArchive.h"
#include "design/TruncateToInt.h"
#include "platform/core/NumberText.h"

namespace {

bool Within(double f, const Interval& r) { return r.low <= f && f <= r.high; }

// Ranges that share only an end point count as touching, so neighbouring parts join into one.
bool Touches(const Interval& a, const Interval& b) { return a.low <= b.high && b.low <= a.high; }

bool AllAboveZero(int n, const double* values) {
  // The negated comparison refuses NaN along with zero and negative values.
  for (int i = 0; i < n; ++i)
    if (!(values[i] > 0)) return false;
  return true;
}

}  // namespace

bool VCOplusDivider::SetDividerOptions(int n, const double* values) {
  // Everything is checked before anything is assigned, so a refused list leaves the old options in
  // place. An accepted one does not update the bands; Compute has to run again.
  if (n < 0 || (n > 0 && !values) || !AllAboveZero(n, values)) return false;
  dividerOptions.Assign(n, values);
  return true;
}

void VCOplusDivider::ResetVCORanges() {
  vcoRangeCount = 0;
  vcoRange1 = Interval();
  vcoRange2 = Interval();
}

void VCOplusDivider::AddNeededVCORange(const Interval& r) {
  if (r.high - r.low == 0) return;
  if (vcoRangeCount == 0) {
    vcoRange1 = r;
    vcoRangeCount = 1;
  } else if (Touches(r, vcoRange1)) {
    vcoRange1.Extend(r);
    // Growing the first range can close the gap to the second. With 1 to 2 and 3 to 4 held, adding
    // 2 to 3 makes the first 1 to 3, which touches the second, and one range of 1 to 4 remains.
    if (vcoRangeCount == 2 && Touches(vcoRange1, vcoRange2)) {
      vcoRange1.Extend(vcoRange2);
      vcoRange2 = Interval();
      vcoRangeCount = 1;
    }
  } else if (vcoRangeCount == 1) {
    vcoRange2 = r;
    vcoRangeCount = 2;
  } else if (Touches(r, vcoRange2)) {
    vcoRange2.Extend(r);
  }
  // A third separate range is dropped: a plan holds at most two.
}

// Covers the output range greedily: each divider in search order takes the piece it can reach at
// one end of what is left. With a VCO of 2 to 4, outputs of 0.6 to 3 and options 1, 2, 4 in order
// 1, divider 4 takes 0.6 to 1, divider 2 takes 1 to 2 and divider 1 takes 2 to 3.
bool VCOplusDivider::Compute(int order) {
  searchOrder = order;
  int n = dividerOptions.n;
  // The loops below only ever set used to true, so the bands must start out fresh; sizing through
  // 0 discards those of the last plan.
  bands.dimension(0);
  bands.dimension(n);
  for (int i = 0; i < n; ++i) {
    Band& band = bands[i];
    band.divider = dividerOptions[i];
    band.reachable = Interval(vcoRange.low / band.divider, vcoRange.high / band.divider);
  }
  // The tolerance scales with the VCO's top frequency, so 3e9 gives 3. It absorbs rounding from
  // the divisions and keeps slivers from using up a divider.
  double tolerance = vcoRange.high * 1e-9;
  ResetVCORanges();
  // With any other order the bands show only what each divider can reach, and no part is assigned.
  if (order != 1 && order != 2) return false;

  Interval rest;
  rest.Set(outputRange.low, outputRange.high);
  for (int k = 0; k < n; ++k) {
    // Order 1 walks the options from last to first and order 2 from first to last. The options are
    // not sorted, so their listed order shapes the plan.
    Band& band = bands[order == 1 ? n - 1 - k : k];
    // A divider that reaches neither end is skipped even if it covers the middle, because taking
    // the middle would split the remainder in two.
    if (!Within(rest.low, band.reachable) && !Within(rest.high, band.reachable)) continue;
    Interval part = Intersection(rest.low, rest.high, band.reachable.low, band.reachable.high);
    if (!(part.high - part.low > tolerance)) continue;
    band.outputPart = part;
    band.vcoPart = Interval(part.low * band.divider, part.high * band.divider);
    band.used = true;
    // The part always lies at one end of what is left.
    if (part.low <= rest.low)
      rest.low = part.high;
    else
      rest.high = part.low;
    AddNeededVCORange(band.vcoPart);
  }
  // The lower range comes first whichever order the dividers were tried in.
  if (vcoRangeCount == 2 && vcoRange1.low > vcoRange2.low) std::swap(vcoRange1, vcoRange2);
  // A remainder no wider than the tolerance could not have been given to any divider.
  return rest.high - rest.low <= tolerance;
}

// Uses the search order left by Compute or by reading, but not the bands: the first divider that
// puts f inside the full VCO range wins.
bool VCOplusDivider::FindDivider(double f, double* vcoFrequency, double* divider) const {
  if (searchOrder != 1 && searchOrder != 2) return false;
  int n = dividerOptions.n;
  for (int k = 0; k < n; ++k) {
    double d = dividerOptions[searchOrder == 1 ? n - 1 - k : k];
    if (Within(d * f, vcoRange)) {
      if (vcoFrequency) *vcoFrequency = d * f;
      if (divider) *divider = d;
      return true;
    }
  }
  return false;
}

bool VCOplusDivider::GetBand(int i, Interval* outputPart, int* divider) const {
  if (i < 0 || i >= bands.n) return false;
  // The outputs are filled for an unused band too, so the result decides whether they count.
  if (outputPart) *outputPart = bands[i].outputPart;
  if (divider) *divider = TruncateToInt(bands[i].divider);
  return bands[i].used;
}

int VCOplusDivider::CountUsedBands() const {
  int used = 0;
  for (int i = 0; i < bands.n; ++i)
    if (bands[i].used) ++used;
  return used;
}

bool VCOplusDivider::GetVCORanges(Interval* first, Interval* second) const {
  if (first) *first = vcoRange1;
  // With a single range the result is false although first has been filled in.
  if (vcoRangeCount != 2) return false;
  if (second) *second = vcoRange2;
  return true;
}

bool VCOplusDivider::IsInVCORanges(double f) const {
  return Within(f, vcoRange1) || (vcoRangeCount == 2 && Within(f, vcoRange2));
}

double VCOplusDivider::GetMaxVCOFrequency() const {
  return vcoRangeCount == 2 ? std::max(vcoRange1.high, vcoRange2.high) : vcoRange1.high;
}

double VCOplusDivider::GetMinVCOFrequency() const {
  return vcoRangeCount == 2 ? std::min(vcoRange1.low, vcoRange2.low) : vcoRange1.low;
}

double VCOplusDivider::GetDesignVCOFrequency() const {
  // The geometric mean puts the design point at equal ratios from both ends: 1e9 and 4e9 give 2e9.
  // The absolute value keeps the square root's argument from being negative.
  return std::sqrt(std::fabs(GetMaxVCOFrequency() * GetMinVCOFrequency()));
}

double VCOplusDivider::GetSmallestDividerMidpoint() const {
  const Band* best = nullptr;
  for (int i = 0; i < bands.n; ++i) {
    const Band& b = bands[i];
    // Dividers of 1e9 and above are left out of the search. The result is the middle of the
    // winner's output part, not of its VCO part, and 0 when no band qualifies.
    if (!b.used || b.divider >= 1e9) continue;
    if (!best || b.divider < best->divider) best = &b;
  }
  return best ? (best->outputPart.low + best->outputPart.high) / 2 : 0;
}

void VCOplusDivider::Describe(std::vector<std::string>* lines) const {
  if (!lines) return;
  lines->push_back("VCO / Divider Specification");
  lines->push_back("VCO Tuning Range: " + vcoRange.Format(1));
  std::string options = "Divider Options = {";
  for (int i = 0; i < dividerOptions.n; ++i) {
    if (i > 0) options += ", ";
    // Options are cut to whole numbers for the text only, so 2.5 prints as 2 while the plan keeps
    // using 2.5.
    options += platform::FormatC("%d", TruncateToInt(dividerOptions[i]));
  }
  lines->push_back(options + "}");
  lines->push_back("");
  lines->push_back("Output Frequency range is achieved as follows:");
  lines->push_back(
      "Output from " + outputRange.Format(2) +
      (CountUsedBands() == 1 ? " uses a single divider setting:" : " needs multiple divider settings:"));
  for (int i = 0; i < bands.n; ++i) {
    const Band& b = bands[i];
    if (!b.used) continue;
    lines->push_back("  For: " + b.outputPart.Format(2) + "  Div: " +
                     platform::FormatC("%d", TruncateToInt(b.divider)) + "  VCO: " + b.vcoPart.Format(2));
  }
  lines->push_back("");
  if (vcoRangeCount == 1) lines->push_back("Total VCO range needed: " + vcoRange1.Format(2));
  if (vcoRangeCount == 2)
    lines->push_back("Two VCO ranges needed: " + vcoRange1.Format(2) + " and " + vcoRange2.Format(2));
}

void VCOplusDivider::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    SerializeInterval(ar, outputRange);
    SerializeInterval(ar, vcoRange);
    ar.WriteInt32(searchOrder);
    ar.WriteInt32(vcoRangeCount);
    SerializeInterval(ar, vcoRange1);
    SerializeInterval(ar, vcoRange2);
    dividerOptions.Serialize(ar);
    ar.WriteInt32(bands.n);
    for (int i = 0; i < bands.n; ++i) {
      Band& b = bands[i];
      // Each band carries its own version mark, which the reader must consume even though it
      // ignores the value.
      ar.WriteInt16(1);
      SerializeInterval(ar, b.reachable);
      ar.WriteDouble(b.divider);
      ar.WriteUInt8(b.used ? 1 : 0);
      SerializeInterval(ar, b.outputPart);
      SerializeInterval(ar, b.vcoPart);
    }
    return;
  }
  ar.ReadInt16();  // only version 1 exists; not checked
  SerializeInterval(ar, outputRange);
  SerializeInterval(ar, vcoRange);
  searchOrder = ar.ReadInt32();
  vcoRangeCount = ar.ReadInt32();
  SerializeInterval(ar, vcoRange1);
  SerializeInterval(ar, vcoRange2);
  dividerOptions.Serialize(ar);
  // Applies the rule of SetDividerOptions to stored options, because Compute divides by them.
  for (int i = 0; i < dividerOptions.n; ++i)
    if (!(dividerOptions[i] > 0))
      ar.Fail("VCO divider plan record holds a divider option that is not above 0");
  // The band count is read separately and need not equal the number of options, so the queries on
  // bands loop over bands.n.
  std::size_t m = ar.CheckCount(ar.ReadInt32(), 59);
  bands.dimension(0);
  bands.dimension(static_cast<int>(m));
  for (int i = 0; i < bands.n; ++i) {
    Band& b = bands[i];
    ar.ReadInt16();
    SerializeInterval(ar, b.reachable);
    b.divider = ar.ReadDouble();
    b.used = ar.ReadUInt8() != 0;
    SerializeInterval(ar, b.outputPart);
    SerializeInterval(ar, b.vcoPart);
  }
}
