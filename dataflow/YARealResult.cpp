// Curve results: values over a range, companions' ranges, samples, offsets and resampling.
#include "dataflow/YARealResult.h"

#include "dataflow/YARange.h"

YARealResult::YARealResult(const char* name, YAResultsSource* owner, int typeCode, int selector, int tag)
    : YAResult(name, owner, typeCode, selector, tag) {
  computes = 1;
}

YARealResult::~YARealResult() = default;

void YARealResult::SetValue(double value, int index) { values[index] = value; }

YARange* YARealResult::GetXRange() const {
  if (xRange) return xRange.get();
  return parentResult != nullptr ? parentResult->GetXRange() : nullptr;
}

void YARealResult::SetXRange(YARange* range) { xRange.reset(range); }

// out must already hold an element for each point of target, since results are written by index
// and nothing is resized here.
int YARealResult::Resample(Vector<double>* out, const YARange* target) const {
  const YARange* own = GetXRange();
  if (own == nullptr) return 0;
  YARangeIterator it;
  int i = 0;  // the interval of one point is the guess for the next
  for (target->First(it); it.more; target->Next(it)) {
    // A copy, because Interval clamps x in place and the iterator must keep its own.
    double x = it.x;
    double t = own->Interval(&x, &i);
    (*out)[it.index] = (1.0 - t) * values[i] + t * values[i + 1];
  }
  return 1;
}

YASampleResult::YASampleResult(const char* name, YAResultsSource* owner, int typeCode, int selector, int tag)
    : YARealResult(name, owner, typeCode, selector, tag) {}

void YASampleResult::SetValue(double value, int index) {
  // index is only compared with the capacity; the sample goes to position sampleCount whatever
  // index says.
  if (index < samples.n && sampleCount < samples.n) samples[sampleCount++] = value;
}

void OffsetResultValues(YARealResult* result, double offset) {
  const YARange* range = result->GetXRange();
  if (range == nullptr) return;
  Vector<double>& v = result->values;
  const int m = range->GetCount();
  // Values past the range points are taken as groups of three. With 100 points and 106 values
  // there are 2 triples: elements 101, 102, 104 and 105 are shifted, while 100 and 103 stay.
  int triples = (v.n - m) / 3;
  if ((result->flags & YAResult::kExtraTriples) == 0 || triples < 1 || triples > 20) triples = 0;
  YARangeIterator it;
  for (range->First(it); it.more; range->Next(it)) v[it.index] += offset;
  for (int k = 0; k < triples; ++k) {
    v[m + 3 * k + 1] += offset;
    v[m + 3 * k + 2] += offset;
  }
}
