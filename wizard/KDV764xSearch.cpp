// KDV764xSearch: walking the achievable feedback divisions for each allowed D or R.
#include "wizard/KDV764xSearch.h"

#include <algorithm>
#include <cmath>

#include "design/DividerProductTable.h"

// Finds the divider settings that link a reference and a converter clock when one of the two is
// given. Search walks the product table for each allowed D or R, filters the products through
// Passes and appends one candidate per value of the other divider. SortAndMerge then brings equal
// ratios together and flags the spare ones, and Visible returns the rest. The conditions in Passes
// are written so that a NaN fails.
bool KDV764xSearchLimits::Passes(double vco, double pd) const {
  if (!(vco >= vcoLow && vco <= vcoHigh && pd >= pdLow && pd <= pdHigh)) return false;
  return !(exclusion && vco > exclusionVcoLow && vco < exclusionVcoHigh && pd > exclusionPdAbove);
}

namespace {

// A start product for the table walk; a quotient beyond the table (or not a number) starts past its end.
int StartProduct(double quotient, int smallest) {
  // The negated test also catches NaN and infinity, which cannot be cast to int.
  if (!(quotient < 1e6)) return 1000000;
  const int p = static_cast<int>(std::floor(quotient));
  return p < smallest ? smallest : p;
}

}  // namespace

void KDV764xSearch::Search(int specification, double given, const std::vector<double>& dValues,
                           const std::vector<double>& rValues, std::vector<KDV764xCandidate>& out) {
  out.clear();
  steps_ = 0;
  // Later factors overwrite earlier ones, so a division several prescalers give records the largest.
  DividerProductTable table;
  if (kind_ == 1)
    table.Setup(2, 50, 5, 7, 8, 11);
  else
    table.Setup(2, 50, 8, 0, 0, 0);
  int smallest = 0;
  table.GetFirstLast(&smallest, nullptr);

  if (specification == kConverterClockGiven) {
    for (double dValue : dValues) {
      if (++steps_ > kMaxSteps) return;
      const int d = static_cast<int>(dValue);
      const double vco = d * given;
      if (!(vco >= limits_.vcoLow && vco <= limits_.vcoHigh)) continue;
      // The highest PD frequency gives the smallest useful product: a 10 GHz VCO with a 500 MHz
      // limit starts at 20. Rounding down can admit a product that is too small, which Passes
      // drops.
      table.SetStart(StartProduct(vco / limits_.pdHigh, smallest));
      int k = 0, p = 0;
      while (steps_ < kMaxSteps) {
        const int product = table.Next(&k, &p);
        if (product == 0) break;
        KDV764xCandidate c;
        c.N = k;
        c.P = p;
        c.D = d;
        c.pd = vco / product;
        c.vco = vco;
        c.converterClock = given;
        if (!limits_.Passes(c.vco, c.pd)) continue;
        for (double rValue : rValues) {
          // Once steps_ is past the limit the table walk ends too, and the next D ends the search;
          // candidates already found stay in out.
          if (++steps_ > kMaxSteps) break;
          c.R = static_cast<int>(rValue);
          c.reference = c.R * c.pd;
          out.push_back(c);
        }
      }
    }
    return;
  }

  for (double rValue : rValues) {
    if (++steps_ > kMaxSteps) return;
    const int r = static_cast<int>(rValue);
    const double pd = given / r;
    if (!(pd >= limits_.pdLow && pd <= limits_.pdHigh)) continue;
    // Here the PD frequency is fixed and the product sets the VCO, so the lowest VCO gives the
    // start: 8 GHz over 200 MHz is 40.
    table.SetStart(StartProduct(limits_.vcoLow / pd, 0));
    int k = 0, p = 0;
    while (steps_ < kMaxSteps) {
      const int product = table.Next(&k, &p);
      if (product == 0) break;
      KDV764xCandidate c;
      c.R = r;
      c.N = k;
      c.P = p;
      c.D = 1;
      c.reference = given;
      c.pd = pd;
      c.vco = product * pd;
      if (!limits_.Passes(c.vco, c.pd)) continue;
      for (double dValue : dValues) {
        if (++steps_ > kMaxSteps) break;
        c.D = static_cast<int>(dValue);
        c.converterClock = c.vco / c.D;
        out.push_back(c);
      }
    }
  }
}

void KDV764xSearch::SortAndMerge(int specification, std::vector<KDV764xCandidate>& candidates) {
  const bool byClock = specification == kReferenceGiven;
  // Stable, so equal keys keep the order Search found them in, and the later one survives when the
  // PD frequencies match too.
  std::stable_sort(candidates.begin(), candidates.end(), [byClock](const auto& a, const auto& b) {
    return byClock ? a.converterClock < b.converterClock : a.reference < b.reference;
  });
  if (candidates.empty()) return;
  KDV764xCandidate* survivor = &candidates.front();
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    KDV764xCandidate& c = candidates[i];
    // Integer ratios compared cross-multiplied; 64 bits hold the products of these small dividers.
    const long long left = static_cast<long long>(survivor->D) * survivor->R * c.P * c.N;
    const long long right = static_cast<long long>(survivor->P) * survivor->N * c.D * c.R;
    // With D 2, R 1, N 10, P 8 against D 2, R 2, N 20, P 8 both sides are 320; for one reference
    // the second has half the PD frequency and is hidden.
    if (left == right) {
      // On equal PD frequencies the survivor goes.
      if (c.pd < survivor->pd) {
        c.flags |= KDV764xCandidate::kHidden;
      } else {
        survivor->flags |= KDV764xCandidate::kHidden;
        survivor = &c;
      }
    } else {
      survivor = &c;
    }
  }
}

// The pointers reach into candidates, so that vector must outlive them and not be resized or
// sorted meanwhile.
std::vector<const KDV764xCandidate*> KDV764xSearch::Visible(const std::vector<KDV764xCandidate>& candidates) {
  std::vector<const KDV764xCandidate*> out;
  for (const auto& c : candidates)
    if (!c.IsHidden()) out.push_back(&c);
  return out;
}
