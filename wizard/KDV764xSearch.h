// KDV764xSearch: the reachable divider settings of a converter chip's clock PLL, found, sorted and merged.
#pragma once

#include <vector>

// One reachable setting of the clock PLL.
struct KDV764xCandidate {
  static constexpr int kHidden = 0x1;  // merged into an equivalent setting

  int flags = 0;
  int R = 0;
  int N = 0;  // the feedback counter; the total feedback division is N x P
  int P = 0;  // the prescaler value that realises N x P
  int D = 0;
  double reference = 0;
  double pd = 0;
  double vco = 0;
  double converterClock = 0;

  bool IsHidden() const { return (flags & kHidden) != 0; }
};

// What a candidate must satisfy; all bounds inclusive except the exclusion band.
struct KDV764xSearchLimits {
  double vcoLow = 0;
  double vcoHigh = 0;
  double pdLow = 0;
  double pdHigh = 0;
  bool exclusion = false;
  double exclusionVcoLow = 9.96e9;
  double exclusionVcoHigh = 10.87e9;
  double exclusionPdAbove = 225e6;

  bool Passes(double vco, double pd) const;
};

class KDV764xSearch {
 public:
  // Divider structures: kind 1 has a prescaler of 5, 7, 8 or 11; kind 2 a fixed 8.
  static constexpr int kMaxSteps = 4000;

  // Which end the user gives.
  static constexpr int kReferenceGiven = 1;
  static constexpr int kConverterClockGiven = 2;

  KDV764xSearch(int kind, const KDV764xSearchLimits& limits) : kind_(kind), limits_(limits) {}

  // Fills `out` afresh with every setting reaching `given` (the reference for kReferenceGiven, the
  // converter clock for kConverterClockGiven) over the allowed D and R values, in list order. The
  // D and R steps are counted together and the search stops once they pass kMaxSteps.
  void Search(int specification, double given, const std::vector<double>& dValues,
              const std::vector<double>& rValues, std::vector<KDV764xCandidate>& out);
  // Sorts by converter clock (reference given) or by reference (converter clock given), then hides
  // each setting that has the same overall ratio as its neighbour and the lower PD frequency.
  static void SortAndMerge(int specification, std::vector<KDV764xCandidate>& candidates);
  // The visible candidates in order.
  static std::vector<const KDV764xCandidate*> Visible(const std::vector<KDV764xCandidate>& candidates);

  int StepsTaken() const { return steps_; }

 private:
  int kind_;
  KDV764xSearchLimits limits_;
  int steps_ = 0;
};
