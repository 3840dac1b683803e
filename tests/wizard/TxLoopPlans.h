// The translation-loop plans the transmit-loop configuration tests open the configuration on.
#pragma once

#include <gtest/gtest.h>

#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"

namespace txlooptest {

// Mode 1 at 1.5 GHz: the divider plan tries 64 first, so D 4 and VCO 6 GHz. The PFD chip's settings:
// IF 1 GHz (the chip's largest), LO 6 - 1 = 5 GHz inside 4 to 6.6 GHz, N 2 (the smaller end of the
// range given larger first), PD 500 MHz; PD 1 GHz without N divider.
inline TranslationLoopConfig& FixedLoop(PLLContext& design, int options) {
  design.SetTranslationLoopMode(0);
  design.SetTranslationLoopMode(1);
  TranslationLoopConfig& loop = *design.GetTranslationLoopConfig();
  loop.SetMode(1, static_cast<unsigned>(options & 5), 0);
  loop.SetPFDPDRange(1e6, 1.3e9);
  loop.SetNRange(8, 2);
  loop.SetFixedOutputFrequency(1.5e9);
  design.minOutputFrequency = design.maxOutputFrequency = 1.5e9;
  return loop;
}

// Modes 2 to 4 over 1.2 to 1.3 GHz (VCO 4.8 to 5.2 GHz with D 4) from one LO of 5 GHz, PD 10 to 20 MHz
// and N 10: the loop locks 4.8 to 4.9 GHz from above and 5.1 to 5.2 GHz from below, and nothing in
// between.
inline TranslationLoopConfig& TunedLoop(PLLContext& design, int mode, int options) {
  design.SetTranslationLoopMode(0);
  design.SetTranslationLoopMode(mode);
  TranslationLoopConfig& loop = *design.GetTranslationLoopConfig();
  loop.SetMode(mode, static_cast<unsigned>(options & 5), TranslationLoopConfig::kMaxPDFrequency);
  loop.SetPFDPDRange(1e6, 100e6);
  loop.SetNRange(10, 10);
  EXPECT_TRUE(loop.SetPDRange(10e6, 20e6));
  loop.SetLOFrequencies(1, 5e9, 0, 0, 0);
  loop.referenceFrequency = 40e6;
  loop.SetOutputRange(1.2e9, 1.3e9);
  loop.ComputeCoverage(1.2e9, 1.3e9, nullptr);
  loop.BuildLOListReport();
  EXPECT_EQ(loop.subBands.count, 2);
  return loop;
}

}  // namespace txlooptest
