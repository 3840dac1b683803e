// Shared fixture of the VCO tests: a document, a host with specifications, and a VCO.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/PLLSpecifications.h"
#include "models/ModelHost.h"
#include "models/VCO.h"

namespace vco_test {

inline Vector<double> Values(std::initializer_list<double> v) {
  Vector<double> out;
  out.Assign(static_cast<int>(v.size()), v.begin());
  return out;
}

// Six library numbers of a straight band through a0 at V0 with slope Kv.
inline void AddLinearBand(Vector<double>& numbers, double a0, double V0, double Kv) {
  const int at = numbers.n;
  numbers.Resize(at + 6, 0);
  numbers[at + 3] = Kv;
  numbers[at + 4] = a0;
  numbers[at + 5] = V0;
}

inline ParamValue Table(std::initializer_list<double> v) {
  ParamValue p;
  p.SetTable(Values(v));
  return p;
}

class Host : public ModelHost {
 public:
  explicit Host(YAWorkbookDocObject* doc) : specs(doc) {}
  PLLSpecifications* GetSpecifications() override { return &specs; }
  double GetPDFrequency() override { return pd; }
  double GetReferenceFrequency() override { return reference; }
  bool UseCubicSplineForVCOTuning() override { return spline; }
  double GetAnalysisFrequency() override { return analysis; }
  PLLSpecifications specs;
  double pd = 1e6;
  double reference = 10e6;
  bool spline = false;
  double analysis = 1.5e9;
};

class VCOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.GetRecalcManager()->SetErrorSink(&log);
    doc.GetRecalcManager()->autoRecalc = 0;
  }
  // Law 0 with the given line.
  void Ideal(double Kv, double V0, double F0) {
    vco.kv.SetValue(Kv, 0);
    vco.v0.SetValue(V0, 0);
    vco.f0.SetValue(F0, 0);
    vco.SetTuningLaw(VCO::kIdealKv);
  }
  void TwoPoint(double V1, double F1, double V2, double F2, int law = VCO::kTwoPoint) {
    vco.v1.SetValue(V1, 0);
    vco.f1.SetValue(F1, 0);
    vco.v2.SetValue(V2, 0);
    vco.f2.SetValue(F2, 0);
    vco.SetTuningLaw(law);
  }
  // Loads the record's tuning data and multi-band description under law 4, as applying a record does.
  void Multiband() {
    vco.tuningLaw = VCO::kMultiband;
    vco.LoadTuningData(vco.record);
    vco.LoadMultibandModel(vco.record);
    vco.RebuildTuningLawOptions();
    vco.SetTuningLaw(VCO::kMultiband);
  }
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  Host host{&doc};
  VCO vco{"VCO", &host, &doc};
};

}  // namespace vco_test
