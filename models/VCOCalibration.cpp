// VCO: what the time-domain simulation needs to emulate a chip's band calibration.
#include <algorithm>
#include <cmath>

#include "foundation/IntegerTools.h"
#include "models/ModelHost.h"
#include "models/VCO.h"

namespace {

// The successive-approximation trial of a `bits`-bit code settling on s.
int Sar(int step, int s, int bits) { return SuccessiveApproximationCode(step, s, 1 << bits); }

}  // namespace

// An index outside the list is clamped: with 10 bands, 12 gives the a0 of band 9 and -3 that of
// band 0. An empty list gives 0.
double VCO::TrialBandFrequency(int band) const {
  if (bands.n == 0) return 0;
  // Library data with fewer bands than the search expects tries the nearest band.
  return bands[std::clamp(band, 0, bands.n - 1)].a0;
}

// Retraces the search that ends on selectedBand, so the band must be chosen beforehand. k counts
// steps from 1. f is used only by the models that divide a core into sub-bands.
double VCO::GetBandSearchTrialFrequency(int k, double f) {
  if (tuningLaw != kMultiband) return 0;
  const int s = selectedBand;
  switch (mbModel) {
    case 1:
      // A halving search over eight bands, where the first two steps both try band 3. For s = 6
      // the bands tried are 3, 3, 5, 6, 6; for s = 3 they are 3, 3, 1, 2, 3.
      if (k == 1 || k == 2) return TrialBandFrequency(3);
      if (k == 3) return TrialBandFrequency(s < 4 ? 1 : 5);
      if (k == 4) return TrialBandFrequency(s & ~1);
      if (k == 5) return TrialBandFrequency(s);
      return 0;
    case 2: {
      if (k < 1 || k > 10) return 0;
      // Two steps share one level of the halving, and the loop replays the earlier decisions from
      // s. With 16 bands and s = 10, steps 1 and 2 try band 7, steps 3 and 4 band 11, steps 5 and
      // 6 band 9, then band 10.
      const int level = (k + 1) / 2;
      int lo = 0, hi = bands.n - 1;
      int mid = (lo + hi) / 2;
      for (int j = 1; j < level; ++j) {
        if (s >= mid) {
          lo = mid;
        } else {
          hi = mid;
        }
        mid = (lo + hi) / 2;
      }
      return TrialBandFrequency(mid);
    }
    case 3: {
      if (k > 6) return GetFrequencyAtVoltage(2.0);
      // The 6-bit code can exceed the number of bands, so it is wrapped: code 32 with 20 bands
      // becomes 12, then moves up by coreFirstBand. The minimum of 1 keeps the remainder from
      // dividing by zero.
      const int count = coreBandCount > 0 ? coreBandCount : std::max(bands.n, 1);
      return TrialBandFrequency(Sar(k, s, 6) % count + coreFirstBand);
    }
    case 4: {
      // mbArg1 sets the length of the search: 5 gives five steps, 6 and 7 give six, and 7 adds a
      // seventh step on the final band.
      const int bits = mbArg1 == 5 ? 5 : 6;
      if (mbArg1 < 5 || mbArg1 > 7) return 0;
      if (mbArg1 == 7 && k == 7) return TrialBandFrequency(s);
      if (k < 1 || k > bits) return 0;
      return TrialBandFrequency(Sar(k, s, bits));
    }
    case 5:
    case 6:
    case 7:
    case 8:
    case 11:
    case 12: {
      if (currentCore < 0) return 0;
      int step = k;
      if (mbOptions & MBO_AUTO_VCOSEL) {
        // The first c steps look for the core, and the rest search inside it. With 3 cores c is 2,
        // so steps 1 and 2 return the fmin of a trial core and step 3 becomes step 1 of the
        // sub-band search.
        const int c = IntLog2(NextPowerOfTwo(cores.n));
        if (k <= c) {
          const int core = SuccessiveApproximationCode(k, currentCore, cores.n);
          return cores[std::clamp(core, 0, cores.n - 1)].fmin;
        }
        step = k - c;
      }
      const VCOCore& core = cores[currentCore];
      return core.GetTrialEdge(step, core.GetSubBand(f));
    }
    default:
      return 0;
  }
}

int VCO::GetMinBandSelectClockDivider() const {
  if (tuningLaw != kMultiband) return 1;
  const double fPD = host ? host->GetPDFrequency() : 0;
  // The small subtraction keeps rounding noise from raising an exact ratio: 10.0000000001 stays
  // 10, while 10.1 becomes 11. Without a host the ratio is 0, and so is b.
  const int b = static_cast<int>(std::ceil(fPD / bandClockLimit - 1e-6));
  const int x = std::max(b, 1);
  switch (mbModel) {
    case 1:
      return NextPowerOfTwo(x);
    case 3:
    case 5:
      // For these two models bandClockLimit is itself the divider, and the phase detector
      // frequency plays no part.
      return static_cast<int>(bandClockLimit);
    case 7: {
      const double fREF = host ? host->GetReferenceFrequency() : 0;
      const int c = static_cast<int>(std::ceil(fREF / bandClockLimit - 1e-6));
      return c < 2 ? 1 : c <= 4 ? 4 : c <= 16 ? 16 : 32;
    }
    case 8: {
      // Picks the smaller fitting value of a power of two and three times a power of two. For b =
      // 10, p is 16 and t is 3 * 4 = 12, so 12 is used. The result is then held within 8 to 384.
      const int p = NextPowerOfTwo(b);
      const int t = 3 * NextPowerOfTwo(b / 3);
      const int r = b <= t && t < p ? t : p;
      return std::clamp(r, 8, 384);
    }
    case 9:
    case 10:
      return 1;
    default:
      return x;
  }
}

int VCO::GetBandSelectCycleFactor() const {
  if (tuningLaw != kMultiband) return 1;
  return mbModel == 4 ? 4 : mbModel == 6 ? 16 : mbModel == 8 ? 2 : 1;
}

int VCO::GetAuxBandSelectDivider() const {
  if (tuningLaw != kMultiband || mbModel != 7) return 1;
  const double fPD = host ? host->GetPDFrequency() : 0;
  const int c = static_cast<int>(std::ceil(std::log2(fPD / secondClockLimit)));
  if (c == 5) return 32;
  return 1 << std::clamp(c - 1, 0, 8);
}

bool VCO::HasBandSelectTiming() const {
  if (tuningLaw != kMultiband) return false;
  switch (mbModel) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 11:
    case 12:
      return true;
    default:
      return false;
  }
}

bool VCO::StartAtCalibrationVoltage(bool enable, Vector<double>& state, double* V, double* f) {
  // On false the state, *V and *f are left untouched, so the caller must have its own starting
  // values.
  if (!enable || tuningLaw != kMultiband || (mbModel != 3 && mbModel != 4)) return false;
  *V = calibrationVoltage;
  *f = SetStateFromVoltage(state, *V);
  return true;
}

void VCO::GetAdjacentBandFrequencies(double f, int side, double* fa, double* fb) {
  if ((mbModel >= 5 && mbModel <= 8) || mbModel == 11 || mbModel == 12) {
    // With no current core, *fa and *fb are not written.
    if (currentCore >= 0) cores[currentCore].GetSubBandEdges(f, fa, fb);
    return;
  }
  // FindBand also updates the current core and its band range, so this query can change the VCO's
  // state.
  const int b = FindBand(f, side);
  if (b >= 1) {
    *fa = bands[b - 1].a0;
    *fb = bands[b].a0;
    return;
  }
  double V = 0;
  if (bands[1].InverseLookup(bands[0].a0, &V)) {
    *fa = bands[0].Evaluate(V);
    *fb = bands[0].a0;
  } else {
    *fa = bands[0].a0;
    *fb = bands[1].a0;
  }
}
