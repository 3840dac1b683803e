// Results holding one curve over an x range, and sampled curves; value offsets and resampling.
#pragma once

#include <cstdint>
#include <memory>

#include "dataflow/YAResult.h"

// A record the time-domain simulation attaches to its results.
struct YAResultAttachment {
  std::uint32_t words[3] = {0, 0, 0};
};

class YARealResult : public YAResult {
 public:
  YARealResult(const char* name, YAResultsSource* owner, int typeCode, int selector, int tag);
  ~YARealResult() override;

  int HasAttachment() const override { return attachment != nullptr; }
  int GetResultKind() const override { return kReal; }
  int HasData() const override { return values.n > 0 && computed != 0; }
  // Throws XError "Vector subscript out of range" outside the values.
  void SetValue(double value, int index) override;
  // Its own range, or a companion's parent's.
  YARange* GetXRange() const override;
  std::string GetXTitle() const override { return xTitle; }
  std::string GetXUnits() const override { return xUnits; }
  double GetXMin() const override { return xMin; }
  double GetXMax() const override { return xMax; }
  Vector<double>* GetData() override { return &values; }
  std::string GetYTitle() const override { return yTitle; }
  std::string GetYUnits() const override { return yUnits; }
  double GetYMin() const override { return yMin; }
  double GetYMax() const override { return yMax; }
  double GetExtraValue() const override { return extraValue; }

  // Takes ownership of range, deleting the one there was.
  void SetXRange(YARange* range);
  // Linear interpolation of this curve at every point of target, clamped at
  // the ends, written at the point's index; 1. A result without a range
  // leaves out unchanged and answers 0.
  int Resample(Vector<double>* out, const YARange* target) const;

  std::unique_ptr<YARange> xRange;
  Vector<double> values;
  std::string xTitle;
  std::string yTitle;
  std::string xUnits;
  std::string yUnits;
  double xMin = 0.0;
  double xMax = 0.0;
  double yMin = 0.0;
  double yMax = 0.0;
  double extraValue = 0.0;
  int intValue = 0;
  std::unique_ptr<YAResultAttachment> attachment;
};

// A curve plus samples appended one by one up to the capacity of samples.
class YASampleResult : public YARealResult {
 public:
  YASampleResult(const char* name, YAResultsSource* owner, int typeCode, int selector, int tag);

  int GetResultKind() const override { return kSample; }
  int HasData() const override { return sampleCount > 0; }
  // Appends at the next sample position while there is room; else ignored.
  void SetValue(double value, int index) override;

  Vector<double> samples;  // its size is the capacity
  int sampleCount = 0;
};

// Adds offset to the values on the result's range points and to the second
// and third member of each extra triple (flag 0x40000, 1 to 20 triples).
void OffsetResultValues(YARealResult* result, double offset);
