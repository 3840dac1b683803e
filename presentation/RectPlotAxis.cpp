// Axis scaling, mapping, tic walks and captions with SI prefixes.
#include "presentation/RectPlotAxis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "foundation/FormatValue.h"
#include "presentation/AxisSettings.h"

namespace {

// Pixels stay well inside int, and the clipper's 64-bit products of two
// coordinate differences cannot overflow.
constexpr double kPixelLimit = 1.0e9;

int ToPixel(double v) {
  if (std::isnan(v)) return static_cast<int>(-kPixelLimit);
  return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

// Decimal places that show a step of q: the place of the second significant
// digit when it or the third is not zero, else the place of the first; 0..4.
int DecimalsOfStep(double q) {
  // Six decimals as "%12.6f" writes them, in the C locale whatever the process's.
  char text[400];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, q, std::chars_format::fixed, 6);
  if (end.ec != std::errc()) return 4;
  std::string digits;
  int pointAt = -1;
  for (const char* c = text; c != end.ptr; ++c) {
    if (*c == '.') {
      pointAt = static_cast<int>(digits.size());
    } else if (*c >= '0' && *c <= '9') {
      digits += *c;
    }
  }
  if (pointAt < 0) pointAt = static_cast<int>(digits.size());
  // Place of digit i: its position after the point, zero or negative before it.
  auto place = [pointAt](std::size_t i) { return static_cast<int>(i) - pointAt + 1; };
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 4;
  const char d2 = first + 1 < digits.size() ? digits[first + 1] : '0';
  const char d3 = first + 2 < digits.size() ? digits[first + 2] : '0';
  const int decimals = (d2 != '0' || d3 != '0') ? place(first + 1) : place(first);
  return std::clamp(decimals, 0, 4);
}

}  // namespace

RectPlotAxis::RectPlotAxis() { Recalc(); }

void RectPlotAxis::SetTitle(const std::string& text) {
  title = text;
  showLabel = 1;
}

void RectPlotAxis::SetPixelRange(int startPixel, int stopPixel) {
  if (startPixel == stopPixel) return;
  start = startPixel;
  stop = stopPixel;
  Recalc();
}

void RectPlotAxis::Recalc() {
  const double span = static_cast<double>(stop) - start;
  if (logScale) {
    scale = span / std::log(xMax / xMin);
    offset = start - std::log(xMin) * scale;
    xMaxPlus = xMax * 1.0000001;
    UpdateLogLabel();
  } else {
    scale = span / (xMax - xMin);
    xMaxPlus = xMax + 0.001 * xMajorTic;
    UpdateLinearLabel();
  }
}

// A range that rounds to one power of ten has no span to map; it is widened
// by a decade each way.
void RectPlotAxis::SetDecades(int low, int high) {
  if (low >= high) {
    low -= 1;
    high += 1;
  }
  nMin = low;
  nMax = high;
  xMin = std::pow(10.0, nMin);
  xMax = std::pow(10.0, nMax);
  numDivs = static_cast<int>(std::floor(std::log10(xMax / xMin) + 0.5));
}

bool RectPlotAxis::AutoScale(double low, double high, double minTic) {
  // Limits that are not finite numbers have no tics to divide into: the axis keeps its range.
  if (!std::isfinite(low) || !std::isfinite(high)) return false;
  // Data of a range that runs from high to low scales the axis as the same limits in order would.
  if (low > high) std::swap(low, high);
  if (logScale) {
    if (high <= 0) {
      low = 1;
      high = 10;
    } else if (low <= 0) {
      low = high * 0.1;
    }
    SetDecades(static_cast<int>(std::floor(std::log10(low))), static_cast<int>(std::ceil(std::log10(high))));
    if (autoScale) numMinorTics = numDivs <= 1 ? 9 : numDivs <= 3 ? 3 : 0;
    BuildMinorTics();
    Recalc();
    autoScale = 1;
    return true;
  }
  double d = (high - low) / 10;
  if (d == 0 || d < (std::fabs(low) + std::fabs(high)) * 1e-11) {
    d = 0.1 * std::fabs(high);
    if (d == 0) d = 1;
    high += 5 * d;
    low -= 5 * d;
  }
  const double lg = std::log10(d);
  const double e = std::floor(lg);
  const double f = lg - e;
  const double m = f < 0.08 ? 1 : f < 0.302 ? 2 : f < 0.699 ? 5 : 10;
  double step = std::pow(10.0, e) * m;
  if (minTic > 0 && minTic > step) {
    const double c = (low + high) / 2;
    low = c - 2 * minTic;
    high = c + 2 * minTic;
    step = minTic;
  }
  const double lowLimit = std::floor(low / step) * step;
  const double highLimit = std::ceil(high / step) * step;
  const double divisions = std::floor((highLimit - lowLimit) / step + 0.5);
  // A span beyond the largest double, or a step below the smallest, divides
  // into no countable number of tics.
  if (!(step > 0) || !(divisions >= 1 && divisions <= kMaxMajorTics)) return false;
  centreSpan = 0;
  xMajorTic = step;
  xMin = lowLimit;
  xMax = highLimit;
  numDivs = static_cast<int>(divisions);
  numMinorTics = 0;
  Recalc();
  autoScale = 1;
  return true;
}

int RectPlotAxis::SetLinearRange(double a, double b, int centreSpanGiven, int divisions, int minorTicCount) {
  // Limits that are not finite numbers, or too far apart for a double, span
  // nothing that can be divided.
  const bool spans = std::isfinite(centreSpanGiven ? (a + b / 2) - (a - b / 2) : b - a);
  if (centreSpanGiven && (b == 0 || !spans)) return kZeroSpan;
  if (!centreSpanGiven && (a == b || !spans)) return kEqualLimits;
  // No divisions would make the major step infinite.
  if (divisions > 50 || divisions < 1) return kBadDivisions;
  if (minorTicCount > 10) return kBadMinorTics;
  logScale = 0;
  if (centreSpanGiven) {
    xSpan = b;
    xCentre = a;
    xMin = a - b / 2;
    xMax = a + b / 2;
    centreSpan = 1;
  } else {
    xMin = a;
    xMax = b;
    centreSpan = 0;
  }
  numDivs = divisions;
  numMinorTics = minorTicCount;
  xMajorTic = (xMax - xMin) / divisions;
  Recalc();
  autoScale = 0;
  return kOk;
}

int RectPlotAxis::SetLogRange(double low, double high, int minorPerDecade) {
  // Limits that are not finite numbers have no decade.
  if (!(high > 0) || !std::isfinite(high)) return kHighNotPositive;
  if (!(low > 0) || !std::isfinite(low)) return kLowNotPositive;
  if (low >= high) return kLowNotBelowHigh;
  if (minorPerDecade != 0 && minorPerDecade != 3 && minorPerDecade != 9) return kBadMinorPerDecade;
  logScale = 1;
  // A limit within a hundredth of a decade of a power of ten is that power.
  SetDecades(static_cast<int>(std::floor(std::log10(low) + 0.01)),
             static_cast<int>(std::ceil(std::log10(high) - 0.01)));
  numMinorTics = minorPerDecade;
  Recalc();
  autoScale = 0;
  BuildMinorTics();
  return kOk;
}

bool RectPlotAxis::SetLogMode(bool force) {
  if (logScale) return true;
  double hi = xMax;
  double lo = xMin;
  if (hi <= 0 || lo <= 0) {
    if (!force) return false;
    if (hi <= 0) {
      lo = 1;
      hi = 10;
    }
    if (lo <= 0) lo = hi * 0.1;
  }
  logScale = 1;
  SetDecades(static_cast<int>(std::floor(std::log10(lo))), static_cast<int>(std::ceil(std::log10(hi))));
  numMinorTics = 0;
  Recalc();
  return true;
}

void RectPlotAxis::SetLinearMode() {
  if (!logScale) return;
  logScale = 0;
  Recalc();
}

int RectPlotAxis::ValueToPixel(double x) const {
  if (logScale) return ToPixel(std::trunc(std::log(x) * scale + offset));
  return ToPixel(std::trunc((x - xMin) * scale) + start);
}

double RectPlotAxis::PixelToValue(int p) const {
  if (scale == 0) return 0;
  if (logScale) return std::exp((p - offset) / scale);
  return (p - start) / scale + xMin;
}

double RectPlotAxis::ClampValue(double x) const {
  return std::clamp(x, std::min(xMin, xMax), std::max(xMin, xMax));
}

int RectPlotAxis::ClampPixel(int p) const {
  return std::clamp(p, std::min(start, stop), std::max(start, stop));
}

double RectPlotAxis::GetCentre() const {
  if (logScale) return std::sqrt(std::fabs(xMin * xMax));
  return (xMin + xMax) / 2;
}

double RectPlotAxis::GetMin() const {
  majorTicsGiven_ = 1;
  return xMin;
}

bool RectPlotAxis::NextMajorTic(double& x) const {
  if (logScale) {
    x = 10 * x;
  } else {
    x = x + xMajorTic;
    if (std::fabs(x) < 1e-5 * xMajorTic) x = 0;
  }
  // A step kept from a much narrower range would walk for ever.
  if (++majorTicsGiven_ > kMaxMajorTics) return false;
  return x <= xMaxPlus;
}

void RectPlotAxis::BuildMinorTics() {
  const int n = numMinorTics;
  if (n <= 1) return;
  minorTicValues.Resize((n - 1) * numDivs);
  int k = 0;
  double v = xMin;
  for (int decade = 0; decade < numDivs; ++decade, v *= 10) {
    if (n == 3) {
      minorTicValues[k++] = 2 * v;
      minorTicValues[k++] = 5 * v;
    } else {
      for (int m = 2; m <= 9 && k < minorTicValues.n; ++m) minorTicValues[k++] = m * v;
    }
  }
}

void RectPlotAxis::ResetMinorTics() {
  // Minor tics belong to log ranges; a linear axis must not hand out a list
  // left from an earlier log range.
  nTicIterator = (numMinorTics == 0 || !logScale) ? minorTicValues.n : 0;
}

bool RectPlotAxis::NextMinorTic(double& x) {
  if (nTicIterator >= minorTicValues.n) return false;
  x = minorTicValues[nTicIterator++];
  return true;
}

void RectPlotAxis::UpdateLinearLabel() {
  const double m = std::max(std::fabs(xMin), std::fabs(xMax)) / 1.2;
  double factor = 1;
  if (units.empty()) {
    label = title;
    tickFormat = (engMultipliers && (m < 0.001 || m > 1000)) ? FormatValueFlags::SIPrefix : 0;
  } else {
    const char letter = SIPrefixLetter(m);
    if (!letter) {
      label = title + " (" + units + ")";
      tickFormat = engMultipliers ? FormatValueFlags::SIPrefix : 0;
    } else {
      label = title + " (" + letter + units + ")";
      factor = std::pow(10.0, SIPrefixExponent(letter));
      tickFormat = 0;
    }
  }
  dTicScale = factor;
  const double q = xMajorTic / factor;
  if (std::fabs(q) < 1000) {
    tickDigits = DecimalsOfStep(q);
    tickFormat |= FormatValueFlags::FixedDecimals;
  } else {
    const double ratio = std::max(std::fabs(xMin), std::fabs(xMax)) / std::fabs(xMajorTic);
    const double digits = std::floor(std::log10(ratio) + 0.5) + 1;
    // A step that is not a finite number leaves nothing to count digits by.
    tickDigits = std::isfinite(digits) ? static_cast<int>(std::clamp(digits, 1.0, 8.0)) : 1;
  }
}

void RectPlotAxis::UpdateLogLabel() {
  double factor = 1;
  const int g1 = nMin / 3;
  const int g2 = nMax / 3;
  if (units.empty() || g1 != g2) {
    label = units.empty() ? title : title + " (" + units + ")";
    tickFormat = engMultipliers ? FormatValueFlags::SIPrefix : 0;
  } else {
    tickFormat = 0;
    const char letter = SIPrefixLetterOfGroup(g1);
    if (letter) {
      label = title + " (" + letter + units + ")";
      factor = std::pow(10.0, SIPrefixExponent(letter));
    } else {
      label = title + " (" + units + ")";
    }
  }
  dTicScale = factor;
  tickDigits = 1;
}

std::string RectPlotAxis::FormatTicValue(double x) const {
  std::string out;
  FormatValue(out, x / dTicScale, tickDigits, "", static_cast<unsigned>(tickFormat));
  return out;
}

std::string RectPlotAxis::FormatValueWithUnits(double x, int extraDigits) const {
  std::string out;
  const unsigned flags =
      static_cast<unsigned>(tickFormat) | (engMultipliers ? FormatValueFlags::SIPrefix : 0u);
  FormatValue(out, x, tickDigits + extraDigits, units.c_str(), flags);
  return out;
}

void RectPlotAxis::GetSettings(AxisSettings& s) const {
  s.showLabel = showLabel;
  s.units = units;
  s.ticScale = dTicScale;
  s.autoScale = autoScale;
  s.centreSpan = centreSpan;
  s.logScale = logScale;
  s.engMultipliers = engMultipliers;
  s.byDivisions = byDivisions;
  s.numDivs = numDivs;
  s.minorTics = numMinorTics;
  s.minorPerDecade = numMinorTics;
  s.low = centreSpan ? xCentre : xMin;
  s.high = centreSpan ? xSpan : xMax;
  if (numDivs > 0) s.divisionSize = (centreSpan ? xSpan : xMax - xMin) / numDivs;
}

void RectPlotAxis::ApplySettings(const AxisSettings& s) {
  showLabel = s.showLabel;
  units = s.units;
  dTicScale = s.ticScale;
  engMultipliers = s.engMultipliers;
  byDivisions = s.byDivisions;
  if (s.logScale) {
    SetLogRange(s.low, s.high, s.minorPerDecade);
  } else {
    SetLinearRange(s.low, s.high, s.centreSpan, s.numDivs, s.minorTics);
  }
  autoScale = s.autoScale;
}
