// Creation of a passive loop filter from its catalogue record.
#pragma once

#include <memory>

class LoopFilter;
class LoopFilterContext;
class LoopFilterHost;
class LoopFilterType;
class YADataSource;

// The filter of a passive family (1 two-capacitor, 2 three-capacitor, 5
// four-capacitor, 8 with inductor); null for any other family.
std::unique_ptr<LoopFilter> CreatePassiveLoopFilter(LoopFilterContext& ctx, const LoopFilterType& type,
                                                    YADataSource* source, LoopFilterHost* system);
