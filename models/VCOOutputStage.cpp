// VCO: the external inductor's fit to the design's range, and the output matching and its power.
#include "dataflow/YARecalcManager.h"
#include "design/PLLSpecifications.h"
#include "foundation/TableInterpolation.h"
#include "library/VCOShortform.h"
#include "models/ModelHost.h"
#include "models/SchematicValueViews.h"
#include "models/VCO.h"

// Fits the external inductor to the design's VCO range, and sets the output matching parts and the
// nominal power. UpdateExternalInductor keeps the present inductance if its range covers the
// design's; otherwise it takes a new one, but only when fit is set. Either success reloads the
// tuning data from the record. UpdateOutputMatching sets the parts for the chosen kind of matching
// and ends in UpdateOutputPower, which reads that choice again together with the driver current.
bool VCO::UpdateExternalInductor(bool fit) {
  PLLSpecifications* specs = host ? host->GetSpecifications() : nullptr;
  if (!specs) return false;
  const double fmax = specs->GetMaxVCOFrequency(), fmin = specs->GetMinVCOFrequency();
  VCOShortform row;
  row.FillFrom(record);
  const double L = lext.Value();
  const VCOShortform::InductorPoint at = row.InterpolateAt(L);
  if (row.InductorInRange(L) && at.minFrequency <= fmin && at.maxFrequency >= fmax) {
    LoadTuningData(record);
    return true;
  }
  if (!fit) return false;
  // The new value has to be in lext first, since LoadTuningData reads the inductance from there.
  lext.SetValue(row.FindInductor(1, fmax, fmin), 1);
  LoadTuningData(record);
  return true;
}

void VCO::UpdateOutputMatching() {
  PLLSpecifications* specs = host ? host->GetSpecifications() : nullptr;
  // Without specifications this is 0, which brings the warning and the value at the 65 MHz end.
  const double MHz = specs ? specs->GetDesignVCOFrequency() / 1e6 : 0;
  const int kind = matching.GetCurrentIndex();
  if (kind == 0) {
    // Matching inductance by the VCO frequency, held at the ends of the table.
    static const double kNanohenries[] = {65,  150, 100, 230, 115, 245, 130, 235, 185,
                                          100, 200, 65,  215, 55,  260, 55,  400, 25};
    Vector<double> table;
    // The 18 numbers are nine pairs of MHz and nH: 100 MHz gives 230 nH.
    table.Assign(18, kNanohenries);
    double nH = 0;
    InterpolateYAtX(table, &nH, MHz, 2);
    if (MHz < 65 || MHz > 400)
      Warn(
          "VCO output matching inductance is given for 65 MHz to 400 MHz: the value at the nearer end is "
          "used");
    lm.SetValue(nH * 1e-9, 1);
    cm.SetValue(1e-10, 1);
  } else if (kind == 1) {
    cm.SetValue(1e-10, 1);
    rm.SetValue(51, 1);
  }
  if (schematic_ && (kind == 0 || kind == 1)) {
    for (const char* label : {"Lm1", "Lm2"}) schematic_->ShowValueLabel(label, kind == 0);
    for (const char* label : {"Rm1", "Rm2"}) schematic_->ShowValueLabel(label, kind == 1);
  }
  UpdateOutputPower();
}

void VCO::UpdateOutputPower() {
  static const double kInductive[4] = {-9, -6, -3, 0};
  static const double kResistive[4] = {-19, -15, -12, -9};
  const int i = driverCurrent.GetNearestAllowedIndex();
  const int kind = matching.GetCurrentIndex();
  // Outside these cases the nominal power keeps its value. Index 1 gives -6 for inductive matching
  // and -15 for resistive.
  if (i < 0 || i > 3 || (kind != 0 && kind != 1)) return;
  poutNom.SetValue(kind == 0 ? kInductive[i] : kResistive[i], 1);
}

void VCO::Warn(const char* text) {
  if (YARecalcManager* m = GetManager()) m->AddWarning(kReportCode, text, 0);
}
