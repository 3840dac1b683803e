// Point sets on which results are computed: linear, logarithmic and explicit ranges.
#pragma once

#include <iosfwd>

#include "foundation/Vector.h"

namespace platform {
class Archive;
}

// Walks the points of a range; filled by First and advanced by Next.
struct YARangeIterator {
  double x = 0.0;
  double limit = 0.0;
  int index = 0;
  bool more = false;
};

class YARange {
 public:
  virtual ~YARange() = default;
  virtual YARange* Clone() const = 0;
  virtual int CopyFrom(const YARange* other) = 0;
  virtual void SetPoints(const Vector<double>& points) = 0;
  virtual void Set(double start, double stop, int n, int mode) = 0;
  virtual int IsLogarithmic() const { return 0; }
  virtual int IsVector() const { return 0; }
  virtual double GetStart() const = 0;
  virtual double GetStop() const = 0;
  virtual int Contains(double x) const = 0;
  virtual void Next(YARangeIterator& it) const = 0;
  virtual bool First(YARangeIterator& it) const = 0;
  virtual void Locate(double* x, int* i) const = 0;
  virtual double Interval(double* x, int* i) const = 0;
  virtual double InterpolateLinear(double x, const Vector<double>* values) const;
  virtual double InterpolateLog(double x, const Vector<double>* values, double scale, double offset) const;
  virtual int IndexOf(double x) const = 0;
  virtual double ValueAt(int i) const = 0;
  virtual int GetCount() const = 0;
  virtual int GetStep(double* out) const;
  virtual int GetRatio(double* out) const;
  virtual void Fill(Vector<double>& out, int extra) const = 0;
  virtual void Print(std::ostream& os) const = 0;
};

class YALinearRange : public YARange {
 public:
  YALinearRange(double start, double stop, int n);

  YARange* Clone() const override;
  int CopyFrom(const YARange* other) override;
  void SetPoints(const Vector<double>&) override {}
  void Set(double start, double stop, int n, int mode) override;
  double GetStart() const override { return start_; }
  double GetStop() const override { return stop_; }
  int Contains(double x) const override { return start_ <= x && x <= stop_; }
  void Next(YARangeIterator& it) const override;
  bool First(YARangeIterator& it) const override;
  void Locate(double* x, int* i) const override;
  double Interval(double* x, int* i) const override;
  int IndexOf(double x) const override;
  double ValueAt(int i) const override { return start_ + i * step_; }
  int GetCount() const override { return count_; }
  int GetStep(double* out) const override;
  void Fill(Vector<double>& out, int extra) const override;
  void Print(std::ostream& os) const override;

 private:
  double start_;
  double stop_;
  int count_;
  double step_;
};

// Bounds must be finite with 0 < start <= stop, and a count at least 2 (a number
// of points per decade at least 1): Set, and the constructor, throw XError for
// anything else and leave the range as it was.
class YALogarithmicRange : public YARange {
 public:
  YALogarithmicRange(double start, double stop, int n, int mode);

  YARange* Clone() const override;
  int CopyFrom(const YARange* other) override;
  void SetPoints(const Vector<double>&) override {}
  void Set(double start, double stop, int n, int mode) override;
  void SetPointsPerDecade(int perDecade);
  int IsLogarithmic() const override { return 1; }
  double GetStart() const override { return start_; }
  double GetStop() const override { return stop_; }
  int Contains(double x) const override { return start_ <= x && x <= stop_; }
  void Next(YARangeIterator& it) const override;
  bool First(YARangeIterator& it) const override;
  void Locate(double* x, int* i) const override;
  double Interval(double* x, int* i) const override;
  int IndexOf(double x) const override;
  double ValueAt(int i) const override;
  int GetCount() const override { return count_; }
  int GetRatio(double* out) const override;
  void Fill(Vector<double>& out, int extra) const override;
  void Print(std::ostream& os) const override;

  // Stored form in design files: ratio, stop, start, count, nothing around
  // them. A stored range that is not a usable range (fewer than 2 points, or
  // bounds that are not positive and finite) is refused with the archive's error.
  static constexpr int kArchiveBytes = 28;
  void Serialize(platform::Archive& ar);

 private:
  double start_ = 0.0;
  double stop_ = 0.0;
  int count_ = 0;
  double ratio_ = 1.0;
};

// Points are the vector's elements in ascending order, written by the creator.
class YAVectorRange : public YARange, public Vector<double> {
 public:
  explicit YAVectorRange(int n);

  YARange* Clone() const override;
  int CopyFrom(const YARange* other) override;
  void SetPoints(const Vector<double>& points) override;
  void Set(double, double, int, int) override {}
  int IsVector() const override { return 1; }
  double GetStart() const override;
  double GetStop() const override;
  int Contains(double x) const override;
  void Next(YARangeIterator& it) const override;
  bool First(YARangeIterator& it) const override;
  void Locate(double* x, int* i) const override;
  double Interval(double* x, int* i) const override;
  int IndexOf(double x) const override;
  double ValueAt(int i) const override { return (*this)[i]; }
  int GetCount() const override { return n; }
  void Fill(Vector<double>& out, int extra) const override;
  void Print(std::ostream& os) const override;
};
