// Two-curve results.
#include "dataflow/YADualRealResult.h"

#include "dataflow/YARange.h"

// Leaves construction to YAResult and keeps the x range in a unique_ptr, so a null range simply
// empties it.
YADualRealResult::YADualRealResult(const char* name, YAResultsSource* owner, int typeCode, int selector,
                                   int tag)
    : YAResult(name, owner, typeCode, selector, tag) {}

YADualRealResult::~YADualRealResult() = default;

void YADualRealResult::SetXRange(YARange* range) { xRange.reset(range); }
