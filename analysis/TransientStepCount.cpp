// The step-count limit of the transient run.
#include "analysis/TransientStepCount.h"

#include <charconv>

namespace {

// C-locale text that keeps a time of any size readable: "1e-12 s", "0.01 s".
std::string Seconds(double x) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 6).ptr;
  return std::string(text, end) + " s";
}

}  // namespace

std::string TransientStepCountError(double stopTime, double maxStep) {
  if (!(stopTime > 0 && maxStep > 0) || stopTime / maxStep <= kMaxTransientSteps) return {};
  return "Max Time Step " + Seconds(maxStep) + " is too small for Stop Time " + Seconds(stopTime) +
         ": more than 1e8 steps";
}
