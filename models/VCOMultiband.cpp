// VCO: decoding a multi-band description, cores, band choice, transitions and the band texts.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dataflow/YAInterpolatingTable.h"
#include "foundation/CheckedInt.h"
#include "foundation/TableInterpolation.h"
#include "models/VCO.h"

namespace {

// In these models bands[0] is not a fixed band but a straight line that FindBand redraws for the
// requested frequency. Models 1 to 4 instead search the list of bands.
bool SynthesizesBand(int model) { return (model >= 5 && model <= 8) || model == 11 || model == 12; }

}  // namespace

// Model, options and cores are cleared first, so a source without multi-band data leaves none of
// the previous model behind. The cores are decoded before the band and the transitions, which
// depend on them.
void VCO::LoadMultibandModel(const VCOContext& source) {
  mbOptions = 0;
  mbModel = 0;
  mbModelData = ParamValue();
  mbModelData.SetUnset(true);
  cores.dimension(0);
  currentCore = -1;
  const ParamValue& m = source.MultibandModel;
  if (!m.IsNotUsed()) {
    mbModelData = m;
    const Vector<double>& e = m.table;
    const bool table = m.IsTableValued();
    if (table && e.n >= 3) {
      mbModel = static_cast<int>(e[0]);
      // Two arguments can share one number. 519 is 2 * 256 + 7, so mbArg1 is 7 and mbArg2 is 2; a
      // value up to 255 is mbArg1 alone.
      const int packed = static_cast<int>(e[1]);
      mbArg1 = packed <= 255 ? packed : packed & 0xFF;
      mbArg2 = packed <= 255 ? 0 : packed / 256;
      bandClockLimit = e[2];
    }
    secondClockLimit = table && e.n >= 4 ? e[3] : 0;
    calibrationVoltage = table && e.n >= 5 ? e[4] : 0;
    mbOptions = table && e.n >= 6 ? static_cast<std::uint32_t>(e[5]) : 0;
    VCOBandPolynomial::SetMaxTuningVoltage((mbOptions & MBO_5V_VTUNE) ? 5.0 : 3.3);

    const ParamValue& aux = source.MBAuxData;
    if (!aux.IsNotUsed() && aux.IsTableValued() && aux.table.n >= 2) {
      const Vector<double>& a = aux.table;
      const int code = static_cast<int>(a[0]);
      // The data's codes are not those of VCOCore::Spacing: 2 means linear here, while the enum's
      // 2 is logarithmic. A plain cast would swap them.
      const int spacing = code == 2 ? VCOCore::kLinear : VCOCore::kLogarithmic;
      // A count beyond the numbers given is cut to the cores that are there.
      int count = static_cast<int>(a[1]);
      // Two numbers lead the table and each core takes four, so a table of 10 numbers holds at
      // most 2 cores.
      if (count > (a.n - 2) / 4) count = (a.n - 2) / 4;
      if (count > 0) {
        cores.dimension(count);
        int first = 0;
        for (int i = 0; i < count; ++i) {
          VCOCore& c = cores[i];
          c.spacing = spacing;
          c.number = static_cast<int>(a[2 + 4 * i]);
          c.fmin = a[3 + 4 * i];
          c.fmax = a[4 + 4 * i];
          c.bandCount = static_cast<int>(a[5 + 4 * i]);
          // An fmin of 0 means the core begins where the one before it ends. The first core has
          // none before it and takes the record's Fmin.
          if (c.fmin == 0) c.fmin = i == 0 ? source.Fmin.value : cores[i - 1].fmax;
          // The bands of all cores lie one after another: counts of 16, 16 and 20 give first bands
          // 0, 16 and 32.
          c.firstBand = first;
          first += c.bandCount;
        }
        // Core 0 is only a starting choice. FindBand sets the core that fits the frequency.
        currentCore = 0;
        coreFirstBand = cores[0].firstBand;
        coreBandCount = cores[0].bandCount;
      } else {
        // No core at all: the bands are one range, as without core data.
        coreFirstBand = 0;
        coreBandCount = bands.n;
      }
    } else {
      coreFirstBand = 0;
      coreBandCount = bands.n;
    }
  }
  if (mbModel != 0) InitSynthesizedBand();
  if (!(mbOptions & MBO_TRANSITION_KV)) {
    transitions.dimension(0);
  } else if (SynthesizesBand(mbModel)) {
    BuildTransitionSegments();
  } else if (mbModel >= 1 && mbModel <= 4) {
    transitions.dimension(0);
  }
}

void VCO::InitSynthesizedBand() {
  if (SynthesizesBand(mbModel)) {
    if (bands.n == 0) return;
    // The voltage is saved before SetLinear rewrites band 0, and FindBand uses it again for each
    // new line.
    synthBandVoltage = bands[0].V0;
    const double f = currentCore >= 0 ? cores[currentCore].GetSubBandUpperEdge(0) : bands[0].a0;
    bands[0].SetLinear(f, synthBandVoltage, GetKv(f, 0));
  } else if (mbModel == 10) {
    if (bands.n == 0) return;
    synthBandVoltage = bands[0].V0;
    const double a0 = bands[0].a0;
    bands[0].SetLinear(a0, synthBandVoltage, GetKv(a0, 0));
  } else if (mbModel == 9) {
    LoadTuningData(record);
  }
}

// Stores, for each pair of neighbouring cores, the segment of designKvTable that contains the
// lower core's fmax. Three cores give two entries, and -1 marks an edge outside the table. It must
// run again when cores or the table change.
void VCO::BuildTransitionSegments() {
  const int c = cores.n - 1;
  if (c <= 0) {
    transitions.dimension(0);
    return;
  }
  transitions.dimension(c);
  for (int i = 0; i < c; ++i) {
    int s = -1;
    transitions[i] = FindXSegment(designKvTable, cores[i].fmax, &s) ? s : -1;
  }
}

// Both ends belong to a core, so a frequency on a shared edge goes to the core listed first. -1
// means that none contains f.
int VCO::FindCore(double f) const {
  for (int i = 0; i < cores.n; ++i)
    if (cores[i].fmin <= f && f <= cores[i].fmax) return i;
  return -1;
}

// More than a lookup: it moves currentCore and the core's band range to fit f, and in the models
// with a computed band it also redraws bands[0]. selectedBand is left to SelectBand.
int VCO::FindBand(double f, int side) {
  if (tuningLaw != kMultiband) return 0;
  int first = 0, count = bands.n;
  if (cores.n > 0) {
    currentCore = FindCore(f);
    // A frequency outside every core falls back to core 0.
    if (currentCore < 0) currentCore = 0;
    first = cores[currentCore].firstBand;
    count = cores[currentCore].bandCount;
    coreFirstBand = first;
    coreBandCount = count;
  }
  if (mbModel >= 1 && mbModel <= 4) {
    // Core data that names more bands than there are ends at the last band.
    const int last = std::min(first + count, bands.n) - 1;
    // Relies on a0 rising with the index. With bands at 2.0, 2.1 and 2.2 GHz, 2.1 GHz gives index
    // 2, since the test is strict. A frequency above them all gets the last band.
    for (int i = first; i <= last; ++i)
      if (bands[i].a0 > f) return i;
    return last < 0 ? 0 : last;
  }
  if (mbModel == 9) {
    const Vector<VCOContext::VCOTuningBand>& tb = record.TuningBands;
    // Tuning bands may overlap, so the first two that contain f are kept. side matters only when
    // there are two: 1 takes the lower, 2 the upper, and 0 decides by the lower band's nominal
    // maximum.
    int lower = -1, upper = -1;
    for (int i = 0; i < tb.n && upper < 0; ++i) {
      if (!tb[i].Contains(f)) continue;
      if (lower < 0) {
        lower = i;
      } else {
        upper = i;
      }
    }
    if (lower < 0) return 0;
    if (upper < 0) return lower;
    if (side == 1) return lower;
    if (side == 2) return upper;
    if (side == 0) return tb[lower].BandFmaxNom > 0 && f > tb[lower].BandFmaxNom ? upper : lower;
    return 0;
  }
  if (bands.n == 0) return 0;
  if (mbModel == 10) {
    bands[0].SetLinear(f, calibrationVoltage, GetKv(f, side));
    return 0;
  }
  if (SynthesizesBand(mbModel)) {
    // The line passes through the sub-band's upper edge, with the Kv found at its centre. With
    // four linear sub-bands from 2 to 4 GHz, 2.6 GHz gives fe = 3.0 and fc = 2.75 GHz. All
    // frequencies in a sub-band thus share one line.
    double fc = f, fe = f;
    if (currentCore >= 0) {
      const VCOCore& c = cores[currentCore];
      fc = c.GetSubBandCentre(f);
      fe = c.GetSubBandUpperEdge(c.GetSubBand(f));
    }
    bands[0].SetLinear(fe, synthBandVoltage, GetKv(fc, side));
    return 0;
  }
  return 0;
}

void VCO::SelectBand(double f, int side) {
  if (tuningLaw != kMultiband) return;
  if (mbModel == 9) {
    const int b = FindBand(f, side);
    // In model 9 a new band brings its own tuning data, so the reload runs only when the band
    // changes.
    if (b != selectedBand) {
      selectedBand = b;
      ReloadTuning();
    }
  } else if (mbModel >= 1 && mbModel <= 12) {
    selectedBand = FindBand(f, side);
  }
}

// An invalid index is ignored. Unlike SelectBand, this reloads even if the band is already
// selected.
void VCO::SetSelectedBand(int i) {
  if (!BandIndexValid(i)) return;
  selectedBand = i;
  ReloadTuning();
}

int VCO::ReloadTuning() {
  LoadTuningData(record);
  if (mbModel == 9 && BandIndexValid(selectedBand)) {
    const VCOContext::VCOTuningBand& b = record.TuningBands[selectedBand];
    if (b.flags & VCOContext::VCOTuningBand::kOwnPhaseNoise) phaseNoise.ApplyData(b.phaseNoise);
  }
  return 1;
}

// In model 9 f must lie in two tuning bands, and lowerName may be filled even when the result is
// false. Otherwise the names come back empty and the answer depends on whether the segment holding
// f is one of the stored transitions.
bool VCO::IsInBandTransition(double f, std::string& lowerName, std::string& upperName) const {
  if (tuningLaw != kMultiband) return false;
  if (mbModel == 9) {
    const Vector<VCOContext::VCOTuningBand>& tb = record.TuningBands;
    int found = 0;
    for (int i = 0; i < tb.n && found < 2; ++i) {
      if (!tb[i].Contains(f)) continue;
      (found == 0 ? lowerName : upperName) = tb[i].name;
      ++found;
    }
    return found == 2;
  }
  if (!(mbOptions & MBO_TRANSITION_KV)) return false;
  lowerName.clear();
  upperName.clear();
  int s = 0;
  return transitions.n > 0 && designKvTable.n > 0 && FindXSegment(designKvTable, f, &s) &&
         transitions.Contains(s);
}

bool VCO::HasNominalBandChoice() const {
  return !(tuningLaw == kMultiband && mbModel == 9 && record.TuningBands.n > 0 &&
           record.TuningBands[0].BandFmaxNom <= 0);
}

// 100 asks for the selected band and 101 for the analysis band, which falls back to the selected
// one when it is not valid.
std::string VCO::GetBandName(int which) const {
  if (which == 100) return BandIndexValid(selectedBand) ? record.TuningBands[selectedBand].name : "";
  if (which == 101) {
    if (BandIndexValid(analysisBand)) return record.TuningBands[analysisBand].name;
    return BandIndexValid(selectedBand) ? record.TuningBands[selectedBand].name : "";
  }
  return "";
}

void VCO::SetTransitionNoiseFrequency(double f, int side) {
  if (!(mbOptions & MBO_TRANSITION_KV) || transitions.n == 0 || designKvTable.n == 0) return;
  int s = 0;
  if (!FindXSegment(designKvTable, f, &s) || !transitions.Contains(s)) return;
  // The table holds x and y in turn, so segment s starts at index 2 * s and ends at 2 * s + 2.
  // This test keeps the second index inside the table; the first segment is left out as well.
  if (s <= 0 || 2 * s + 2 >= designKvTable.n) return;
  // side 0 uses the noise at f itself, 1 at the lower end of the transition and 2 at its upper
  // end.
  if (side == 0) {
    phaseNoise.SelectCarrierFrequency(f);
  } else if (side == 1) {
    phaseNoise.SelectCarrierFrequency(designKvTable[2 * s]);
  } else if (side == 2) {
    phaseNoise.SelectCarrierFrequency(designKvTable[2 * s + 2]);
  }
}

void VCO::AppendSelectionText(std::string& text, bool withDivider) const {
  char buffer[64];
  bool appended = false;
  // The core is named only when it has to be chosen by hand, not under automatic selection.
  if (cores.n > 0 && !(mbOptions & MBO_AUTO_VCOSEL) && currentCore >= 0) {
    std::snprintf(buffer, sizeof buffer, "  VCO %d selected,  ", cores[currentCore].number);
    text += buffer;
    appended = true;
  }
  if (withDivider) {
    std::snprintf(buffer, sizeof buffer, "  VCO divider set to %d   ", CheckedInt(dividerN.Value()));
    text += buffer;
    appended = true;
  }
  if (appended) text += "\n";
}

std::string VCO::GetRFDividerBits(int ratio) const {
  if (!(flags & kRegisterDivider)) return "";
  switch (ratio) {
    case 4:
      return "000";
    case 8:
      return "001";
    case 16:
      return "010";
    case 32:
      return "011";
    default:
      return "0";
  }
}

// name is written only when the result is true.
bool VCO::GetRFDividerName(std::string& name) const {
  if (!(flags & kRegisterDivider)) return false;
  name = rfDiv.GetName();
  return true;
}
