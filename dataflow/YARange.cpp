// Iteration, lookup, interpolation and text form of the three range kinds.
#include "dataflow/YARange.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"

namespace {

// Default stream formatting of a double (six significant digits), without
// depending on the stream's locale.
std::string Num(double v) {
  // Six significant digits in general form take little more than a dozen characters even with sign
  // and exponent, so the buffer is large enough and the error code is not examined.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

}  // namespace

// ---------------------------------------------------------------- base

double YARange::InterpolateLinear(double x, const Vector<double>* values) const {
  // Interval clamps its copy of x and gives the left index and the fraction t, so x outside the
  // range takes an end value. Neighbours 10 and 20 with t = 0.25 give 12.5. Both i and i + 1 are
  // read, so at least two values are needed.
  int i = 0;
  double t = Interval(&x, &i);
  return (1.0 - t) * (*values)[i] + t * (*values)[i + 1];
}

// Interpolates between the log10 of the magnitudes, so the answer is a scaled logarithm and not a
// value. Neighbours 1 and 100 with scale 20, offset 0 and t = 0.5 give 20. The offset is added
// before the logarithm; a positive one keeps a value of zero finite.
double YARange::InterpolateLog(double x, const Vector<double>* values, double scale, double offset) const {
  int i = 0;
  double t = Interval(&x, &i);
  return scale * ((1.0 - t) * std::log10(std::fabs((*values)[i]) + offset) +
                  t * std::log10(std::fabs((*values)[i + 1]) + offset));
}

// These defaults answer 0 and leave the output unwritten; the linear range overrides GetStep and
// the logarithmic one GetRatio, each answering 1.
int YARange::GetStep(double*) const { return 0; }
int YARange::GetRatio(double*) const { return 0; }

// ---------------------------------------------------------------- linear

YALinearRange::YALinearRange(double start, double stop, int n)
    : start_(start), stop_(stop), count_(n), step_((stop - start) / (n - 1)) {}

YARange* YALinearRange::Clone() const { return new YALinearRange(start_, stop_, count_); }

// Accepts only another linear range; for any other kind it answers 0 and changes nothing. Mode 0
// makes Set derive the step again from the copied count.
int YALinearRange::CopyFrom(const YARange* other) {
  auto* o = dynamic_cast<const YALinearRange*>(other);
  if (o == nullptr) return 0;
  Set(o->start_, o->stop_, o->count_, 0);
  return 1;
}

void YALinearRange::Set(double start, double stop, int n, int mode) {
  start_ = start;
  stop_ = stop;
  if (mode == 0) {
    count_ = n;
    step_ = (stop - start) / (n - 1);
  }
}

bool YALinearRange::First(YARangeIterator& it) const {
  it.x = start_;
  // Half a step past the stop. Next ends the walk by index and not by this limit, so rounding in
  // the accumulated x can neither add nor drop a point.
  it.limit = stop_ + step_ / 2.0;
  it.index = 0;
  it.more = count_ > 0;
  return it.more;
}

void YALinearRange::Next(YARangeIterator& it) const {
  it.x += step_;
  ++it.index;
  it.more = it.index < count_;
}

// Snaps x to the nearest point: adding half a step before the floor turns it into rounding. With
// start 0 and step 10, x = 14 gives index 1 and x = 16 gives index 2. Outside the range x becomes
// the nearer bound.
void YALinearRange::Locate(double* x, int* i) const {
  if (*x <= start_) {
    *x = start_;
    *i = 0;
  } else if (*x >= stop_) {
    *x = stop_;
    *i = count_ - 1;
  } else {
    *i = static_cast<int>(std::floor((*x - start_ + step_ / 2.0) / step_));
    *x = start_ + *i * step_;
  }
}

double YALinearRange::Interval(double* x, int* i) const {
  if (*x <= start_) {
    *x = start_;
    *i = 0;
    return 0.0;
  }
  if (*x >= stop_) {
    *x = stop_;
    *i = count_ - 2;
    // The stop counts as the right end of the last interval, not as the start of another, so that
    // callers can read element i + 1.
    return 1.0;
  }
  // With start 0 and step 10, x = 25 gives b = 2.5, hence interval 2 and fraction 0.5.
  double b = (*x - start_) / step_;
  *i = static_cast<int>(std::floor(b));
  return b - *i;
}

// Unlike Interval this does not clamp: x below the start gives a negative index.
int YALinearRange::IndexOf(double x) const { return static_cast<int>(std::floor((x - start_) / step_)); }

int YALinearRange::GetStep(double* out) const {
  *out = step_;
  return 1;
}

void YALinearRange::Fill(Vector<double>& out, int extra) const {
  out.dimension(count_ + extra);
  double x = start_;
  for (int i = 0; i < count_; ++i, x += step_) out[i] = x;
  // Repeated addition gathers rounding error, so the last point is overwritten with the exact
  // stop.
  if (count_ > 0) out[count_ - 1] = stop_;
}

void YALinearRange::Print(std::ostream& os) const {
  os << "Linear Range from " << Num(start_) << " to " << Num(stop_) << " with " << count_ << " points"
     << std::endl;
}

// ---------------------------------------------------------------- logarithmic

YALogarithmicRange::YALogarithmicRange(double start, double stop, int n, int mode) {
  Set(start, stop, n, mode);
}

YARange* YALogarithmicRange::Clone() const {
  // The count of 2 only satisfies the check in Set. Count and ratio are then copied as they are,
  // which keeps a ratio read from a file and a count of 1, which Set would refuse in mode 0.
  auto* r = new YALogarithmicRange(start_, stop_, 2, 0);
  r->count_ = count_;
  r->ratio_ = ratio_;
  return r;
}

int YALogarithmicRange::CopyFrom(const YARange* other) {
  auto* o = dynamic_cast<const YALogarithmicRange*>(other);
  if (o == nullptr) return 0;
  Set(o->start_, o->stop_, o->count_, 0);
  return 1;
}

void YALogarithmicRange::Set(double start, double stop, int n, int mode) {
  // Bounds outside these would give a NaN or infinite ratio, and from it a count
  // no int holds; the range is left as it was.
  if (!(std::isfinite(start) && std::isfinite(stop) && start > 0.0 && stop >= start))
    throw XError("Logarithmic range needs finite bounds with 0 < start <= stop", 0);
  if (mode == 0 && n < 2) throw XError("Logarithmic range needs at least 2 points", 0);
  if (mode == 1 && n < 1) throw XError("Logarithmic range needs at least 1 point per decade", 0);
  start_ = start;
  stop_ = stop;
  if (mode == 0) {
    count_ = n;
    // n points have n - 1 equal ratios between them: 1 to 1000 with 4 points gives 10.
    ratio_ = std::pow(stop / start, 1.0 / (n - 1));
  } else if (mode == 1) {
    // Reads start_ and stop_, so both must be assigned before this call.
    SetPointsPerDecade(n);
  }
}

void YALogarithmicRange::SetPointsPerDecade(int perDecade) {
  // The single-precision step keeps the grid the one stored designs were
  // computed on.
  if (perDecade < 1) throw XError("Logarithmic range needs at least 1 point per decade", 0);
  double p = static_cast<double>(static_cast<float>(perDecade));
  // The grid indices are whole numbers kept as doubles: over a wide span with a
  // fine grid they leave the int range before the cap applies.
  const double lo = std::floor(std::log10(start_) * p + 1e-6);
  // The 1e-6 here and in lo keeps a bound lying on the grid from gaining a point through rounding.
  // At 1 per decade, 2 to 50 gives lo 0, hi 2 and 3 points; the ratio is then fitted to the real
  // bounds, 5, for 2, 10 and 50.
  const double hi = std::ceil(std::log10(stop_) * p - 1e-6);
  const double count = hi - lo + 1;
  count_ = count > 1000 ? 1001 : static_cast<int>(count);
  ratio_ = std::pow(stop_ / start_, 1.0 / (count_ - 1));
}

bool YALogarithmicRange::First(YARangeIterator& it) const {
  it.x = start_;
  // Midway between the stop and the point that would follow it: stop 100 and ratio 10 give 550.
  // Next goes by the index instead.
  it.limit = stop_ * (ratio_ + 1.0) / 2.0;
  it.index = 0;
  it.more = count_ > 0;
  return it.more;
}

void YALogarithmicRange::Next(YARangeIterator& it) const {
  it.x *= ratio_;
  ++it.index;
  it.more = it.index < count_;
}

// Rounds in the logarithm, so the nearest point is nearest by ratio and not by difference. With
// start 1 and ratio 10, x = 4 goes to 10, although 1 is closer by subtraction.
void YALogarithmicRange::Locate(double* x, int* i) const {
  if (*x <= start_) {
    *x = start_;
    *i = 0;
  } else if (*x >= stop_) {
    *x = stop_;
    *i = count_ - 1;
  } else {
    *i = static_cast<int>(std::floor(std::log(*x / start_) / std::log(ratio_) + 0.5));
    *x = start_ * std::pow(ratio_, *i);
  }
}

double YALogarithmicRange::Interval(double* x, int* i) const {
  if (*x <= start_) {
    *x = start_;
    *i = 0;
    return 0.0;
  }
  if (*x >= stop_) {
    *x = stop_;
    *i = count_ - 2;
    return 1.0;
  }
  // The fraction is logarithmic too: start 1, ratio 10 and x near 31.6 give interval 1 and
  // fraction 0.5. When start equals stop the logarithm of the ratio is 0, but the clamps above
  // have then already returned.
  double e = std::log(*x / start_) / std::log(ratio_);
  *i = static_cast<int>(std::floor(e));
  return e - *i;
}

// Not clamped, and x must be positive for the logarithm to exist.
int YALogarithmicRange::IndexOf(double x) const {
  return static_cast<int>(std::floor(std::log(x / start_) / std::log(ratio_)));
}

double YALogarithmicRange::ValueAt(int i) const { return start_ * std::pow(ratio_, i); }

int YALogarithmicRange::GetRatio(double* out) const {
  *out = ratio_;
  return 1;
}

void YALogarithmicRange::Fill(Vector<double>& out, int extra) const {
  out.dimension(count_ + extra);
  double x = start_;
  for (int i = 0; i < count_; ++i, x *= ratio_) out[i] = x;
  if (count_ > 0) out[count_ - 1] = stop_;
}

void YALogarithmicRange::Print(std::ostream& os) const {
  os << "Logarithmic Range from " << Num(start_) << " to " << Num(stop_) << " with " << count_ << " points"
     << std::endl;
}

void YALogarithmicRange::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteDouble(ratio_);
    ar.WriteDouble(stop_);
    ar.WriteDouble(start_);
    ar.WriteInt32(count_);
    return;
  }
  // Everything is read into locals, in the order written above, and assigned only after the check,
  // so a refused range leaves the members as they were.
  const double ratio = ar.ReadDouble();
  const double stop = ar.ReadDouble();
  const double start = ar.ReadDouble();
  const std::int32_t count = ar.ReadInt32();
  auto usable = [](double v) { return std::isfinite(v) && v > 0.0; };
  if (count < 2 || !usable(start) || !usable(stop) || !usable(ratio) || stop < start)
    ar.Fail("logarithmic range: not a usable range");
  ratio_ = ratio;
  stop_ = stop;
  start_ = start;
  count_ = count;
}

// ---------------------------------------------------------------- vector

YAVectorRange::YAVectorRange(int n) : Vector<double>(n) {}

YARange* YAVectorRange::Clone() const {
  auto* r = new YAVectorRange(0);
  r->SetPoints(*this);
  return r;
}

int YAVectorRange::CopyFrom(const YARange* other) {
  auto* o = dynamic_cast<const YAVectorRange*>(other);
  if (o == nullptr) return 0;
  SetPoints(*o);
  return 1;
}

void YAVectorRange::SetPoints(const Vector<double>& points) {
  Vector<double>& self = *this;
  self = points;
}

// Both ends are read straight from the elements, so these and Contains need at least one point.
double YAVectorRange::GetStart() const { return (*this)[0]; }
double YAVectorRange::GetStop() const { return (*this)[n - 1]; }

int YAVectorRange::Contains(double x) const { return GetStart() <= x && x <= GetStop(); }

bool YAVectorRange::First(YARangeIterator& it) const {
  if (n > 0) it.x = (*this)[0];
  it.index = 0;
  it.more = n > 0;
  return it.more;
}

void YAVectorRange::Next(YARangeIterator& it) const {
  ++it.index;
  it.more = it.index < n;
  // x is read only while a point remains, so the last advance does not index past the end.
  if (it.more) it.x = (*this)[it.index];
}

// On entry *i is a guess where to start searching, on return the interval found. Walking from the
// last interval makes a sequence of nearby x cheap, but the caller must initialise it.
double YAVectorRange::Interval(double* x, int* i) const {
  const Vector<double>& v = *this;
  if (*x <= v[0]) {
    *x = v[0];
    *i = 0;
    return 0.0;
  }
  if (*x >= v[n - 1]) {
    *x = v[n - 1];
    *i = n - 2;
    return 1.0;
  }
  int k = *i;
  if (k < 0) k = 0;
  if (k > n - 1) k = n - 1;
  while (v[k] > *x && k > 0) --k;
  while (k < n - 1 && *x > v[k + 1]) ++k;
  if (k < 0) k = 0;
  if (k > n - 1) k = n - 1;
  if (k < n - 1) {
    *i = k;
    // Two equal neighbouring points would divide by zero; the fraction is then 0, which selects
    // the left one.
    double d = v[k + 1] - v[k];
    return d > 0.0 ? (*x - v[k]) / d : 0.0;
  }
  *i = k - 1;
  return 1.0;
}

void YAVectorRange::Locate(double* x, int* i) const {
  const Vector<double>& v = *this;
  if (*x <= v[0]) {
    *x = v[0];
    *i = 0;
    return;
  }
  if (*x >= v[n - 1]) {
    *x = v[n - 1];
    *i = n - 1;
    return;
  }
  double probe = *x;
  Interval(&probe, i);
  int k = *i;
  // Moves right only when that point is strictly nearer, so a tie keeps the lower one: between 0
  // and 10, x = 5 goes to 0.
  if (k + 1 < n && std::fabs(v[k + 1] - *x) < std::fabs(*x - v[k])) ++k;
  *i = k;
  *x = v[k];
}

// Scans from the first point. An x equal to an inner point belongs to the interval on its left:
// with 0, 10, 20, x = 10 gives 0.
int YAVectorRange::IndexOf(double x) const {
  const Vector<double>& v = *this;
  if (x <= v[0]) return 0;
  if (x >= v[n - 1]) return n - 2;
  int i = 0;
  while (i + 1 < n && !(x <= v[i + 1])) ++i;
  return i;
}

void YAVectorRange::Fill(Vector<double>& out, int extra) const {
  out.dimension(n + extra);
  for (int i = 0; i < n; ++i) out[i] = (*this)[i];
  // The extra elements are cleared here; the other two ranges do not write theirs.
  for (int i = n; i < n + extra; ++i) out[i] = 0.0;
}

void YAVectorRange::Print(std::ostream& os) const {
  os << "Vector Range "
     << " with " << n << " points" << std::endl;
  for (int i = 0; i < n; ++i) os << "\tv[" << i << "] = " << Num((*this)[i]) << "\n";
}
