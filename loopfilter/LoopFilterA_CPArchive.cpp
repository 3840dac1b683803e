// LoopFilterA_CP: settings from a new design, the op amp in the design record, and the archive form.
#include <algorithm>
#include <cmath>

#include "design/PLLContext.h"
#include "design/RecordVersion.h"
#include "foundation/PreferredNumbers.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "platform/core/Archive.h"

void LoopFilterA_CP::ApplyPLLContext(PLLContext& context, int) {
  if (context.ResetsLoopFilter()) {
    if (type == 3 || type == 5) pole2.SetValue(std::max(context.loopFilter.pole2, 500000.0), 1);
    if (type == 9 || (type >= 16 && type <= 18)) {
      // The amplifier 1 + R4/R3 lifts the charge-pump output range to the tuning range.
      double g = std::fabs(context.GetTuningVoltageAtMaxFrequency() / (0.7 * context.chargePumpSupply));
      if (!(g >= 1.2)) g = 1.2;
      Part(R3).SetValue(1000, 1);
      Part(R4).SetValue(RoundToE12((g - 1.0) * 1000.0), 1);
    }
  }
  opAmp.ApplyContext(context);
}

void LoopFilterA_CP::FillOpAmpData(PLLContext& context) { opAmp.WriteContext(context); }

void LoopFilterA_CP::Serialize(platform::Archive& ar) {
  const bool plus = type == 21 || type == 22;
  if (ar.IsStoring()) {
    LoopFilter::Serialize(ar);
    ar.WriteInt16(kArchiveVersion);
    SetPostFilterKind();
    for (Component c : {C1, C2, C3, R1, R2, R3}) Part(c).Serialize(ar);
    opAmp.Serialize(ar);
    Part(R4).Serialize(ar);
    Part(L1).Serialize(ar);
    Part(C4).Serialize(ar);
    Part(R1a).Serialize(ar);
    if (plus)
      for (Component c : {C5, C6, R5, R6}) Part(c).Serialize(ar);
    return;
  }
  LoadKeepingOnFailure([&] {
    LoopFilter::Serialize(ar);
    const int version = ReadRecordVersion(ar, "active charge-pump filter", kArchiveVersion);
    SetPostFilterKind();
    for (Component c : {C1, C2, C3, R1, R2, R3}) Part(c).Serialize(ar);
    if (version >= 2) opAmp.Serialize(ar);
    if (version >= 3) Part(R4).Serialize(ar);
    if (version >= 4) Part(L1).Serialize(ar);
    if (version >= 5) {
      Part(C4).Serialize(ar);
      Part(R1a).Serialize(ar);
    }
    if (version >= 7 && plus)
      for (Component c : {C5, C6, R5, R6}) Part(c).Serialize(ar);
    // Components of an older record stay in force rather than being designed anew.
    if (version < 5 && designMode != kComponents) SetDesignMode(kComponents);
  });
}
