// VCOShortform: filling a catalogue row from a VCO record read from a library.
#include "design/VCOContext.h"
#include "library/VCOShortform.h"

namespace {

// Slope between the first and last (V, f) pairs of a table; 0 for fewer than two pairs.
double TableSlope(const Vector<double>& t) {
  if (t.n < 4) return 0;
  const int last = 2 * (t.n / 2) - 2;
  const double dv = t[last] - t[0];
  return dv != 0 ? (t[last + 1] - t[1]) / dv : 0;
}

double KvOfLaw(const VCOContext& r) {
  switch (r.tuningLaw) {
    case VCOContext::kTwoPoint: {
      const double dv = r.V2.value - r.V1.value;
      return dv != 0 ? (r.F2.value - r.F1.value) / dv : 0;
    }
    case VCOContext::kTable:
      return TableSlope(r.TuningBands.n > 0 ? r.TuningBands[0].table : r.TuningTable);
    case VCOContext::kMultiband:
      return 10e6;
    default:
      return r.Kv.value;
  }
}

void TableOf(const ParamValue& v, Vector<double>& out) {
  if (v.IsTableValued()) out = v.table;
}

// The description that holds data: the record's own, or the first band's.
const PhaseNoiseData* NoiseWithData(const VCOContext& r) {
  const PhaseNoiseData& own = r.phaseNoise;
  if (own.kind == PhaseNoiseData::kTable && own.pointTable.n == 0) {
    if (r.TuningBands.n > 0 && (r.TuningBands[0].flags & VCOContext::VCOTuningBand::kOwnPhaseNoise))
      return &r.TuningBands[0].phaseNoise;
    return nullptr;
  }
  return own.HasModel() ? &own : nullptr;
}

}  // namespace

void VCOShortform::FillFrom(const VCOContext& r) {
  maker = r.Manuf;
  partName = r.modelName;
  makerWeb = r.ManufWWW;
  partWeb = r.Webpage;
  minFrequency = r.GetMinFrequency();
  maxFrequency = r.GetMaxFrequency();
  minTuningVoltage = r.GetMinTuningVoltage();
  maxTuningVoltage = r.GetMaxTuningVoltage();
  Kv = r.NomKv != 0 ? r.NomKv : KvOfLaw(r);

  inductorType = r.LextType;
  LextL0 = r.LextL0;
  LextNom = r.LextNom.value;
  LextLmin = r.LextLmin;
  LextLmax = r.LextLmax;
  // A reused row must not keep the tables or dividers of the VCO it showed before.
  inductorTable.dimension(0);
  minFrequencyTable.dimension(0);
  maxFrequencyTable.dimension(0);
  kvTable.dimension(0);
  if ((inductorType & 0xFF) == 2) {
    TableOf(r.LextNom, inductorTable);
    TableOf(r.Fmin, minFrequencyTable);
    TableOf(r.Fmax, maxFrequencyTable);
    TableOf(r.Kv, kvTable);
  }
  dividers.dimension(0);
  if (r.DividerN.IsTableValued()) r.DividerN.GetTableAsInts(dividers);

  presenceFlags = r.datasheetItems & 0x7FFF;
  if (r.NomPN10k != 0) pn10k = r.NomPN10k;
  if (r.NomPN100k != 0) pn100k = r.NomPN100k;
  if (r.NomPN10k != 0 && r.NomPN100k != 0) {
    presenceFlags |= kHasPhaseNoise;
  } else if (const PhaseNoiseData* noise = NoiseWithData(r)) {
    // One nominal figure alone would leave the other column at 0 dBc/Hz: the model gives both.
    pn10k = noise->LevelAt(10e3);
    pn100k = noise->LevelAt(100e3);
    presenceFlags |= kHasPhaseNoise;
  }

  outputPower = r.Power;
  Ct = r.Ct.value;
  vcc = r.Vcc;
  icc = r.Icc;
  pushing = r.FPush;
  pulling = r.FPull;
  secondHarmonic = r.Pwr2nd;
  vcxoCentre = r.F0.value;
  stability = r.Stability_ppm;
  minTemperature = r.Tmin;
  maxTemperature = r.Tmax;
  options = r.options;
  vcxoPull = r.VCXO_Fpull.value;
  outputType = r.OutputType;

  // Only a table law selects among its bands; other laws list no band ranges.
  const int bands = r.tuningLaw == VCOContext::kTable ? r.TuningBands.n : 0;
  // Fresh ranges, so that a band without one never shows the range a reused row held.
  tuningRanges.dimension(0);
  tuningRanges.dimension(bands);
  for (int i = 0; i < bands; ++i) {
    const VCOContext::VCOTuningBand& band = r.TuningBands[i];
    if (band.BandFmax > 0) {
      tuningRanges[i].minFrequency = band.BandFmin;
      tuningRanges[i].maxFrequency = band.BandFmax;
    } else if (band.table.n > 3) {
      tuningRanges[i].minFrequency = band.table[1];
      tuningRanges[i].maxFrequency = band.table[2 * (band.table.n / 2) - 1];
    }
  }
}
