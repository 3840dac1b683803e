// Archive form of an Interval inside the design's records: low bound, then high bound.
#include "design/IntervalArchive.h"

void SerializeInterval(platform::Archive& ar, Interval& range) {
  if (ar.IsStoring()) {
    ar.WriteDouble(range.low);
    ar.WriteDouble(range.high);
    return;
  }
  range.low = ar.ReadDouble();
  range.high = ar.ReadDouble();
}
