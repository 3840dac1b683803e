// TranslationLoopConfig: sub-bands of the LO list and of the LO range, and the coverage reports.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "design/TranslationLoopConfig.h"
#include "foundation/SimpleIntervalList.h"
#include "foundation/ValueWithUnits.h"

namespace {

// Lists the VCO ranges a translation loop can lock, for a fixed set of LO frequencies or for a
// tunable LO range. Each Build method empties the shared subBands list, refills it by trying both
// PD signs with the LO direct and doubled, and then calls ReportText, which only reads that list
// and so must come last. The text gives the single bands and then their merged coverage. The LO
// list report goes on to subtract the bands from the required VCO ranges and names what is left.
bool Within(double f, const Interval& r) { return r.low <= f && f <= r.high; }

// a clipped to b: (0, 0) when they do not meet.
Interval Clipped(Interval a, const Interval& b) {
  a.Intersect(b.low, b.high);
  return a;
}

Interval Ordered(double a, double b) {
  Interval r;
  r.Set(a, b);
  return r;
}

// Also turns away the (0, 0) that Clipped gives for ranges that do not meet, so callers need no
// separate test for a miss.
bool HasWidth(const Interval& r) { return r.high - r.low != 0; }

std::string SubBandLine(const TranslationLoopConfig::SubBand& b) {
  const char* what = nullptr;
  double frequency = 0;
  // The LO list fills loFrequency and the LO range fills pdFrequency, so the field that is set
  // decides the label. A band with neither gives an empty string.
  if (b.loFrequency > 0) {
    what = "LO";
    frequency = b.loFrequency;
  } else if (b.pdFrequency > 0) {
    what = "PD";
    frequency = b.pdFrequency;
  } else {
    return std::string();
  }
  std::string range = b.vcoRange.Format(1);
  std::string value = ValueWithUnits(frequency).Text();
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "VCO range: %s   %s: %s,  PD sign: %2.0f  LO mult: %2.0f",
                range.c_str(), what, value.c_str(), b.pdSign, b.loMultiplier);
  return buffer;
}

// The union hulls of the groups of overlapping VCO ranges, sorted by their low ends.
std::vector<Interval> ConsolidatedCoverage(const Slist<TranslationLoopConfig::SubBand>& bands) {
  std::vector<const TranslationLoopConfig::SubBand*> vertices;
  for (const auto* b = bands.head; b; b = b->next) vertices.push_back(b);
  const std::size_t count = vertices.size();
  auto endInside = [&](std::size_t i, std::size_t j) {
    return Within(vertices[i]->vcoRange.low, vertices[j]->vcoRange) ||
           Within(vertices[i]->vcoRange.high, vertices[j]->vcoRange);
  };
  std::vector<std::vector<int>> adjacent(count, std::vector<int>(count, 0));
  // When one range contains another, only the inner one has ends inside the other, so a hit in
  // either direction marks both entries. Ranges that merely touch count as overlapping.
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t j = 0; j < count; ++j)
      if (i != j && endInside(i, j)) adjacent[i][j] = adjacent[j][i] = 1;

  std::vector<int> label(count, 0);
  int labels = 0;
  // Depth-first walk that gives one label to everything reachable, so chained ranges join: 4 to 5,
  // 4.8 to 6 and 5.9 to 7 GHz become 4 to 7 GHz although the outer two never meet. Label 0 means
  // not yet visited and also stops the recursion from looping.
  std::function<void(std::size_t)> visit = [&](std::size_t v) {
    label[v] = labels;
    for (std::size_t w = 0; w < count; ++w)
      if (adjacent[v][w] && label[w] == 0) visit(w);
  };
  for (std::size_t v = 0; v < count; ++v) {
    if (label[v] != 0) continue;
    ++labels;
    visit(v);
  }

  std::vector<Interval> hulls;
  for (int l = 1; l <= labels; ++l) {
    Interval hull;
    bool first = true;
    for (std::size_t v = 0; v < count; ++v) {
      if (label[v] != l) continue;
      if (first)
        hull = Ordered(vertices[v]->vcoRange.low, vertices[v]->vcoRange.high);
      else
        hull.Extend(vertices[v]->vcoRange);
      first = false;
    }
    hulls.push_back(hull);
  }
  std::stable_sort(hulls.begin(), hulls.end(),
                   [](const Interval& a, const Interval& b) { return a.low < b.low; });
  return hulls;
}

}  // namespace

std::string TranslationLoopConfig::BuildLOListReport() {
  subBands.DeleteAll();
  const double n = GetMinimumN();
  // PD range times N is the IF range. If it misses the chip's IF range, the result is (0, 0),
  // every v below shrinks to a point and no band is added.
  Interval ifUsed = Clipped(Ordered(pdRange.low * n, pdRange.high * n), ifRange);
  for (double s : {-1.0, 1.0}) {
    for (int i = 0; i < loFrequencies.n; ++i) {
      const double L = loFrequencies[i];
      for (double multiplier : {1.0, 2.0}) {
        // The doubler limit applies to the frequency before doubling, so an LO of 4.2 GHz can pass
        // both tests and be tried at 4.2 and 8.4 GHz.
        const Interval& accepted = multiplier == 1 ? loRange : loDoublerRange;
        if (!Within(L, accepted)) continue;
        const double lo = multiplier * L;
        // Sign -1 swaps the ends: an IF of 0.1 to 1 GHz below a 5 GHz LO gives 4.9 and 4 GHz,
        // ordered to 4 to 4.9 GHz.
        Interval v = Clipped(Ordered(s * ifUsed.low + lo, s * ifUsed.high + lo), vcoRange);
        if (!HasWidth(v)) continue;
        SubBand band;
        band.kind = mode;
        band.pdSign = s;
        band.loMultiplier = multiplier;
        band.loFrequency = L;
        band.n = n;
        band.vcoRange = v;
        // Worked back from the clipped VCO range, so it holds just the PD frequencies that are
        // really used.
        band.pdRangeUsed = Interval((v.low - lo) * s / n, (v.high - lo) * s / n);
        AppendSubBand(band);
      }
    }
  }
  return ReportText(true);
}

std::string TranslationLoopConfig::BuildLORangeReport() {
  subBands.DeleteAll();
  const double n = GetMinimumN();
  for (double s : {-1.0, 1.0}) {
    // The PD frequency is fixed here, so the IF is one signed offset and the LO sweeps instead.
    const double F = s * n * pdFrequency;
    const Interval r = Clipped(Ordered(loUserRange.low, loUserRange.high), loRange);
    // Cut from r, not from the user range, so a doubled LO has to meet both input limits.
    const Interval r2 = Clipped(r, loDoublerRange);
    for (double multiplier : {1.0, 2.0}) {
      const Interval& lo = multiplier == 1 ? r : r2;
      Interval v = Clipped(Ordered(multiplier * lo.low + F, multiplier * lo.high + F), vcoRange);
      if (!HasWidth(v)) continue;
      SubBand band;
      band.kind = mode;
      band.pdFrequency = pdFrequency;
      band.loMultiplier = multiplier;
      band.pdSign = s;
      band.n = n;
      band.vcoRange = v;
      // Undoes the offset and the doubling to get the LO input range that gives the clipped VCO
      // range.
      band.loRangeUsed = Interval((v.low - F) / multiplier, (v.high - F) / multiplier);
      AppendSubBand(band);
    }
  }
  return ReportText(false);
}

std::string TranslationLoopConfig::ReportText(bool loList) const {
  std::string text = loList ? "\r\nVCO Frequencies that will lock with this configuration\r\n"
                            : "\r\nVCO Frequencies that will lock with this configuraiton\r\n";
  for (const SubBand* b = subBands.head; b; b = b->next) text += SubBandLine(*b) + "\r\n";
  text += "\n\r\nConsolidating coverage bands, total VCO coverage:\r\n";
  for (const Interval& hull : ConsolidatedCoverage(subBands))
    text += (loList ? "\t" : "") + hull.Format(1) + "\r\n";
  text += "\n";
  if (!loList) return text;

  SimpleIntervalList gaps;
  gaps.Add(vcoRange1);
  std::string required = vcoRange1.Format(2);
  if (twoVCORanges) {
    gaps.Add(vcoRange2);
    required += " and\r\n " + vcoRange2.Format(2);
  }
  // Bands may overlap or reach past the required ranges; what survives all the subtractions is the
  // uncovered part.
  for (const SubBand* b = subBands.head; b; b = b->next) gaps.Subtract(b->vcoRange);
  // A remainder totalling under 1 Hz counts as full coverage, so rounding at band edges is not
  // reported as a gap.
  if (gaps.TotalLength() < 1) {
    text += "VCO can lock over required range:\r\n" + required + "\r\n";
    return text;
  }
  text += "Required VCO range:\r\n" + required + "\r\n\r\n";
  text += gaps.count == 1 ? "VCO cannot lock at frequencies in range:\r\n"
                          : "VCO cannot lock at frequencies in ranges:\r\n";
  gaps.Sort();
  for (int i = 0; i < gaps.count; ++i) text += "\t" + gaps.GetAt(i).Format(1) + "\r\n";
  return text;
}
