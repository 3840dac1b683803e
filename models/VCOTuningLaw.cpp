// VCO: the tuning laws: frequency, voltage and Kv, their derived values, and loading from the VCO record.
#include <cmath>

#include "dataflow/YAInterpolatingTable.h"
#include "design/PLLSpecifications.h"
#include "design/ParamValueBinding.h"
#include "foundation/Exceptions.h"
#include "foundation/TableInterpolation.h"
#include "library/VCOShortform.h"
#include "models/ChoiceText.h"
#include "models/ModelHost.h"
#include "models/VCO.h"

namespace {

// Converts between tuning voltage, frequency and Kv under the current tuning law, whose code is
// also the index into these texts. LoadTuningData fills the line values, the table or the bands
// from a record, scaled for the external inductor, and UpdateDerivedTuning works out the line
// values that follow from the others. The lookups read what those two have stored. GetKv prefers
// the design Kv and falls back on the slope of the law itself.
const char* const kLawTexts[5] = {"Kv (ideal)", "2 point", "Table", "Datasheet Kv", "Multiband"};

// A zero or undefined slope counts as falling.
int SignOf(double slope) { return slope > 0 ? 1 : -1; }

}  // namespace

void VCO::RebuildTuningLawOptions() {
  tuningLawChoice.ResetOptions();
  tuningLawChoice.AddOption(kLawTexts[kIdealKv]);
  tuningLawChoice.AddOption(kLawTexts[kTwoPoint]);
  tuningLawChoice.AddOption(kLawTexts[kDatasheetKv]);
  // Table and multiband are offered only when there is data for them. The order of the options
  // differs from the law codes, which is why a choice is turned back into a code by its text.
  if (tuningTable && tuningTable->mode != YAInterpolatingTable::kUnusable)
    tuningLawChoice.AddOption(kLawTexts[kTable]);
  if (bands.n >= 1) tuningLawChoice.AddOption(kLawTexts[kMultiband]);
}

int VCO::SetTuningLaw(int code) {
  // Code -1 takes the law from the user's choice. A code from 0 to 4 goes the other way and
  // updates the choice.
  if (code == -1) {
    const int found = IndexOfChoiceText(tuningLawChoice, kLawTexts);
    if (found < 0) return 0;
    tuningLaw = found;
  } else if (code >= 0 && code <= 4) {
    tuningLaw = code;
    tuningLawChoice.SetSelectionText(kLawTexts[code], 1);
  }
  return 1;
}

// Covers only the table and multiband laws; the straight laws give 0 here.
double VCO::CurveFrequencyAtVoltage(double v) {
  switch (tuningLaw) {
    case kTable:
      return tuningTable ? tuningTable->EvaluateNear(v, nullptr) : 0;
    case kMultiband:
      if (mbModel == 9) return tuningTable ? tuningTable->Evaluate(v, nullptr) : 0;
      if (mbModel < 1 || mbModel > 12 || selectedBand < 0 || selectedBand >= bands.n) return 0;
      return bands.data[selectedBand].Evaluate(v);
    default:
      return 0;
  }
}

// Returns 0 when no voltage is found. The straight laws need a nonzero Kv: with 50 MHz/V and 1 GHz
// at 2 V, a frequency of 1.1 GHz gives 4 V.
int VCO::GetVoltageAtFrequency(double f, double* v) {
  switch (tuningLaw) {
    case kIdealKv:
    case kTwoPoint:
    case kDatasheetKv:
      *v = (f - f0.Value()) / kv.Value() + v0.Value();
      return 1;
    case kTable:
      return tuningTable ? tuningTable->InverseLookup(f, v) : 0;
    case kMultiband: {
      if (mbModel == 9) return tuningTable ? tuningTable->InverseLookup(f, v) : 0;
      if (mbModel < 1 || mbModel > 12) return 0;
      // Model 10 works with band 0, whichever band is selected.
      const int b = mbModel == 10 ? 0 : selectedBand;
      if (b < 0 || b >= bands.n) return 0;
      return bands[b].InverseLookup(f, v) ? 1 : 0;
    }
    default:
      return 0;
  }
}

// Goes through the voltage, because the table gives its slope by voltage. A frequency the table
// cannot invert gives 0.
double VCO::TableSlopeAtFrequency(double f) {
  double v = 0, slope = 0;
  if (!tuningTable || !tuningTable->InverseLookup(f, &v)) return 0;
  tuningTable->Evaluate(v, &slope);
  return slope;
}

double VCO::GetTuningLawKv(double f, int side) {
  if (IsLineLaw()) return LineKv();
  switch (tuningLaw) {
    case kTable:
      return TableSlopeAtFrequency(f);
    case kMultiband:
      return MultibandKv(f, side);
    default:
      return 0;
  }
}

double VCO::MultibandKv(double f, int side) {
  if (mbModel == 9) {
    // Under model 9 the tuning table holds one band at a time, so the band for f is selected for
    // the lookup and the old one put back.
    const int kept = selectedBand;
    const int b = FindBand(f, side);
    if (b != kept) SetSelectedBand(b);
    const double slope = TableSlopeAtFrequency(f);
    if (selectedBand != kept) SetSelectedBand(kept);
    return slope;
  }
  if (bands.n == 0) return 0;
  if (mbModel == 10) return bands[0].a1;
  if (mbModel >= 1 && mbModel <= 4) return bands[FindBand(f, 0)].GetKvAtFrequency(f);
  if ((mbModel >= 5 && mbModel <= 8) || mbModel == 11 || mbModel == 12) {
    // Their Kv comes from the design Kv; without one the band's own slope stands in
    // (asking GetKv would only come back here).
    return designKvFlag ? GetKv(f, side) : bands[0].a1;
  }
  return 0;
}

double VCO::GetKv(double f, int side) {
  if (!designKvFlag) return GetTuningLawKv(f, 0);
  const Vector<double>& t = designKvTable;
  // An empty table means that the design Kv is a single number.
  if (t.n == 0) return designKv;
  double y = 0;
  if (!InterpolateYAtX(t, &y, f, 0)) {
    // Outside the table the first lookup fails, and this one settles for the value held at the
    // table's end.
    InterpolateYAtX(t, &y, f, 2);
    return y;
  }
  int s = 0;
  // On a transition segment the caller can ask for the Kv of one side: side 1 extends the segment
  // before it to f, side 2 the one after. Elsewhere side makes no difference.
  if ((side == 1 || side == 2) && FindXSegment(t, f, &s) && transitions.Contains(s)) {
    // The table is a flat list of pairs: 8 numbers make 4 points and 3 segments, so the last
    // segment has index 2.
    const int last = t.n / 2 - 2;
    const int other = side == 1 ? s - 1 : s + 1;
    if (other >= 0 && other <= last) return InterpolateInSegment(t, f, &other);
  }
  return y;
}

double VCO::GetKvAtVoltage(double v) {
  double slope = 0;
  if (IsLineLaw()) return LineKv();
  switch (tuningLaw) {
    case kTable:
      if (!tuningTable) return 0;
      tuningTable->EvaluateNear(v, &slope);
      return slope;
    case kMultiband:
      if (mbModel == 9) {
        if (!tuningTable) return 0;
        tuningTable->EvaluateNear(v, &slope);
        return slope;
      }
      if (mbModel < 1 || mbModel > 12 || selectedBand < 0 || selectedBand >= bands.n) return 0;
      return bands[selectedBand].Slope(v);
    default:
      return 0;
  }
}

// Gives 1 for a frequency that rises with voltage and -1 for one that falls. A table is judged by
// its first and last values alone, so a dip in between does not count.
int VCO::GetTuningSign() const {
  auto tableSign = [&] {
    if (!tuningTable || tuningTable->n < 1) return 1;
    return tuningTable->y[0] > tuningTable->y[tuningTable->n - 1] ? -1 : 1;
  };
  switch (tuningLaw) {
    case kTwoPoint:
      return SignOf(TwoPointSlope());
    case kIdealKv:
    case kDatasheetKv:
      return SignOf(kv.Value());
    case kTable:
      return tableSign();
    case kMultiband:
      if (mbModel == 9) return tableSign();
      if (mbModel == 10 || mbModel < 1 || mbModel > 12 || bands.n == 0) return 1;
      // Band 0 speaks for all the bands, whichever one is selected.
      return SignOf(bands[0].a1);
    default:
      return 0;
  }
}

// The result is never below 1 microvolt, whatever the law.
double VCO::GetMinTuningVoltage() const {
  const double least = 1e-6;
  auto atLeast = [&](double v) { return v > least ? v : least; };
  switch (tuningLaw) {
    case kIdealKv:
    case kTwoPoint:
    case kDatasheetKv: {
      // With 100 MHz/V and 150 MHz at 2 V, the line would be at -50 MHz at 0 V. The start is then
      // 2 - 1.35 = 0.65 V, where it gives 15 MHz.
      const double K = kv.Value(), F = f0.Value(), V = v0.Value();
      // The line reaches 0 Hz at or above 0 V: start where it gives a tenth of f(V0).
      if (F - K * V <= 0) return atLeast(V - 0.9 * F / K);
      return least;
    }
    case kTable:
      return tuningTable && tuningTable->n > 0 ? atLeast(tuningTable->x[0]) : least;
    case kMultiband: {
      if (mbModel == 9) return tuningTable && tuningTable->n > 0 ? atLeast(tuningTable->x[0]) : least;
      const int b = mbModel == 10 ? 0 : selectedBand;
      if (b < 0 || b >= bands.n) return least;
      return atLeast(bands[b].GetLowClampVoltage());
    }
    default:
      return least;
  }
}

void VCO::UpdateDerivedTuning() {
  switch (tuningLaw) {
    case kIdealKv: {
      if (LineFrequency(0) <= 0)
        throw XRecalc(kReportCode,
                      "Kv is too high, causing VCO frequency to be negative at 0V. Reduce Kv or "
                      "alter f(V0) or V0");
      // The ideal law is set by Kv, f(V0) and V0, so its two points are derived, at 0 V and 5 V.
      const double at0 = LineFrequency(0), at5 = LineFrequency(5);
      v1.SetValue(0, 1);
      f1.SetValue(at0, 1);
      v2.SetValue(5, 1);
      f2.SetValue(at5, 1);
      return;
    }
    case kTwoPoint: {
      // Both checks come before any value is set, so a rejected input leaves the old line in
      // place. Equal frequencies would make Kv zero, and GetVoltageAtFrequency divides by it.
      if (f2.Value() == f1.Value()) throw XRecalc(kReportCode, "F2 cannot equal F1");
      if (v1.Value() >= v2.Value()) throw XRecalc(kReportCode, "V1 must be less than V2");
      kv.SetValue(TwoPointSlope(), 1);
      // The reference point is the middle of the line: 1 GHz at 1 V and 1.2 GHz at 3 V give 1.1
      // GHz at 2 V.
      f0.SetValue((f1.Value() + f2.Value()) / 2, 1);
      v0.SetValue((v1.Value() + v2.Value()) / 2, 1);
      return;
    }
    // Kv stays as given here, so the line passes through the midpoint but need not meet either end
    // point.
    case kDatasheetKv:
      if (v1.Value() >= v2.Value()) throw XRecalc(kReportCode, "V1 must be less than V2");
      f0.SetValue((f1.Value() + f2.Value()) / 2, 1);
      v0.SetValue((v1.Value() + v2.Value()) / 2, 1);
      return;
    default:
      return;
  }
}

// Frequency goes as one over the square root of the total inductance. Type 1 compares with the
// nominal external inductor, type 2 with none: LextL0 of 1 nH and 3 nH outside give a factor of
// 0.5.
double VCO::InductorScale(const VCOContext& source) const {
  const double L = lext.Value();
  if (lextType == 1) return std::sqrt((source.LextL0 + source.LextNom.value) / (source.LextL0 + L));
  if (lextType == 2) return std::sqrt(source.LextL0 / (source.LextL0 + L));
  return 1;
}

void VCO::LoadTuningData(const VCOContext& source) {
  if (source.IsVCXOWithLimits()) {
    PLLSpecifications* specs = host ? host->GetSpecifications() : nullptr;
    const double fc = specs ? (specs->GetMaxFrequency() + specs->GetMinFrequency()) / 2 : 0;
    // The pull is in parts per million each way: 50 around 100 MHz gives 99.995 MHz to 100.005
    // MHz.
    const double p = source.VCXO_Fpull.value;
    kv.SetValue(source.Kv.value * fc * 1e-6, 1);  // the record gives ppm per volt
    f1.SetValue((1 - p * 1e-6) * fc, 1);
    f2.SetValue((1 + p * 1e-6) * fc, 1);
    return;
  }
  const double u = InductorScale(source);
  // These are bands with a table each, in a record that is not multiband; the user picks one by
  // name.
  const bool namedBands = source.TuningBands.n > 0 && !source.IsMultiband();
  if (!tuningTable) {
    tuningTable = new YAInterpolatingTable("TuningTable", this);
    AddChild(tuningTable);
  }
  if (lextType == 2 && !namedBands) {
    // The catalogue row gives the range and Kv the inductor sets.
    VCOShortform row;
    row.FillFrom(source);
    const VCOShortform::InductorPoint at = row.InterpolateAt(lext.Value());
    f1.SetValue(at.minFrequency, 1);
    f2.SetValue(at.maxFrequency, 1);
    kv.SetValue(at.Kv, 1);
    return;
  }
  if (lextType != 2) {
    // Scales a copy, so the record keeps its own values for the next load.
    auto scaled = [u](const ParamValue& p) {
      ParamValue s = p;
      s.value *= u;
      for (int i = 0; i < s.table.n; ++i) s.table.data[i] *= u;
      return s;
    };
    SetFromParamValue(kv, scaled(source.Kv), 1);
    SetFromParamValue(f0, scaled(source.F0), 1);
    SetFromParamValue(f1, scaled(source.F1), 1);
    SetFromParamValue(f2, scaled(source.F2), 1);
  }
  const Vector<double>* points = &source.TuningTable;
  // The spline is the default, also without a host; linear is used only when the host declines the
  // spline.
  int mode = host && !host->UseCubicSplineForVCOTuning() ? YAInterpolatingTable::kLinear
                                                         : YAInterpolatingTable::kSpline;
  if (!namedBands) {
    if (source.IsMultiband() && mbModel == 9 && source.TuningBands.n > 0) {
      // The index may come from an earlier record with more bands.
      if (selectedBand < 0 || selectedBand >= source.TuningBands.n) selectedBand = 0;
      points = &source.TuningBands[selectedBand].table;
    }
  } else {
    // The inductor moves every band, so every band is offered.
    if (lextType == 2) RebuildTuningBandOptions(record, u, false, true);
    // If no name matches the selection, the first band is used.
    int chosen = 0;
    for (int i = 0; i < source.TuningBands.n; ++i)
      if (tuningBand.IsSelection(source.TuningBands[i].name.c_str())) {
        chosen = i;
        break;
      }
    points = &source.TuningBands[chosen].table;
    mode = YAInterpolatingTable::kLinear;
  }
  // With fewer than three numbers the table keeps its earlier contents.
  if (points->n >= 3) {
    tuningTable->SetFromPairs(*points, mode);
    // The pairs were just loaded unscaled, so the inductor's factor is applied once per load.
    tuningTable->ScaleValues(u);
  }
  if (lextType == 2) return;
  if (source.Multiband.n > 0) {
    // Each band takes six numbers, and an incomplete group at the end is dropped: 13 numbers make
    // 2 bands.
    const int count = source.Multiband.n / 6;
    bands.dimension(count);
    for (int i = 0; i < count; ++i) bands[i].SetFromTable(source.Multiband, i, u);
  }
}

void VCO::UpdateDesignKv() {
  if (designKvData.IsTableValued()) {
    designKvTable = designKvData.table;
  } else {
    designKv = designKvData.value;
    // GetKv looks at the table first, so it must be emptied for the single value to take effect.
    designKvTable.dimension(0);
  }
}
