// The continued-fraction search for an exact second modulus or channel count, and its outcome text.
#include "wizard/ExactFreqCalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/FormatValue.h"
#include "platform/core/MessageSink.h"

namespace {

// Reduces the ratio of channel spacing to phase-detector frequency to a fraction p/q and offers q
// as MOD2 or as the number of channels per Fpd. An accepted change passes through CheckUpdate into
// Calculate, which stores the result, the outcome text, the failure mark and the OK state, then
// calls the calculated callback. The caller sets the mode, the limit and the inputs before Open
// and collects the results through Accept. The calculating_ flag spans a calculation, so a value
// written inside it does not start another.
constexpr const char* kNoConvergence =
    "Algorithm failed to converge, try to calculate manually or change inputs";

std::string Hz(double value, int minDigits, int maxDigits) {
  std::string text;
  // Both digit counts share one word, the minimum in the low four bits: 2 and 4 give 0x42. A
  // minimum above 15 would spill into the maximum.
  FormatValue(text, value, minDigits | (maxDigits << 4), "Hz",
              FormatValueFlags::SIPrefix | FormatValueFlags::AutoDigits);
  return text;
}

template <typename... Args>
std::string Printf(const char* format, Args... args) {
  char text[600];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

ExactFreqCalc::ExactFreqCalc() {
  Value(kFpd).Init("Fpd", this, kFpd, "Hz", 2e7, ELDoubleFlags::EngMultipliers, 0);
  Value(kSpacing).Init("Channel Spacing", this, kSpacing, "Hz", 100000, ELDoubleFlags::EngMultipliers, 0);
  for (int id : {kFpd, kSpacing}) Value(id).SetDisplayFormat(1, 3, 11);
  Value(kResult).Init("MOD2", this, kResult, "", 64, ELDoubleFlags::Integer, 0);
  Value(kResult).SetStepIncrement(1);
}

int ExactFreqCalc::CheckUpdate(int id) {
  // A frequency at or below 0 (or not a number) would divide by zero or give no fraction at all.
  if (id == kFpd && !(Get(kFpd) > 0)) {
    platform::ShowMessageBox("Phase Detector Frequency must be > 0", platform::MessageButtons::Ok);
    return 0;
  }
  if (id == kSpacing && !(Get(kSpacing) > 0)) {
    platform::ShowMessageBox("Channel Spacing must be > 0", platform::MessageButtons::Ok);
    return 0;
  }
  if (!calculating_) Calculate();
  return 1;
}

void ExactFreqCalc::Open() {
  Value(kSpacing).SetValue(spacing, 1);
  Value(kFpd).SetValue(fpd, 1);
  Calculate();
  // The user confirms with a calculation of their own.
  okEnabled_ = false;
}

// Fpd is not copied back to its member; the dialog tells the user to repeat a significant change
// on the Frequency page.
void ExactFreqCalc::Accept() {
  spacing = Get(kSpacing);
  result = static_cast<int>(std::trunc(Get(kResult)));
}

void ExactFreqCalc::Approximate(double spacingIn, double fpdIn, long long* p, long long* q) {
  double x = spacingIn / fpdIn;
  // No fraction for a ratio that is not a positive number: q = 0 reads as no convergence.
  if (!(x > 0) || !std::isfinite(x)) {
    *p = 0;
    *q = 0;
    return;
  }
  // The first reciprocal is 1/x itself, so the limit must admit it: 10 kHz on 26 MHz gives 2600,
  // and a fixed 1000 would stop the search at 0/1.
  const double limit = std::trunc(std::max(1000.0, 1 / x + 1));
  // Convergents beyond this no longer fit the integers they are kept in.
  constexpr double kLargest = 4e18;
  // Seeds of the recurrence, in which each quotient builds the next convergent from the last two.
  // A ratio of 0.3 starts with 0/1 and 1/3 and ends at 3/10.
  long long p1 = 1, p2 = 0, q1 = 0, q2 = 1;
  for (int i = 0; i < 60; ++i) {
    const double a = std::floor(x);
    // Tested in floating point before the integer products, which could overflow. On a break the
    // previous convergent stands.
    if (a * static_cast<double>(p1) + static_cast<double>(p2) > kLargest ||
        a * static_cast<double>(q1) + static_cast<double>(q2) > kLargest)
      break;
    const long long ai = static_cast<long long>(a);
    const long long pi = ai * p1 + p2;
    const long long qi = ai * q1 + q2;
    p2 = p1;
    p1 = pi;
    q2 = q1;
    q1 = qi;
    const double remainder = x - a;
    if (remainder == 0) break;
    const double next = 1 / remainder;
    // A huge next quotient means the remainder is down at rounding noise, so the fraction found so
    // far is taken as the ratio.
    if (next > limit) break;
    x = next;
  }
  *p = p1;
  *q = q1;
}

void ExactFreqCalc::Calculate() {
  calculating_ = true;
  const double f = Get(kFpd);
  const double s = Get(kSpacing);
  long long p = 0, q = 0;
  Approximate(s, f, &p, &q);
  Value(kSpacing).FormatText();
  const std::string shown = Value(kSpacing).GetText();
  failed = 0;
  okEnabled_ = true;
  const int pi = static_cast<int>(p);
  const int qi = static_cast<int>(q);
  if (!channelsMode) {
    long long mod2 = q;
    // Up to 24 factors of two are dropped to fit the limit: 6000 with a maximum of 4095 becomes
    // 3000. The full modulus is the product with mod1, which has to carry the dropped factors. An
    // odd value above the limit stays and fails below.
    for (int i = 0; i < 24 && mod2 % 2 == 0 && mod2 > maxValue; ++i) mod2 /= 2;
    if (mod2 < 0) mod2 = 0;
    Value(kResult).SetValue(static_cast<double>(mod2), 1);
    const double resolution = mod2 ? f / (static_cast<double>(mod2) * mod1) : f / mod1;
    if (mod2 > 0 && mod2 <= maxValue) {
      outcome_ = Printf(
          "Setting MOD2 = %d allows exact multiples of %s to be achieved\r\n  Calculate FRAC1 and FRAC2 "
          "using "
          "datasheet\r\n  Frequency resolution achieved = %s\r\n  Channel spacing of %s is achieved as %d/%d "
          "Fpd",
          static_cast<int>(mod2), shown.c_str(), Hz(resolution, 2, 4).c_str(), shown.c_str(), pi, qi);
    } else {
      // maxValue starts at -1, so until the caller sets it even a good fraction ends here.
      outcome_ =
          mod2 > maxValue
              ? Printf("Cannot achieve exact frequencies as required value of MOD2 exceeds max value of %d",
                       maxValue)
              : std::string(kNoConvergence);
      okEnabled_ = false;
      failed = 1;
    }
  } else {
    const long long n = std::max(0LL, q);
    Value(kResult).SetValue(static_cast<double>(n), 1);
    const int ni = static_cast<int>(n);
    if (n > 0 && n <= maxValue) {
      if (p == 1) {
        outcome_ = Printf(
            "Setting Nch / Fpd = %d allows exact multiples of %s to be achieved\r\n  Channel spacing of %s "
            "is "
            "achieved as %d/%d Fpd",
            ni, shown.c_str(), shown.c_str(), pi, qi);
      } else {
        // With p above 1 the spacing spans several channels: 6 MHz on 20 MHz is 3/10, so ten
        // channels of 2 MHz are needed and every third is used.
        std::string ordinal;
        FormatOrdinal(ordinal, pi);
        outcome_ = Printf(
            "Setting Nch / Fpd = %d allows exact multiples of %s to be achieved\r\n  Frequency resolution "
            "achieved = %s, use every %s channel\r\n  Channel spacing of %s is achieved as %d/%d Fpd",
            ni, shown.c_str(), Hz(f / static_cast<double>(n), 2, 10).c_str(), ordinal.c_str(), shown.c_str(),
            pi, qi);
      }
    } else {
      outcome_ =
          n > maxValue
              ? Printf("Cannot achieve exact frequencies as Nchannels required exceeds max value of %d",
                       maxValue)
              : std::string(kNoConvergence);
      okEnabled_ = false;
      failed = 1;
    }
  }
  // Cleared before the callback, so a listener that changes a value gets a new calculation.
  calculating_ = false;
  if (calculated) calculated();
}
