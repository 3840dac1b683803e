// Full chip model: the values it hands the analyses, its recalculation, derived currents, checks and
// warnings.
#include <cmath>

#include "dataflow/YARecalcManager.h"
#include "design/DividerSettings.h"
#include "design/PLLSpecifications.h"
#include "foundation/CheckedInt.h"
#include "foundation/Exceptions.h"
#include "foundation/FormatValue.h"
#include "foundation/MathConstants.h"
#include "models/ChipModelHost.h"
#include "models/PLLSynthChip.h"
#include "models/PN_FOM_Orlane.h"

namespace {

bool Unused(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::NotUsed) != 0; }
// The flag alone is not enough. Requiring entries as well lets the code behind this test ask for
// the nearest or largest one.
bool HasList(const ELDouble& p) {
  return (p.GetStateFlags() & ELDoubleFlags::HasChoices) && p.GetAllowedValueCount() > 0;
}
// Calculate leaves such a value as it is when it derives currents and supplies.
bool Overridden(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::UserOverride) != 0; }

// A value with its SI prefix and no unit, as the warning texts print it.
std::string Prefixed(double x) {
  std::string out;
  FormatValue(out, x, 3, "", FormatValueFlags::SIPrefix);
  return out;
}

}  // namespace

// Returns 1 when there is no fixed prescaler, so that callers can divide by the result without a
// special case.
double PLLSynthChip::GetFixedPrescaler() { return Unused(fixedPS) ? 1.0 : fixedPS.Value(); }

int PLLSynthChip::GetPrescalerP() { return CheckedInt(prescalerP.Value()); }

// Half the supply across the resistor: 3 V and 5 kilohm give 0.3 mA. The result is 0 when the chip
// lacks the option, when it is switched off, or when the resistor is 0.
double PLLSynthChip::HiKCurrent() {
  if (!(chipFlags & kHiKAvailable) || !hiKMode.IsSelection("ON")) return 0;
  const double r = hiKResistor.value;
  return r != 0 ? vmax.Value() / (2 * r) : 0;
}

double PLLSynthChip::GainForMode(int assumedMode) {
  switch (pdTypeIndex) {
    case 0: {
      const double i = (assumedMode == 2 ? fastlockIcp.Value() : icp.Value()) + HiKCurrent();
      return (polarityChoice.IsSelection("positive") ? i : -i) / kTwoPi;
    }
    case 1:
      return (vmax.Value() - vmin.Value()) / kTwoPi;
    // Half the gain of case 1 for the same voltage swing.
    case 2:
      return (vmax.Value() - vmin.Value()) * 0.5 / kTwoPi;
    case 3:
    case 4:
      return iSink.Value() / kTwoPi;
    default:
      return 0;
  }
}

double PLLSynthChip::GetPhaseDetectorGain() { return GainForMode(mode); }

double PLLSynthChip::GetNormalPhaseDetectorGain() { return GainForMode(0); }

// The sum is signed. A leakage of 1 nA with a 10 uA sink offset gives -9.999 uA; a direction other
// than Source or Sink adds nothing.
double PLLSynthChip::GetLeakageCurrent() {
  double x = leakage.Value();
  if (chipFlags & kOffsetList) {
    if (offsetDir.IsSelection("Source")) x += iOffset.Value();
    if (offsetDir.IsSelection("Sink")) x -= iOffset.Value();
  }
  return x;
}

// Uses icp in every mode, unlike GainForMode, which switches to fastlockIcp in mode 2. Calculate
// passes this current to the noise model.
double PLLSynthChip::GetChargePumpCurrent() { return icp.Value() + HiKCurrent(); }

std::string PLLSynthChip::GetNoiseModeName() {
  return noiseMode.IsVisible() ? noiseMode.GetText() : std::string();
}

// The return value says whether the level exists; on 0 the caller's variable is left untouched. A
// null pointer asks for the answer alone. GetInBandSpur and GetABPulse follow the same pattern.
int PLLSynthChip::GetFracNSpurBase(double* level) {
  if (Unused(fracNSpurBase)) return 0;
  if (level) *level = fracNSpurBase.Value();
  return 1;
}

int PLLSynthChip::GetInBandSpur(double* level) {
  if (Unused(ibs)) return 0;
  if (level) *level = ibs.Value();
  return 1;
}

int PLLSynthChip::GetABPulse(double* width) {
  if (Unused(abPulse)) return 0;
  if (width) *width = abPulse.Value();
  return 1;
}

double PLLSynthChip::GetRLoad() { return Unused(rLoad) ? 0 : rLoad.Value(); }

int PLLSynthChip::GetSDMOrder() { return Unused(sdmOrder) ? 0 : CheckedInt(sdmOrder.Value()); }

int PLLSynthChip::GetSDMNoiseShape() { return chipType.IsKPWPart() ? 2 : 1; }

// Asks whether the chip's own modulator is in use with its noise switched on. It is a different
// question from PLLSpecifications::IsFractionalN, which Calculate uses for the design.
int PLLSynthChip::IsFractionalN() {
  const bool noiseOn = !(sdmOrder.GetStateFlags() & ELDoubleFlags::NoiseOff);
  return !Unused(sdmOrder) && sdmOrder.Value() > 0 && noiseOn ? 1 : 0;
}

// The tests run from the largest factor down, so a chip with several of these bits gets the
// largest. This is the bandwidth ratio; the current ratio is its square, so a factor of 4 means 16
// times the current.
double PLLSynthChip::GetFastlockFactor() {
  if (speedupTypes & FL_DIFF_SWR1_8xBW) return 8;
  if (speedupTypes & (FL_SWR1_4xBW | FL_SWR1R2_MAX_ICP)) return 4;
  if (speedupTypes & FL_SWR1_2xBW) return 2;
  return 1;
}

// Not a plain getter: for codes 42 and 43 it works out the floor and stores it in pnFloor. The
// normal floor is -216 and the mode 2 floor -228, and a noise mode index above 0 raises them to
// -206 and -218.
double PLLSynthChip::GetPNFloor() {
  if (!IsNoiseEnabled()) return kNoNoise;
  const int code = chipType.GetCode();
  if (code == 42 || code == 43) {
    double x = mode == 2 ? -228 : -216;
    if (noiseMode.GetCurrentIndex() > 0) x += 10;
    // Written just on a change, so repeated calls leave the parameter alone.
    if (x != pnFloor.Value()) pnFloor.SetValue(x, 1);
  }
  return pnFloor.Value();
}

double PLLSynthChip::GetFlickerNoise(const DividerSettings& ds) {
  if (!IsNoiseEnabled() || Unused(flicker)) return 0;
  double x = 0;
  bool found = false;
  // The list holds the integer figure at index 0 and the fractional one at index 1, chosen by
  // whether the modulus is nonzero.
  if (HasList(flicker)) found = flicker.TryGetAllowedValue(ds.modulus != 0 ? 1 : 0, &x) != 0;
  const int code = chipType.GetCode();
  if (code == 42 || code == 43) {
    // For these codes the mode decides, and a figure found in the list is replaced.
    x = mode == 2 ? -122 : -110;
    found = true;
  } else if (!found || x == 0) {
    // A missing or zero list entry means there is nothing to select, so the present value stands.
    return flicker.Value();
  }
  if (x != flicker.Value()) flicker.SetValue(x, 1);
  return flicker.Value();
}

void PLLSynthChip::Warn(int code, const char* text) {
  if (YARecalcManager* m = GetManager()) m->AddWarning(code, text, 0);
}

// The order of the steps matters. The charge-pump current and the supplies must be settled before
// the noise model reads them, and the reference input adds to the floor that model gives. Problems
// gather as bits in warnings, which ReportWarnings turns into messages.
void PLLSynthChip::Calculate(YARecalcManager* run, int) {
  if (!IsActive()) return;
  PLLSpecifications* specs = owner ? owner->GetSpecifications() : nullptr;
  // 1. Operating point.
  warnings = 0;
  const double fPD = specs ? specs->GetPDFrequency() : 0;
  const bool frac = specs && specs->IsFractionalN();
  DividerSettings ds;
  if (owner) owner->GetAnalysisDividerSettings(&ds);
  // A fractional design can sit on a channel whose fraction is zero. Chips with the auto-integer
  // flag then use their integer noise figures. The second fraction counts just when there is a
  // second modulus.
  const bool integerChannel =
      frac && ds.frac == 0 && !(ds.modulus2 != 0 && ds.frac2 != 0) && (pdTypes & PD_FOM_AUTO_INT);
  const int code = chipType.GetCode();

  // 2. Anti-backlash pulse.
  if (!(abPulse.GetStateFlags() & ELDoubleFlags::OverrideActive)) {
    if (code == 30 || code == 45) {
      abPulse.SetValue(frac ? 6e-9 : 3e-9, 1);
      abPulse.SetEditable(0);
    } else if (code == 31 || code == 46 || code == 47 || code == 48 || code == 70) {
      // Exactly 80 MHz still gets the longer pulse.
      abPulse.SetValue(fPD > 80e6 ? 1.6e-9 : 2.6e-9, 1);
      abPulse.SetEditable(0);
    }
  }

  // 3. Charge-pump current pair.
  const double f = GetFastlockFactor();
  // Fastlock widens the bandwidth by f, which takes f squared in current. If fastlockIcp has no
  // list, icp is derived from it; otherwise fastlockIcp is derived from icp. With f = 4, a
  // fastlock current of 1.6 mA asks for 0.1 mA, and the nearest listed value is used.
  if (f > 1 && (designSpeedupType == 1 || designSpeedupType == 2)) {
    double wanted = 0, achieved = 0;
    bool set = false;
    if (!HasList(fastlockIcp)) {
      if (HasList(icp) && !Overridden(icp)) {
        wanted = fastlockIcp.Value() / (f * f);
        achieved = icp.NearestAllowedValue(wanted);
        icp.SetValue(achieved, 1);
        set = true;
      }
    } else if (!Overridden(fastlockIcp)) {
      wanted = icp.Value() * f * f;
      achieved = fastlockIcp.NearestAllowedValue(wanted);
      fastlockIcp.SetValue(achieved, 1);
      set = true;
    }
    // The list may have nothing close. A wanted 0.1 mA met by 0.106 mA is 6% off and warns, while
    // up to 5% passes. Testing wanted first avoids a division by zero.
    if (set && wanted != 0 && (achieved / wanted < 0.95 || achieved / wanted > 1.05))
      Warn(kCodeFastlockIcp, "");
  } else if (HasList(icp) && !Overridden(icp)) {
    // With no fastlock pair to match, the chip runs at its largest listed current unless the user
    // chose one.
    icp.SetValue(icp.GetMaxAllowedValue(), 1);
  }

  // 4. Supplies.
  if (Unused(vp)) {
    vmax.SetUnused(1, 1, 0);
    vmin.SetUnused(1, 1, 0);
  } else {
    // The limits follow the supply, from 0 to vp, with the preset voltage at half of it. A limit
    // the user has overridden is left alone.
    if (!Overridden(vmax)) {
      vmax.SetUnused(0, 0, 0);
      vmax.SetValue(vp.Value(), 1);
    }
    if (!Overridden(vmin)) {
      vmin.SetUnused(0, 0, 0);
      vmin.SetValue(0, 1);
    }
    if ((pdTypes & PD_HAS_VCPMID) && !Overridden(vpreset)) {
      vpreset.SetUnused(0, 0, 0);
      vpreset.SetValue(vp.Value() * 0.5, 1);
    }
  }

  // 5. Noise model. The floor starts from the chip's own figure each time, so
  //    that the reference-input term below is added once, not once per pass.
  double floor = pnFloor.Value();
  // The exact comparison detects that pnFloor still holds what the last pass wrote. If it was set
  // since, it no longer matches and the new figure is used as it stands.
  if ((chipFlags & kRefInputModel) && floor == floorWithRefInput_) floor = floorBeforeRefInput_;
  double flickerValue = Unused(flicker) ? 0 : flicker.Value();
  bool evaluated = false;
  const double division = specs ? specs->feedbackDivision : 1;
  // The noise model works at the frequency fed back to the chip: a 4 GHz VCO with a feedback
  // division of 2 gives 2 GHz. A division of 0 counts as 1.
  const double fRF = ds.vcoFrequency / (division != 0 ? division : 1);
  const double current = GetChargePumpCurrent();
  if (pdTypes & PD_ORLANE_FRAC_AB) {
    // An existing model of the right type is kept; a missing or different one is replaced and
    // given the stored table.
    if (!noiseModel || noiseModel->GetType() != PN_FOM_Model::kTypeOrlane) {
      auto model = std::make_unique<PN_FOM_Orlane>();
      model->SetData(noiseModelData);
      noiseModel = std::move(model);
    }
    const int isInt = (!frac || integerChannel) ? 1 : 0;
    const int fracMode = isInt ? 0 : fracNMode.GetOptionIndex();
    const int hik = ((chipFlags & kHiKAvailable) && hiKMode.IsSelection("ON")) ? 1 : 0;
    noiseModel->SetMode(isInt, fracMode, hik, false);
    floor = noiseModel->GetFloor(fRF, current, vmax.Value() * 0.5);
    flickerValue = noiseModel->GetFlicker(fRF, current, vmax.Value() * 0.5);
    evaluated = true;
    if (frac && fracNMode.GetOptionIndex() == 1 && fPD > 80e6) {
      warningText2 =
          "PD freq of " + Prefixed(fPD) + " exceeds limit of " + Prefixed(80e6) + " for FracN A mode";
      warnings |= kWarnFracA;
    }
  } else if (pdTypes & PD_FOM_VAR) {
    if (noiseModel) {
      // This kind works with a model it already holds and does not create one. Without a model,
      // evaluated stays false and the chip's own floor and flicker remain.
      noiseModel->SetMode(frac ? 0 : 1, frac ? 1 : 0, 0, false);
      floor = noiseModel->GetFloor(fRF, current, 0);
      flickerValue = noiseModel->GetFlicker(fRF, current, 0);
      evaluated = true;
    }
  } else {
    // Other detector types drop the model, so a later StoreRecord writes no model body.
    noiseModel.reset();
  }

  // 6. Reference input.
  if (chipFlags & kRefInputModel) {
    // Must come before the slew rate is read below, because it may recompute it from the
    // amplitude, power or rise time.
    UpdateReferenceInput(owner ? owner->GetReferenceFrequency() : 0);
    const int k = (chipFlags & kRefAmpChoices) ? refAmp.GetCurrentIndex() : 0;
    slewTerm.LoadFromTable(refInputTable, k);
    // Both floors are remembered, before and after the term, so that the next pass can recognise
    // its own result and start again from the first.
    floorBeforeRefInput_ = floor;
    floor = slewTerm.Combine(slewRate.Value(), floor);
    floorWithRefInput_ = floor;
    pnFloor.SetValue(floor, 1);
  } else if (evaluated) {
    pnFloor.SetValue(floor, 1);
  }
  if (!Unused(flicker) && evaluated) flicker.SetValue(flickerValue, 1);

  // 7. Cycle-slip reduction.
  csrState = csrValue = 0;
  if ((pdTypes & PD_CSR_VANTO) && csr.GetCurrentIndex() == 1) {
    csrState = 1;
    // A single value serves every current unless the table has an entry for the present one. An
    // entry of 0 means the reduction does not work at that current.
    double v = csrTable.value;
    const int i = icp.GetNearestAllowedIndex();
    if (HasList(icp) && i >= 0) csrTable.TryGetTableEntry(i, &v);
    csrValue = static_cast<int>(v);
    if (csrValue == 0) warnings |= kWarnCSRIcp;
    const double r = fPD > 0 && owner ? owner->GetReferenceFrequency() / fPD : 0;
    // An odd doubled ratio can be reached with the doubler alone: 25 MHz over 10 MHz gives 5 and
    // warns. Otherwise R is whole, and an odd R above 1, such as 3, gets the other warning. R = 1
    // passes.
    if (static_cast<long long>(std::floor(2 * r + 0.5)) % 2 == 1) {
      warnings |= kWarnCSRDoubler;
    } else {
      const long long R = static_cast<long long>(std::floor(r + 0.5));
      if (R > 1 && R % 2 == 1) warnings |= kWarnCSROddR;
    }
    if (speedupMode != 0) warnings |= kWarnCSRFastlock;
    if ((pdTypes & PD_CSR_POSITIVE_ONLY) && !polarityChoice.IsSelection("positive"))
      warnings |= kWarnCSRNegative;
  }

  // 8. Cycle-slip prevention.
  if (pdTypes & PD_CSR_ORLANE) {
    // The form of csrTable selects the behaviour. A plain value makes this a simple on/off choice.
    // A table starting with 1 holds thresholds from index 1 on, so the choice index picks its
    // threshold directly.
    if (!csrTable.IsTableValued() && csr.GetCurrentIndex() == 1) {
      csrState = 2;
    } else if (csrTable.IsTableValued() && csrTable.table.n > 0 && csrTable.GetTableEntry(0) == 1 &&
               csr.GetCurrentIndex() >= 1) {
      csrState = 3;
      csrTable.TryGetTableEntry(csr.GetCurrentIndex(), &cspThreshold);
    }
  }

  // 9. Preset voltage.
  if (pdTypes & PD_HAS_VCPMID) vpreset.SetEditable(cpMid.GetCurrentIndex() != 0 ? 1 : 0);

  // 10. Lock detect.
  if ((ldTypes & LD_ORLANE) && lockDetectTable.n > 0) {
    // Form 1 holds a longest time and a phase in degrees, which the division by 360 times the
    // frequency turns into time. At 10 MHz, 10 degrees is 2.78 ns, so a limit of 3 ns leaves 2.78
    // ns in force. A frequency of 0 is excluded to avoid dividing by it.
    if (lockDetectTable[0] == 1 && lockDetectTable.n == 3 && fPD > 0) {
      const double t = std::min(lockDetectTable[1], lockDetectTable[2] / (360 * fPD));
      tPass.SetValue(t, 1);
      tFail.SetValue(t, 1);
    } else if (lockDetectTable[0] == 2 && lockDetectTable.n == 2) {
      // Form 2 is one fixed time for both, offered as a starting value the user may edit.
      tPass.SetValue(lockDetectTable[1], 1);
      tPass.SetEditable(1);
      tFail.SetValue(lockDetectTable[1], 1);
    }
  }

  // 11. Prescaler-indexed lists.
  const int pi = prescalerP.GetNearestAllowedIndex();
  // These lists run parallel to the prescaler's, so its index selects the matching entry in them.
  // Without a match they keep their values.
  if (pi >= 0) {
    nMin.SelectAllowedValue(pi);
    minContiguous.SelectAllowedValue(pi);
    psMaxOutFreq.SelectAllowedValue(pi);
  }

  // 12. Prescaler checks.
  if (!(chipFlags & kPrescalerVaries) && specs) {
    const double fixedPrescaler = GetFixedPrescaler();
    const double fmax = specs->GetMaxChipInputFrequency() / fixedPrescaler;
    const double fmin = specs->GetMinChipInputFrequency() / fixedPrescaler;
    // The exception ends the pass here, so the dither check and the registration at the end are
    // skipped.
    if (!Unused(psMaxOutFreq) && !Unused(prescalerP) && fmax / prescalerP.Value() > psMaxOutFreq.Value())
      throw XRecalc(kCodeOutOfSpec, "Prescaler output frequency too high");
    // In double: P (P - 1) of a large prescaler is past any int.
    double e = 0;
    // A dual-modulus prescaler P/(P+1) reaches every N from P (P - 1) up: 992 for P = 32. A
    // contiguous minimum given by the chip replaces this figure.
    if (!Unused(prescalerP)) {
      const double p = std::trunc(prescalerP.Value());
      e = p * (p - 1);
    }
    if (!Unused(minContiguous)) e = std::trunc(minContiguous.Value());
    // The lowest N the design needs. With 900 MHz and a 1 MHz detector it is 900, below 992, so
    // some channels may be out of reach.
    const double nLow = fPD > 0 ? std::floor(fmin / fPD) : 0;
    if (specs->ChecksAllChannels() && nLow < e && !specs->IsFixedFrequency()) Warn(kCodeContiguous, "");
  }

  // 13. Dither limit.
  warningText1.clear();
  if (frac) {
    // The limit of 1 GHz stands for the codes not listed, and the comparison is strict.
    double limit = 1e9;
    if (code == 28 || code == 30) limit = 26e6;
    if (code == 29 || code == 32) limit = 20e6;
    if (noiseMode.IsSelection("Dither ON") && fPD > limit) {
      warningText1 =
          "PD freq of " + Prefixed(fPD) + " exceeds limit of " + Prefixed(limit) + " when dither is enabled";
      warnings |= kWarnDither;
    }
  }
  // Registers the chip for the stage after recalculation just when there is something to report
  // and a run to report to.
  if (warnings && run) run->AddPostRecalcSource(this);
}

// Reads the bits and texts left by the last Calculate. The two entries without a text use a
// message built there, because it contains the frequencies of that pass. Returns 1 if a bit was
// set.
int PLLSynthChip::ReportWarnings() {
  struct Entry {
    std::uint32_t bit;
    int code;
    const char* text;
  };
  const Entry table[] = {
      {kWarnCSRIcp, kCodeCSR, "CSR not supported at this Icp - see datasheet"},
      {kWarnCSRDoubler, kCodeCSR, "cannot use reference doubler with CSR - see datasheet"},
      {kWarnCSROddR, kCodeCSR, "to use CSR, R must be 1 or even - see datasheet"},
      {kWarnCSRFastlock, kCodeCSR, "cannot use Fastlock with CSR - see datasheet"},
      {kWarnCSRNegative, kCodeCSR, "cannot use CSR with negative PD gain with KSX5392/0"},
      {kWarnDither, kCodeOutOfSpec, nullptr},
      {kWarnFracA, kCodeOutOfSpec, nullptr},
  };
  for (const Entry& e : table) {
    if (!(warnings & e.bit)) continue;
    // The conditional makes a temporary string, and binding it to the reference keeps it alive
    // until Warn has used its characters.
    const std::string& text =
        e.text ? std::string(e.text) : (e.bit == kWarnDither ? warningText1 : warningText2);
    Warn(e.code, text.c_str());
  }
  return warnings != 0 ? 1 : 0;
}

// Returns 1 when nothing was reported. A failure does not stop the checks: result is passed
// through ReportParamError and on to the next one, so one call can report several problems. An
// inactive chip passes unchecked.
int PLLSynthChip::ValidateInputs(int mask) {
  if (!IsActive()) return 1;
  int result = 1;
  auto fail = [&](int id, const char* text) {
    result = ReportParamError(mask, id, kCodeError, text, result);
  };
  // An unused parameter is skipped, so a leftover value in it cannot fail the chip.
  auto check = [&](ELDouble& p, int id, bool bad, const char* text) {
    if (!Unused(p) && bad) fail(id, text);
  };
  const std::uint32_t locked = ELDoubleFlags::LibraryLocked;
  if (!(icp.GetStateFlags() & locked) || !(pnFloor.GetStateFlags() & locked) ||
      !(fastlockIcp.GetStateFlags() & locked))
    fail(8, "Internal Error 203");
  check(prescalerP, 8, prescalerP.Value() <= 0, "Prescaler N must be > 0");
  check(minContiguous, 9, minContiguous.Value() <= 0, "Min Ctgs Divide Ratio must be > 0");
  check(nBits, 10, nBits.Value() <= 0, "Number of N bits must be > 0");
  check(nMin, 11, nMin.Value() <= 0, "N min must be > 0");
  check(nMaxFreq, 13, nMaxFreq.Value() <= 0, "Main Divider Max Freq must be > 0");
  check(psMaxOutFreq, 14, psMaxOutFreq.Value() <= 0, "Max Freq of prescaler output must be > 0");
  check(nMinFreq, 15, nMinFreq.Value() < 0, "Main Divider Min Freq must be >= 0");
  check(rBits, 16, rBits.Value() <= 0, "Number of bits in R register must be > 0");
  // A ratio of 0.5 is allowed: with the reference doubler it corresponds to a divider of 1.
  check(rMin, 17, rMin.Value() < 0.5, "Min ref divide ratio must be >= 0.5");
  check(rMaxFreq, 18, rMaxFreq.Value() <= 0, "Reference max freq must be > 0");
  check(rMinFreq, 19, rMinFreq.Value() < 0, "Reference min freq must be >= 0");
  check(icp, 21, icp.Value() == 0, "IChargePump cannot be zero");
  check(rset, 32, rsetKind == 1 && rset.Value() <= 0, "RSet cannot be zero or negative");
  // Compares magnitudes, since both currents may carry a sign. With 1 mA of pump current, a
  // leakage of exactly 100 uA still passes.
  if (std::fabs(leakage.Value()) > 0.1 * std::fabs(icp.Value()))
    fail(22, "ChargePump leakage current must be < 0.1*Icp");
  if (vp.Value() <= 0) fail(26, "PD Power supply must be > 0");
  if (pdTypes & PD_HAS_VCPMID)
    check(vpreset, 26, vpreset.Value() <= 0 || vpreset.Value() >= vp.Value(),
          "CP Vpreset must be > 0  and  < Vp");
  check(pdMaxFreq, 29, pdMaxFreq.Value() <= 0, "Phase Detector max freq must be > 0");
  check(refIntervals, 57, refIntervals.Value() <= 0, "Fastlock reference timeout must be > 0 cycles");
  check(timeoutPeriod, 58, timeoutPeriod.Value() <= 0, "Fastlock external timeout must be > 0");
  check(fastlockIcp, 59, fastlockIcp.Value() == 0, "Fastlock IChargePump must be nonzero");
  check(icpTimeout, 64, icpTimeout.Value() <= 0, "Fastlock Icp Timeout must be > 0");
  check(stepCycles, 65, stepCycles.Value() <= 0, "Fastlock Step Cycles be > 0");
  check(sw12Res, 61, sw12Res.Value() < 0, "Fastlock SW1/2 resistance be >= 0");
  check(sw3Res, 62, sw3Res.Value() < 0, "Fastlock SW3 resistance be >= 0");
  check(swTimeout, 63, swTimeout.Value() <= 0, "Fastlock Switch timeout must be > 0");
  if (chipFlags & kRefInputModel) {
    // The slew term divides by the slew rate: 0 gives an infinite floor, a negative one NaN.
    const int how = specify.GetOptionIndex();
    check(slewRate, 66, slewRate.Value() <= 0, "Reference slew rate must be > 0");
    // For this choice UpdateReferenceInput takes the absolute amplitude, so a negative value is
    // accepted and zero alone is refused. The rise-time choices use the signed value and need it
    // positive.
    if (how == 2) check(voltagePP, 68, voltagePP.Value() == 0, "Reference amplitude must not be 0 Vp-p");
    if (how == 4 || how == 5) {
      check(voltagePP, 68, voltagePP.Value() <= 0, "Reference amplitude must be > 0 Vp-p");
      check(risetime, 70, risetime.Value() <= 0, "Reference risetime must be > 0");
    }
  }
  return result;
}

// Rebuilds the list from the unscaled base, so repeated Rset changes do not accumulate. Without a
// list the single value comes from the first base entry, and an empty base then changes nothing.
void PLLSynthChip::ReloadCurrents(ELDouble& p, const Vector<double>& base, double scale) {
  // Read before the list is replaced: afterwards the old current would be matched against the new
  // values and could land on a different setting.
  const int i = p.GetNearestAllowedIndex();
  if (HasList(p)) {
    Vector<double> values;
    values.dimension(base.n);
    for (int k = 0; k < base.n; ++k) values[k] = base[k] * scale;
    p.SetAllowedValues(values);
    if (i >= 0 && i < base.n) p.SelectAllowedValue(i);
    p.SetValue(p.Value(), 1);
  } else if (base.n > 0) {
    p.SetValue(scale * base[0], 1);
  }
}

// Currents of kinds 1 and 2 vary inversely with the resistance: a base of 25 with vx = 1 and a
// total of 5 kilohm gives 5 mA. If Rset is omitted, the nominal value is used.
void PLLSynthChip::UpdateRsetCurrents() {
  if (rsetKind < 1 || rsetKind > 3) return;
  const bool applies = rsetKind == 1 || !Unused(rset);
  double r = rsetNom.Value();
  if (applies) {
    // The upper limit is applied first, so if the two limits cross, the lower one wins.
    if (!Unused(rsetMax) && rsetMax.Value() < rset.Value()) rset.SetValue(rsetMax.Value(), 1);
    if (!Unused(rsetMin) && rsetMin.Value() > rset.Value()) rset.SetValue(rsetMin.Value(), 1);
    r = rset.Value();
  }
  double scale = vx.Value() / (r0.Value() + r);
  // Kind 3 instead rises in proportion to the resistance. At the nominal Rset the factor equals
  // rsetInom, which is also what an omitted Rset gives, so the two cases agree.
  if (rsetKind == 3)
    scale = applies ? (r0.Value() + r) * rsetInom.Value() / (r0.Value() + rsetNom.Value()) : rsetInom.Value();
  ReloadCurrents(icp, baseCurrents, scale);
  ReloadCurrents(fastlockIcp, baseFastlockCurrents, scale);
}

// Takes the present lists as the unscaled base and then scales them. It must therefore run while
// icp and fastlockIcp still hold unscaled figures; a second run on scaled lists would apply the
// factor twice.
void PLLSynthChip::SetupRsetCurrents(bool newModel) {
  if (rsetKind == 0) {
    rset.SetOmitAllowed(0);
    return;
  }
  rset.SetOmitAllowed(rsetKind >= 2 ? 1 : 0);
  auto base = [](ELDouble& p, Vector<double>& out) {
    if (!HasList(p) || !p.GetAllowedValues(&out)) {
      out.dimension(1);
      out[0] = p.Value();
    }
  };
  base(icp, baseCurrents);
  base(fastlockIcp, baseFastlockCurrents);
  // A newly chosen model starts from the nominal resistor, and where Rset may be omitted it starts
  // out unused.
  if (newModel) {
    rset.SetValue(rsetNom.Value(), 1);
    if (rsetKind >= 2) rset.SetUnused(1, 1, 0);
  }
  UpdateRsetCurrents();
}

// Does nothing without a list of currents to choose from. A wanted current counts just for type 0;
// the fastlock types derive icp from the largest fastlock current.
void PLLSynthChip::SetCurrentsForSpeedupType(double wanted) {
  if (!HasList(icp)) return;
  if (designSpeedupType == 0) {
    if (wanted > 0) {
      icp.SetValue(icp.NearestAllowedValue(wanted), 1);
      // Without this mark the next Calculate would put the largest current back.
      icp.MarkUserOverride();
    } else {
      icp.SetValue(icp.GetMaxAllowedValue(), 1);
    }
  } else if (designSpeedupType == 1 || designSpeedupType == 2 || designSpeedupType == 101) {
    const double b = HasList(fastlockIcp) ? fastlockIcp.GetMaxAllowedValue() : fastlockIcp.Value();
    const double f = GetFastlockFactor();
    // Type 101 fixes the ratio at 4, while the others use the square of the bandwidth factor, such
    // as 16 for a factor of 4.
    const double target = designSpeedupType == 101 ? b * 0.25 : b / (f * f);
    icp.SetValue(icp.NearestAllowedValue(target), 1);
    fastlockIcp.SetValue(b, 1);
  }
}

void PLLSynthChip::ApplyNoiseMode() {
  const int i = noiseMode.GetCurrentIndex();
  if (HasList(pnFloor) && i >= 0 && i < pnFloor.GetAllowedValueCount()) pnFloor.SelectAllowedValue(i);
  ApplyFracNSpurBase(i);
}

// The sign of the entry carries the meaning: a negative one is the spur level itself, while zero
// or above marks the parameter unused and not editable. An index with no entry changes nothing.
void PLLSynthChip::ApplyFracNSpurBase(int i) {
  double entry = 0;
  if (fracNSpurTable.TryGetEntry(i, &entry)) {
    if (entry >= 0) {
      fracNSpurBase.SetEditable(0);
      fracNSpurBase.SetUnused(1, 1, 0);
    } else {
      fracNSpurBase.SetEditable(1);
      fracNSpurBase.SetUnused(0, 1, 0);
      fracNSpurBase.SetValue(entry, 1);
    }
  }
}

// ApplyNoiseMode indexes the same floor list by noise mode, so the current may select from it just
// when the chip has no noise modes.
void PLLSynthChip::SelectNoiseFloorForIcp() {
  const int i = icp.GetNearestAllowedIndex();
  if (HasList(icp) && i >= 0 && noiseMode.CountOptions() == 0 && i < pnFloor.GetAllowedValueCount())
    pnFloor.SelectAllowedValue(i);
}

// Works out the slew rate from whichever quantity the user specifies, after limiting that quantity
// to the table's maximum where one applies. Other choices leave the slew rate as entered.
void PLLSynthChip::UpdateReferenceInput(double fRef) {
  if (!(chipFlags & kRefInputModel)) return;
  const double w = kTwoPi * fRef;
  double vmaxPP = 0;
  refInputTable.TryGetTableEntry(0, &vmaxPP);
  switch (specify.GetOptionIndex()) {
    case 2: {
      if (vmaxPP < voltagePP.Value()) voltagePP.SetValue(vmaxPP, 1);
      // A sine of peak amplitude a is steepest at a times w: 1 Vp-p at 10 MHz gives 0.5 V and
      // about 31 V/us.
      const double a = std::fabs(voltagePP.Value() / 2);
      slewRate.SetValue(a * w, 1);
      // Power in dBm into 50 ohms, where a squared over 100 watts is 10 times a squared in mW. For
      // a = 0.5 V it is 3.98 dBm. The small term keeps the logarithm finite at zero amplitude.
      powerTo50R.SetValue(10 * std::log10(10 * a * a + 1e-12), 1);
      break;
    }
    case 3: {
      // The voltage limit expressed in dBm by the same relation: 1 Vp-p gives 3.98.
      const double pmax = 20 * std::log10(vmaxPP) + 3.98;
      if (pmax < powerTo50R.Value()) powerTo50R.SetValue(pmax, 1);
      // The inverse of the power formula above: 10 dBm gives a = 1 V, hence 2 Vp-p.
      const double a = std::sqrt(std::pow(10.0, powerTo50R.Value() / 10) * 0.1);
      voltagePP.SetValue(2 * a, 0);
      slewRate.SetValue(a * w, 1);
      break;
    }
    case 4:
    case 5: {
      if (vmaxPP < voltagePP.Value()) voltagePP.SetValue(vmaxPP, 1);
      // The share of the swing crossed within the rise time. For 1 V and 1 ns the slew rate is 0.8
      // V/ns or 0.6 V/ns.
      const double k = specify.GetOptionIndex() == 4 ? 0.8 : 0.6;
      slewRate.SetValue(voltagePP.Value() * k / risetime.Value(), 1);
      break;
    }
    default:
      break;
  }
}
