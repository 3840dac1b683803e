// VCO: construction of the parameters and results, edits, checks and recalculation.
#include "models/VCO.h"

#include <cmath>

#include "dataflow/YAInterpolatingTable.h"
#include "design/DividerSettings.h"
#include "design/PLLSpecifications.h"
#include "foundation/Exceptions.h"
#include "models/ModelHost.h"

// Sets up the oscillator's parameters, routes edits by parameter id and brings the model in line
// with the design frequency. The ids given here are the ones CheckUpdate switches on and
// ValidateInputs reports against. An accepted edit mostly announces a tuning or noise mask, and
// Calculate tests those same masks to decide which derived data to renew. It then settles
// frequency, multiplier, divider, band and noise carrier, in that order.
VCO::VCO(const char* name, ModelHost* host, YAWorkbookDocObject* owner)
    : YAWorkbookDocObject(owner), YAResultsSource(name, owner), host(host), phaseNoise(owner, "VCO", host) {
  vcoChoice.Init("VCO", this, 1, nullptr, 0, 20160);
  vcoChoice.SetSelectionText("custom", 0);
  tuningLawChoice.Init("Tuning Law", this, 3, nullptr, ELModelFlags::TextList, 20161);
  struct Def {
    ELDouble* p;
    const char* name;
    int id;
    const char* units;
    double value;
    std::uint32_t flags;
    int help;
  };
  // "Divider N" shares id 12 with "RFDIV" below; CheckUpdate accepts an edit of neither.
  const Def defs[] = {
      {&kv, "Kv", 4, "Hz/V", 10000000, 0x30, 20161},
      {&f0, "f(V0)", 5, "Hz", 100000000, 0x10000030, 20161},
      {&v0, "V0", 6, "V", 0, 0x30, 20161},
      {&f1, "F1", 7, "Hz", 100000000, 0x10000030, 20161},
      {&f2, "F2", 8, "Hz", 200000000, 0x10000030, 20161},
      {&v1, "V1", 9, "V", 0, 0x30, 20161},
      {&v2, "V2", 10, "V", 10, 0x30, 20161},
      {&inputCap, "Input Cap.", 11, "F", 0, 0x30, 20162},
      {&dividerN, "Divider N", 12, nullptr, 1, 1, 20162},
      {&lext, "L(ext)", 13, "H", 1e-9, 0x30, 20162},
      {&lm, "Lm", 16, "H", 1e-9, 0x30, 20162},
      {&rm, "Rm", 17, nullptr, 50, 0x30, 20162},
      {&cm, "Cm", 18, "F", 1e-10, 0x30, 20162},
      {&driverCurrent, "Driver Current", 19, "A", 0, 0x30, 20162},
      {&poutNom, "Pout (Nom)", 20, "dBm", 0, 0x30, 20162},
      {&kvTemp, "Kv Temp", 21, "C", 25, 0x200030, 20161},
  };
  for (const Def& d : defs) d.p->Init(d.name, this, d.id, d.units, d.value, d.flags, d.help);
  rfDiv.Init("RFDIV", this, 12, nullptr, 0, 20162);
  tuningBand.Init("Tuning Band", this, 14, nullptr, ELModelFlags::StringArray, 20162);
  matching.Init("O/P Matching", this, 15, nullptr, ELModelFlags::StringArray, 20162);
  matching.SetArrayOptionCount(2);
  matching.SetArrayOption(0, "Inductive");
  matching.SetArrayOption(1, "Resistive");
  matching.SelectIndex(0, 0);
  for (ELModel* m : {&tuningLawChoice, &tuningBand, &matching}) m->SetEditable(0);
  phaseNoise.SetOwner(this, kNoiseChanged);
  phaseNoise.SetReportCode(kReportCode);
  AddPlaceholder("TuningLaw", 0);
  AddPlaceholder("TuningSensitivity", 1);
  AddPlaceholder("PhaseNoise", 2);
  RebuildTuningLawOptions();
  // The law is given outright, so the choice's text is not consulted as it would be with -1.
  SetTuningLaw(kIdealKv);
}

VCO::~VCO() = default;

int VCO::CheckUpdate(int id) {
  switch (id) {
    case 3:
      // -1 takes the law from the text just chosen; if that fails, no change is announced.
      if (!SetTuningLaw(-1)) return 0;
      Changed(kTuningChanged);
      return 1;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
      if (!ValidateInputs(id)) return 0;
      Changed(kTuningChanged);
      return 1;
    case 13:
      if (!UpdateExternalInductor(false)) return 0;
      Changed(kTuningChanged | kNoiseChanged);
      return 1;
    case 14:
      ReloadTuning();
      Changed(kTuningChanged | kNoiseChanged);
      return 1;
    case 15:
      UpdateOutputMatching();
      return 1;
    case 19:
      UpdateOutputPower();
      return 1;
    case 21:
      // The design Kv is renewed first so that the recalculation works with the value for the new
      // temperature.
      UpdateDesignKv();
      RecalcAll(1);
      return 1;
    default:
      // "Divider N", "RFDIV" and the matching values follow the design, never an edit.
      return 0;
  }
}

// Every check runs whichever parameter was edited, and `ok` is passed through each report so that
// earlier results carry on. Only an id of -1 also validates the phase noise. Kv may be negative
// but not zero, while capacitance and L(ext) may be zero.
int VCO::ValidateInputs(int id) {
  int ok = id == -1 ? phaseNoise.Validate(-1) : 1;
  auto check = [&](bool fails, int paramId, const char* text) {
    if (fails) ok = ReportParamError(id, paramId, kReportCode, text, ok);
  };
  check(kv.Value() == 0, 4, "Kv must not be Zero");
  check(f0.Value() <= 0, 5, "F0 must be > 0");
  check(f1.Value() <= 0, 7, "F1 must be > 0");
  check(f2.Value() <= 0, 8, "F2 must be > 0");
  check(inputCap.Value() < 0, 11, "Tuning line capacitance cannot be < 0");
  check(lext.Value() < 0, 13, "L(ext) cannot be < 0");
  check(dividerN.Value() <= 0, 12, "VCO Frequency division ratio must be > 0");
  return ok;
}

void VCO::Calculate(YARecalcManager*, int force) {
  if ((inputMask_ & kTuningChanged) || force) UpdateDerivedTuning();
  if ((inputMask_ & kNoiseChanged) || force) phaseNoise.CheckPointAboveFloor();
  // Without specifications the frequency, multiplier and divider of the previous run stay in
  // force.
  PLLSpecifications* specs = host ? host->GetSpecifications() : nullptr;
  if (specs) {
    DividerSettings s;
    specs->SnapToChannel(specs->GetDesignFrequency(), &s);
    vcoFrequency = s.vcoFrequency;
    multiplier = static_cast<int>(s.vcoMultiplier);
    // A multiplier of 0 would make the divider's input frequency zero and remove its own noise.
    if (multiplier < 1) multiplier = 1;
    if (dividerPresent) {
      const int ratio = static_cast<int>(s.vcoDivider);
      // A ratio below 1 leaves the divider as it was rather than dividing by zero.
      if (divider.SetRatio(ratio)) {
        dividerN.SetValue(ratio, 1);
        // The divider sits after the multiplier: 2 GHz times 2 enters it as 4 GHz, and a ratio of
        // 4 gives 1 GHz out.
        divider.SetInputFrequency(multiplier * vcoFrequency);
        if (flags & kRegisterDivider) rfDiv.SetSelectionText(GetRFDividerBits(ratio).c_str(), 1);
      }
    }
  }
  // Needs the frequency settled above. Other laws and models use band 0, and without a host the
  // nominal side is taken.
  analysisBand = tuningLaw == kMultiband && mbModel == 9
                     ? FindBand(vcoFrequency, host ? host->GetAnalysisBandSide() : 0)
                     : 0;
  phaseNoise.SelectCarrierFrequency(vcoFrequency);
}
