// PLLChipData: queries on the library data (prescaler options, reference divider, supported types).
#include <algorithm>
#include <cmath>

#include "design/PLLChipData.h"
#include "design/TruncateToInt.h"
#include "design/VCOContext.h"

namespace {

// Answers questions about one chip's library record: which prescaler settings it offers, how far
// its reference divider can go, and which detector and speed-up types it lists.
// BuildPrescalerConfigs accepts entries given as one plain value or as parallel tables, where
// index i in each table belongs to the same prescaler option. Given, IntEntry and CounterTop hide
// that difference and supply the fallbacks. The queries are const and do not depend on each other,
// so they can be called in any order.
bool Given(const ParamValue& p) { return !p.IsNotUsed() && !p.IsDefaulted(); }

// Entry i of a table-valued entry, else the plain answer.
int IntEntry(const ParamValue& p, int i, int plain) {
  return p.IsTableValued() ? TruncateToInt(p.GetTableEntry(i)) : plain;
}

// P × 2^bits - 1 in double precision; a result beyond int stops at its end.
int CounterTop(int P, double bits) { return TruncateToInt(P * std::pow(2.0, bits) - 1); }

}  // namespace

int PLLChipData::BuildPrescalerConfigs(Vector<PrescalerConfig>& out) const {
  const int minCtgs = MinCtgsDivideRatio.IsDefaulted() ? 1 : TruncateToInt(MinCtgsDivideRatio.value);
  const int nMin = NMin.IsDefaulted() ? 1 : TruncateToInt(NMin.value);
  const int nMinFrac = Given(NMinFrac) ? TruncateToInt(NMinFrac.value) : 0;
  const int nMaxFrac = Given(NMaxFrac) ? TruncateToInt(NMaxFrac.value) : 0;
  const double fMaxOut = FMax_PrescalerOut.IsDefaulted() ? 0 : FMax_PrescalerOut.value;

  if (!PrescalerN.IsTableValued()) {
    out.dimension(0);
    out.dimension(1);
    PrescalerConfig& c = out[0];
    c.PrescalerN = PrescalerN.IsNotUsed() ? 1 : TruncateToInt(PrescalerN.value);
    c.MinCtgsDivideRatio = minCtgs;
    c.NMin = nMin;
    // A stated NMax wins over the counter width. With P = 8 and 10 bits the derived top is 8 ×
    // 1024 - 1 = 8191; with NBits defaulted as well, 0 is stored.
    if (Given(NMax))
      c.NMax = TruncateToInt(NMax.value);
    else
      c.NMax = NBits.IsDefaulted() ? 0 : CounterTop(c.PrescalerN, std::min(NBits.value, 30.0));
    c.NMinFrac = nMinFrac;
    c.NMaxFrac = nMaxFrac;
    c.FMax_PrescalerOut = fMaxOut;
    return 1;
  }

  // A longer table is cut at kMaxPrescalerConfigs. An empty one gives an empty vector and a zero
  // count.
  int count = std::min(PrescalerN.GetTableSize(), kMaxPrescalerConfigs);
  out.dimension(0);
  out.dimension(std::max(count, 0));
  for (int i = 0; i < count; ++i) {
    PrescalerConfig& c = out[i];
    c.PrescalerN = TruncateToInt(PrescalerN.GetTableEntry(i));
    c.MinCtgsDivideRatio = IntEntry(MinCtgsDivideRatio, i, minCtgs);
    c.NMin = IntEntry(NMin, i, nMin);
    // NMax is looked up per option first, then as one plain value, and only then derived from the
    // bit width.
    if (NMax.IsTableValued())
      c.NMax = TruncateToInt(NMax.GetTableEntry(i));
    else if (Given(NMax))
      c.NMax = TruncateToInt(NMax.value);
    else if (NBits.IsTableValued())
      c.NMax = CounterTop(c.PrescalerN, std::min(NBits.GetTableEntry(i), 40.0));
    else
      c.NMax = NBits.IsDefaulted() ? 0 : CounterTop(c.PrescalerN, std::min(NBits.value, 30.0));
    c.NMinFrac = IntEntry(NMinFrac, i, nMinFrac);
    c.NMaxFrac = IntEntry(NMaxFrac, i, nMaxFrac);
    c.FMax_PrescalerOut = FMax_PrescalerOut.IsTableValued() ? FMax_PrescalerOut.GetTableEntry(i) : fMaxOut;
  }
  return count;
}

double PLLChipData::GetMaxRDivider() const {
  // A fixed divider has one value, held in RMin, so that is also its maximum.
  if (infoFlags & FIXED_REF_DIVIDER) return RMin.value;
  if (Given(RMax)) return RMax.value;
  if (RBits.IsDefaulted()) return 2147483647.0;
  // A 14-bit counter gives 16384 - 1 = 16383.
  return std::pow(2.0, RBits.value) - 1;
}

// The bound is tested first and keeps the shift small. PD_Types of binary 101 supports codes 0 and
// 2.
bool PLLChipData::SupportsPDType(unsigned code) const { return code <= 4 && ((PD_Types >> code) & 1) != 0; }

bool PLLChipData::SupportsSpeedupType(unsigned code) const {
  switch (code) {
    case 0:
      return true;
    case 1:
      return (SpeedupTypes & (FL_SWR1_2xBW | FL_SWR1_4xBW)) != 0;
    case 2:
      return (SpeedupTypes & FL_SWR1R2_MAX_ICP) != 0;
    case 3:
      return (SpeedupTypes & FL_PHI) != 0;
    case 101:
      return (SpeedupTypes & FL_DIFF_SWR1_8xBW) != 0;
    default:
      return false;
  }
}

bool PLLChipData::IntegratedVCOHasDivider() const {
  return integratedVCORecord && !integratedVCORecord->DividerN.IsNotUsed();
}

// The fractional figure is used only when it alone is stated. With neither stated the caller gets
// PDNoiseFloor, still marked unused or defaulted.
const ParamValue& PLLChipData::StatedNoiseFloor() const {
  return !Given(PDNoiseFloor) && Given(PDNoiseFloorFrac) ? PDNoiseFloorFrac : PDNoiseFloor;
}
