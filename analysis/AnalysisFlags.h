// Bits of the frequency-domain analysis's flag word that the spur, figure and result steps read.
#pragma once

#include <cstdint>

namespace AnalysisFlags {
constexpr std::uint32_t kBandKvNote = 0x10;   // in a band-transition region the chosen band's Kv is used
constexpr std::uint32_t kBandNote = 0x20;     // in a band-transition region the chosen band is used
constexpr std::uint32_t kBandLowSide = 0x40;  // without "Nominal" the default band is the lower one
constexpr std::uint32_t kTranslationLoop = 0x80;
constexpr std::uint32_t kHideRefSpurs = 0x1000;
constexpr std::uint32_t kHideFmResponse = 0x2000;
constexpr std::uint32_t kHideAcp = 0x4000;
}  // namespace AnalysisFlags

// Report items the chip may hide.
enum ReportItem { kReportItemRefSpurs = 1, kReportItemAcp = 2 };

// Whether the report shows the item under these analysis flags.
int IsReportItemShown(std::uint32_t analysisFlags, int item);
