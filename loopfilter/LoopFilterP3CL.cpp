// LoopFilterP3CL: construction, synthesis through the designer, the response, the time step and the archive.
#include "loopfilter/LoopFilterP3CL.h"

#include "design/RecordVersion.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"

// Presents a passive filter with an inductor as six component rows and leaves the circuit
// mathematics to the designer member. Synthesize either pushes the component values into the
// designer and reads zero, poles and Q back, or fills a design record, runs the design and copies
// the parts into the rows. The impedance, noise and time-step methods forward to the same
// designer, so they work on what the last Synthesize left in it.
LoopFilterP3CL::LoopFilterP3CL(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                               LoopFilterHost* system)
    : PassiveLoopFilter(ctx, source, system, entry.subtype, 15), designer(system) {
  AddComponent(C1, "C1", 10, "F", 1e-8, 0x30, kCapacitor, true);
  AddComponent(R1, "R1", 13, "", 1000, 0x4030, kResistor, true);
  AddComponent(C2, "C2", 11, "F", 1e-7, 0x30, kCapacitor, true);
  // R2 is an input of the design, and 0 (no resistor) is a design too.
  AddComponent(R2, "R2", 14, "", 1000, 0x4830, kResistor, true, true);
  AddComponent(C3, "C3", 12, "F", 1e-9, 0x30, kCapacitor, true);
  AddComponent(L1, "L1", 15, "H", 1e-5, 0x30, kInductor, true);
  SetCheckOrder({10, 11, 12, 15, 13, 14}, 14);
  SetHelpIdForComponents(subtype == kRegisteredSubtype ? 20188 : 0);
  pole2Present = 1;
  pole2.Rename("L1 Pole");
  qPresent = 1;
}

LoopFilterP3CL::~LoopFilterP3CL() = default;

// qOut may be null; the ratio is returned either way.
double LoopFilterP3CL::GetPoleRatios(double* qOut) {
  if (qOut) *qOut = 1.0;
  return 10.0;
}

int LoopFilterP3CL::GetEvalBoardNetlist(std::string& text) {
  text = "CPP_3CL\n";
  // The ids run in the order the rows were added: C1, R1, C2, R2, C3, L1.
  AppendNetlistLines(text, {10, 13, 11, 14, 12, 15});
  return 1;
}

void LoopFilterP3CL::Synthesize(YARecalcManager* run) {
  // Set ahead of the branch because the component mode returns early and needs the noise switches
  // as well.
  designer.SetNoiseSwitches(NoiseOn(R1), NoiseOn(R2));
  if (designMode == kComponents) {
    designer.SetComponents(C1.Value(), C2.Value(), C3.Value(), R1.Value(), R2.Value(), L1.Value());
    zero.SetValue(designer.zero, 1);
    pole.SetValue(designer.pole, 1);
    pole2.SetValue(designer.pole2, 1);
    q.SetValue(designer.q, 1);
    double pm = 0;
    loopBandwidth.SetValue(FindLoopBandwidth(run, &pm), 1);
    phaseMargin.SetValue(pm, 1);
    return;
  }
  const double k = GainMagnitudeAt(loopBandwidth.Value());
  // The default is put back on each design run unless the user fixed R2, so it has to precede the
  // copy into record.r2.
  if (!(R2.GetStateFlags() & ELDoubleFlags::UserOverride)) R2.SetComputedValue(kDefaultR2, 1);
  LF_CPP_P3CL::DesignRecord record;
  // 1/k is the impedance magnitude that makes the loop gain 1 at the bandwidth; k = 0.002 asks for
  // 500.
  record.inverseGain = 1.0 / k;
  record.bandwidth = loopBandwidth.Value();
  record.phaseMargin = phaseMargin.Value();
  record.zero = zero.Value();
  record.pole = pole.Value();
  record.pole2 = pole2.Value();
  record.q = q.Value();
  record.r2 = R2.Value();
  // The designer may move the poles and zero only in phase-margin mode, and not when the user has
  // fixed pole2.
  record.adjust = !(pole2.GetStateFlags() & ELDoubleFlags::UserOverride) && designMode == kPhaseMargin;
  designer.Design(record);
  // A positive adjustedZero signals that the designer did move them. The rows must then follow, or
  // they would disagree with the parts written below.
  if (designer.adjustedZero > 0) {
    pole2.SetComputedValue(designer.adjustedPole2, 1);
    zero.SetValue(designer.adjustedZero, 1);
    pole.SetValue(designer.adjustedPole, 1);
  }
  C1.SetValue(designer.C1, 1);
  C2.SetValue(designer.C2, 1);
  C3.SetValue(designer.C3, 1);
  R1.SetValue(designer.R1, 1);
  R2.SetValue(designer.R2, 1);
  L1.SetValue(designer.L1, 1);
  // The flags are tested after the rows are written, so a failed design still shows its values. If
  // both flags are set, the phase-detector error is the one thrown.
  if (designer.flags & LF_CPP_P3CL::Designer::kPDSideNotPositive) throw XRecalc(kErrorPDCapacitance, nullptr);
  if (designer.flags & LF_CPP_P3CL::Designer::kVCOSideNotPositive)
    throw XRecalc(kErrorVCOCapacitance, nullptr);
}

void LoopFilterP3CL::ImpedanceGrid(const double* f, int n, std::complex<double>* out) {
  designer.ImpedanceRange(f, n, out);
}

void LoopFilterP3CL::NoiseDensityGrid(const double* f, int n, double* out) {
  for (int i = 0; i < n; ++i) out[i] = designer.OutputNoiseDensity(f[i]);
}

double LoopFilterP3CL::InitState(IntegrationContext&, Vector<double>& state, double v) {
  return designer.InitState(state, v);
}

int LoopFilterP3CL::TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old) {
  return designer.TimeStep(context, next, old);
}

void LoopFilterP3CL::WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state) {
  designer.WriteOutputVoltage(context, state);
}

void LoopFilterP3CL::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    LoopFilter::Serialize(ar);
    ar.WriteInt16(kArchiveVersion);
    ar.WriteInt32(subtype);
    // Loading reads the components in this same order, so a change here must be made in both loops
    // and would misread records already stored.
    for (ELDouble* p : {&C1, &C2, &C3, &R1, &R2, &L1}) p->Serialize(ar);
    return;
  }
  LoadKeepingOnFailure([&] {
    LoopFilter::Serialize(ar);
    ReadRecordVersion(ar, "inductor filter", kArchiveVersion);
    subtype = ar.ReadInt32();
    for (ELDouble* p : {&C1, &C2, &C3, &R1, &R2, &L1}) p->Serialize(ar);
  });
  // The subtype may have changed with the record, so the help id picked by the constructor is
  // chosen again.
  SetHelpIdForComponents(subtype == kRegisteredSubtype ? 20188 : 0);
}
