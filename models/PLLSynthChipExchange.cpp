// Full chip model: the design record and the chip record in and out, and the reference-path programming
// details.
#include <cmath>
#include <memory>

#include "dataflow/YARecalcManager.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/ParamValueBinding.h"
#include "models/ChipModelHost.h"
#include "models/ChipProgrammingRecord.h"
#include "models/PLLSynthChip.h"
#include "models/PN_FOM_Basic.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

namespace {

// Moves chip parameters between the design record, a chip record and the live parameters of the
// model. On the way in, ApplyContext stores the design's choices, SelectChipModel checks the
// library chip against them, and ApplyChipData spreads the accepted record over the parameters. On
// the way out, FillContext fetches the design's chip record and FillChipData writes the parameters
// into it. The phase detector type, speed-up type and fractional flag must be in place before a
// chip is selected, because both the checks and the choice of fractional figures read them.
bool Unused(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::NotUsed) != 0; }
// A parameter flagged as having choices but holding none counts as having no list, so callers that
// select entry 0 have an entry to select.
bool HasList(const ELDouble& p) {
  return (p.GetStateFlags() & ELDoubleFlags::HasChoices) && p.GetAllowedValueCount() > 0;
}

void Load(ELDouble& p, const ParamValue& entry) { SetFromParamValue(p, entry, 1); }

void Store(ParamValue& entry, const ELDouble& p) {
  // The state holds only a pointer to this vector, so the vector has to stay in scope until
  // SetFromELDouble has returned.
  Vector<double> allowed;
  EditableValueState s;
  s.value = p.Value();
  s.notUsed = Unused(p);
  if (HasList(p) && p.GetAllowedValues(&allowed)) s.allowedValues = &allowed;
  entry.SetFromELDouble(s);
}

// Whether the chip can run the design's speed-up type.
bool SupportsSpeedup(std::uint32_t speedupTypes, int type) {
  // Type 1 is met by either the 2x or the 4x bit, the other nonzero types by one bit each. Type 0
  // needs nothing from the chip, and an unlisted type refuses whatever chip is offered.
  switch (type) {
    case 0:
      return true;
    case 1:
      return (speedupTypes & (PLLSynthChip::FL_SWR1_2xBW | PLLSynthChip::FL_SWR1_4xBW)) != 0;
    case 2:
      return (speedupTypes & PLLSynthChip::FL_SWR1R2_MAX_ICP) != 0;
    case 3:
      return (speedupTypes & PLLSynthChip::FL_PHI) != 0;
    case 101:
      return (speedupTypes & PLLSynthChip::FL_DIFF_SWR1_8xBW) != 0;
    default:
      return false;
  }
}

constexpr const char* kPDMismatch =
    "Error 402:  New Chip does not have a phase detector compatible with the current PLL.   Use Edit / PLL "
    "Configuration to change chip or configuration.";
constexpr const char* kSpeedupMismatch =
    "Error 403:  New Chip does not have a speedup mode compatible with the current PLL.   Use Edit / PLL "
    "Configuration to change chip or configuration.";

}  // namespace

void PLLSynthChip::FillChipModelList(const std::string& name) {
  // A given name makes a list of that single entry. An empty name asks the host for its full list,
  // and without a host the list ends up empty.
  std::vector<std::string> names;
  if (!name.empty())
    names.push_back(name);
  else if (owner)
    names = owner->GetChipModelNames();
  chipChoice.RebuildOptions(&names, 0);
}

void PLLSynthChip::ApplyContext(const PLLContext& design, std::string& messages) {
  // The list is narrowed to the design's chip below; a refused chip gets the list it had back.
  const std::vector<std::string> previousList = chipChoice.GetOptionTexts();
  const std::string previousText = chipChoice.GetText();
  if (!design.IsNDAChip() && owner) owner->OpenChipLibrary(design.chipLibraryFile);
  libraryFile = design.chipLibraryFile;
  FillChipModelList(design.chipName);
  // These members and the fractional flag are set before SelectChipModel runs: it tests the new
  // chip against designPDType and designSpeedupType, and ApplyChipData picks fractional figures by
  // the flag.
  designPDType = design.pdOutputType;
  designSpeedupType = design.speedupType;
  modelKind = design.chipKind;
  chipFlags = design.IsFractionalN() ? (chipFlags | kFractionalN) : (chipFlags & ~kFractionalN);

  if (modelKind == 0) {
    // The design record is read-only here: a missing record is stood in for by an empty one.
    std::unique_ptr<PLLChipData> scratch;
    PLLChipData* record = design.libraryChipData.get();
    if (!record) {
      scratch = std::make_unique<PLLChipData>();
      record = scratch.get();
    }
    // Taken before the selection, which overwrites appliedModel_ on success; afterwards a reload
    // of the same chip could not be told from a change of chip.
    const std::string oldName = appliedModel_;
    if (!SelectChipModel(design.chipName, record)) {
      chipChoice.RebuildOptions(&previousList, 0);
      chipChoice.SetSelectionText(previousText.c_str(), 1);
    }
    // The message needs the same chip as before and a remembered stamp that differs. A remembered
    // 5 against a record's 7 reports an update; a remembered 0 means no stamp is known yet and
    // stays silent. The test has to come before libraryStamp is overwritten below.
    if (design.chipName == oldName && libraryStamp != 0 &&
        static_cast<std::uint32_t>(libraryStamp) != record->libraryStamp)
      messages +=
          platform::FormatC("Chip model \"%s\" library parameters updated\n", design.chipName.c_str());
    libraryFile = design.chipLibraryFile;
    libraryStamp = static_cast<int>(record->libraryStamp);
  } else {
    libraryFile.clear();
  }

  // ApplyChipData has already set both of these from the chip record. Repeating the calls with the
  // design's values makes the design's choice the last one applied.
  SetPDType(designPDType);
  SetLockDetectKind(design.lockDetectType);
  BuildSpeedupOptions();
  BuildTimeoutOptions();
  BuildModeOptions();

  if (design.ResetsOtherParameters()) {
    SetCurrentsForSpeedupType(owner ? owner->GetWizardDefault(design, "Icp") : 0);
    // A chip with this bit starts with speed-up already on. Design type 1 gives mode 1 if the chip
    // has the 2x bit and mode 3 otherwise, type 2 gives mode 5 and type 101 gives mode 4. Other
    // types leave the mode alone.
    if (speedupTypes & PLLChipData::FL_DEFAULT_ON) {
      if (designSpeedupType == 1)
        SetSpeedupMode((speedupTypes & FL_SWR1_2xBW) ? 1 : 3);
      else if (designSpeedupType == 2)
        SetSpeedupMode(5);
      else if (designSpeedupType == 101)
        SetSpeedupMode(4);
    }
  }

  if (design.HasVariablePrescalerSetting()) {
    chipFlags |= kPrescalerVaries;
    prescalerSettingText = design.prescalerSettingName;
  } else {
    chipFlags &= ~kPrescalerVaries;
    prescalerSettingText.clear();
  }

  // Without a positive supply the pump limits are marked unused, and SetupIntegrationContext then
  // takes rails of plus and minus 1e6, in effect no limit. With a supply, vmax and vmin return to
  // use at the values they already hold.
  if (design.chargePumpSupply > 0) {
    vp.SetUnused(0, 1, 0);
    vp.SetValue(design.chargePumpSupply, 1);
    vmax.SetComputedValue(vmax.Value(), 1);
    vmin.SetComputedValue(vmin.Value(), 1);
  } else {
    vp.SetValue(5, 1);
    vp.SetUnused(1, 1, 0);
    vmax.SetUnused(1, 1, 0);
    vmin.SetUnused(1, 1, 0);
  }
  if (design.tutorialDataLoaded) {
    vmax.ClearUserOverride(1);
    vmin.ClearUserOverride(1);
  }
}

// Returns false only for a library chip that cannot be read or does not fit the design. The custom
// chip is accepted without those checks, and an empty name means custom when that is what the list
// shows.
bool PLLSynthChip::SelectChipModel(const std::string& name, PLLChipData* record) {
  if (name == "custom" || (name.empty() && chipChoice.IsCustom())) {
    // Read before appliedModel_ changes. It decides whether ApplyChipData treats the chip as new
    // and sets its starting choices, or as a reload that keeps the present ones.
    const bool wasSelected = appliedModel_ == "custom";
    if (!name.empty()) chipChoice.SetSelectionText(name.c_str(), 0);
    appliedModel_ = "custom";
    modelKind = 1;
    if (record) {
      chipType.SetFromChipData(*record);
      record->modelName = chipChoice.GetText();
      ApplyChipData(*record, !wasSelected);
    } else {
      // With no record to take values from, the custom chip starts from a default-constructed one
      // and counts as new.
      PLLChipData defaults;
      defaults.modelName = chipChoice.GetText();
      chipType.SetFromChipData(defaults);
      ApplyChipData(defaults, true);
    }
    return true;
  }
  // The record is read and checked before "Chip" changes, so that a refused chip leaves everything as it was.
  PLLChipData read;
  if (!owner || !owner->ReadChipData(name, read)) {
    platform::ShowMessageBox("Chip model \"" + name + "\" could not be read from the chip library.");
    return false;
  }
  // The range test comes first because the type is used as a shift count, and a negative or too
  // large shift is undefined. Type 3, for example, tests bit value 8 of PD_Types.
  const bool pdKnown = designPDType >= 0 && designPDType <= 4;
  if (!pdKnown || !(static_cast<std::uint32_t>(read.PD_Types) & (1u << designPDType))) {
    Warn(1402, kPDMismatch);
    return false;
  }
  if (!SupportsSpeedup(static_cast<std::uint32_t>(read.SpeedupTypes), designSpeedupType)) {
    Warn(1403, kSpeedupMismatch);
    return false;
  }
  const bool wasSelected = appliedModel_ == name;
  chipChoice.SetSelectionText(name.c_str(), 0);
  appliedModel_ = name;
  chipType.SetFromChipData(read);
  modelKind = 0;
  if (record) {
    *record = read;  // the library's data; the design's own choices in the record stay
    // The merged record is applied rather than the plain library data, so the design's own choices
    // reach the parameters too.
    ApplyChipData(*record, !wasSelected);
  } else {
    // With no record there are no stored choices to keep, so the chip counts as new even if its
    // name has not changed.
    ApplyChipData(read, true);
  }
  return true;
}

void PLLSynthChip::ApplyChipData(const PLLChipData& r, bool newModel) {
  const bool fracDesign = (chipFlags & kFractionalN) != 0;
  const bool intChip = r.HasOption(PLLChipData::INTEGER_N);
  // Chooses the fractional variant of a figure only for a fractional design on a chip that can
  // also run integer-N, and only if the record gives that variant. In other cases, a
  // fractional-only chip included, the plain entry is loaded.
  auto fracPick = [&](const ParamValue& frac) { return fracDesign && intChip && !frac.IsNotUsed(); };

  SetMode(r.fastlockMode);
  notes = r.Notes;
  options = r.Options;
  enabledOptions = r.enabledOptions;
  Load(fixedPS, r.FixedPrescaler);
  // The prescaler counts as absent if the record has none or only a program default, and also if
  // it is an optional VCO prescaler that is not enabled.
  if (r.FixedPrescaler.IsNotUsed() || r.FixedPrescaler.IsDefaulted() ||
      (r.HasOption(PLLChipData::OPT_VCOPRESCALER) && !r.IsOptionEnabled(PLLChipData::OPT_VCOPRESCALER)))
    fixedPS.SetUnused(1, 1, 0);
  Load(prescalerP, r.PrescalerN);
  Load(minContiguous, r.MinCtgsDivideRatio);
  if (r.MinCtgsDivideRatio.IsSet()) minContiguous.SetEditable(0);
  Load(nBits, r.NBits);
  Load(nMin, fracPick(r.NMinFrac) ? r.NMinFrac : r.NMin);
  if (r.NMin.IsSet()) nMin.SetEditable(0);
  Load(nMaxFreq, r.FMax_V);
  Load(nMinFreq, r.FMin_V);
  Load(psMaxOutFreq, r.FMax_PrescalerOut);
  if (r.FMax_PrescalerOut.IsSet()) psMaxOutFreq.SetEditable(0);
  // Cleared first, so that a chip without reference input data does not inherit these flags from
  // the previous chip.
  chipFlags &= ~(kRefAmpChoices | kRefInputModel);
  if (r.HasOption(PLLChipData::OPT_FOM_REFIN_JITTER)) {
    refInputTable = r.RefInJitterData;
    if (!r.RefInJitterData.IsNotUsed()) chipFlags |= kRefInputModel;
    int k = 0;
    if (r.RefInAmps.empty()) {
      refAmp.SetUnused(1, 0);
    } else {
      std::vector<CStringWithID> names;
      for (std::size_t i = 0; i < r.RefInAmps.size(); ++i)
        names.push_back({static_cast<int>(i), r.RefInAmps[i].c_str()});
      refAmp.SetChoices(names.data(), static_cast<int>(names.size()), r.refAmpIndex);
      refAmp.SetUnused(0, 0);
      refAmp.SelectIndex(r.refAmpIndex, 0);
      chipFlags |= kRefAmpChoices;
      // The index is read back after the selection, so the slew table is loaded for the amplitude
      // the list really shows. Without amplitudes k stays 0.
      k = refAmp.GetCurrentIndex();
    }
    slewTerm.LoadFromTable(refInputTable, k);
    slewRate.SetValue(r.refInput.slewRate, 0);
    specify.SelectById(r.refInput.specifyId);
    // The record holds a single amplitude, so both the voltage and the power parameter receive it.
    // FillChipData later stores back only the one that specify points to.
    voltagePP.SetValue(r.refInput.amplitude, 1);
    powerTo50R.SetValue(r.refInput.amplitude, 1);
    risetime.SetValue(r.refInput.riseTime, 1);
  }
  Load(rBits, r.RBits);
  Load(rMin, r.RMin);
  Load(rMaxFreq, r.FMax_R);
  Load(rMinFreq, r.FMin_R);
  pdTypes = static_cast<std::uint32_t>(r.PD_Types);
  BuildPhaseDetectorOptions();
  SetPDType(r.pdType);
  allowedPolarities = static_cast<std::uint32_t>(r.pdPolarities);
  BuildPolarityOptions();
  if (designPDType == 1 || designPDType == 2) {
    vmin.SetUnused(0, 1, 0);
    vmax.SetUnused(0, 1, 0);
  }
  Load(pdMaxFreq, fracPick(r.FMax_PD_Frac) ? r.FMax_PD_Frac : r.FMax_PD);
  Load(icp, r.Icp);
  rsetKind = r.PDIcpSetType;
  Load(rset, r.Rset);
  Load(vx, r.RSet_Vx);
  Load(r0, r.RSet_R0);
  Load(rsetMin, r.RSet_Min);
  Load(rsetMax, r.RSet_Max);
  Load(rsetNom, r.RSet_Nom);
  Load(rsetInom, r.RSet_Inom);
  Load(fastlockIcp, r.HighIcp);
  SetupRsetCurrents(newModel);
  // A stored current is restored only when the record marks one as selected and there is a list to
  // round it to. The noise floor selection then follows that current.
  if (rsetKind >= 1 && rsetKind <= 3 && HasList(icp) && (r.Icp.flags & ParamValue::kSelected)) {
    icp.SetValueRounded(r.Icp.selected, 1);
    SelectNoiseFloorForIcp();
  }
  Load(leakage, r.leakage);
  Load(iSink, r.PD_Isink);
  Load(rLoad, r.PD_Rload);
  // A record made from a library that states no fractional floor holds the program default there,
  // marked defaulted: the chip's own floor stands for it, as for the figure-of-merit model below. One
  // that states only its fractional floor (a fractional-only chip) has that floor for every design.
  const bool fracGiven = !r.PDNoiseFloorFrac.IsNotUsed() && !r.PDNoiseFloorFrac.IsDefaulted();
  // For a PD_ORLANE_FRAC_AB detector the fractional entry is not a plain floor: it goes to
  // noiseModelData below, and pnFloor takes the stated floor instead.
  const bool fracFloor = fracDesign && intChip && !(r.PD_Types & PLLChipData::PD_ORLANE_FRAC_AB) && fracGiven;
  const ParamValue& intFloor = r.StatedNoiseFloor();
  Load(pnFloor, fracFloor ? r.PDNoiseFloorFrac : intFloor);
  Load(flicker, r.PD_PN10kHz);
  hiKResistor = r.PD_HiKres;
  Load(iOffset, r.IcpOffset);
  offsetDir.SelectIndex(r.offsetDirection, 0);
  chipFlags = HasList(iOffset) ? (chipFlags | kOffsetList) : (chipFlags & ~kOffsetList);
  // An unused or merely defaulted capacitance becomes zero, so only a figure given for this chip
  // counts.
  pdOutputCapacitance = r.PD_Cout.IsNotUsed() || r.PD_Cout.IsDefaulted() ? 0 : r.PD_Cout.value;
  fracNSpurTable = r.FracNSpurBase;
  Load(ibs, r.PD_IBS);
  Load(sdmOrder, r.SigDeltaOrder);
  // The mode text is saved before the options are rebuilt, since the same mode may sit at another
  // index on the new chip. If it is now the second entry, selected becomes 1; if it is gone,
  // selected stays 0.
  const std::string shownMode = noiseMode.GetText();
  if (!r.PNMode.empty() && fracDesign) {
    noiseMode.SetArrayOptionCount(static_cast<int>(r.PNMode.size()));
    int selected = 0;
    for (std::size_t i = 0; i < r.PNMode.size(); ++i) {
      noiseMode.SetArrayOption(static_cast<int>(i), r.PNMode[i].c_str());
      if (r.PNMode[i] == shownMode) selected = static_cast<int>(i);
    }
    noiseMode.SelectIndex(selected, 0);
    // The allowed floors run parallel to the noise modes. The count test covers a chip with fewer
    // floors than modes, whose floor is then left as loaded.
    if (HasList(pnFloor) && selected < pnFloor.GetAllowedValueCount()) pnFloor.SelectAllowedValue(selected);
    ApplyNoiseMode();
  } else {
    // An integer design also comes here, even if the chip lists noise modes, and shows none of
    // them.
    noiseMode.SetArrayOptionCount(0);
    // A chip without noise modes has one spur base, the one of its only mode.
    ApplyFracNSpurBase(0);
  }
  pdTypes = static_cast<std::uint32_t>(r.PD_Types);
  if (pdTypes & PD_ORLANE_FRAC_AB) {
    noiseModelData = r.PDNoiseFloorFrac;
  } else {
    noiseModelData.flags |= ParamValue::kNotUsed;
  }
  if (pdTypes & PD_FOM_AUTO_INT) {
    storedFloorInt = intFloor.value;
    storedFloorFrac = r.PDNoiseFloorFrac.value;
  }
  if (pdTypes & PD_FOM_VAR) {
    auto model = std::make_unique<PN_FOM_Basic>();
    // A single flicker figure serves both kinds of operation. A table gives entry 0 to integer and
    // entry 1 to fractional operation.
    double flickerInt = r.PD_PN10kHz.value, flickerFrac = r.PD_PN10kHz.value;
    if (r.PD_PN10kHz.IsTableValued()) {
      r.PD_PN10kHz.TryGetTableEntry(0, &flickerInt);
      r.PD_PN10kHz.TryGetTableEntry(1, &flickerFrac);
    }
    model->SetFigures(intFloor.value, fracGiven ? r.PDNoiseFloorFrac.value : intFloor.value, flickerInt,
                      flickerFrac);
    model->SetFrequencyTables(r.PD_FOM_Freq, r.PD_FlickerFOM_Freq);
    model->SetCurrentTables(r.PD_FOM_Icp, r.PD_FlickerFOM_Icp);
    noiseModel = std::move(model);
  }
  csrTable = r.CSR_Cycles;
  Load(abPulse, r.ABPulseWidth);
  // A chip new to the design starts at its first pulse width; a reload keeps the width that was
  // loaded.
  if (newModel && r.ABPulseWidth.IsTableValued() && HasList(abPulse)) abPulse.SelectAllowedValue(0);
  ldTypes = static_cast<std::uint32_t>(r.LD_Types);
  BuildLockDetectOptions();
  SetLockDetectKind(r.ldKind);
  // The high level is one of two values: a VccMax of 5.5 gives 5, one of 3.6 gives 3.
  vhigh.SetValue(r.VccMax >= 5 ? 5 : 3, 1);
  Load(vlow, r.Vlow);
  Load(tPass, fracPick(r.LD_Tpass_FracN) ? r.LD_Tpass_FracN : r.LD_Tpass);
  Load(tFail, fracPick(r.LD_Tfail_FracN) ? r.LD_Tfail_FracN : r.LD_Tfail);
  Load(nPass, fracPick(r.LD_Npass_FracN) ? r.LD_Npass_FracN : r.LD_Npass);
  // If the record has no table in use, the old one is emptied so that the previous chip's lock
  // detect data does not linger.
  if (r.LD_Params.IsTableValued() && !r.LD_Params.IsNotUsed())
    lockDetectTable = r.LD_Params.table;
  else
    lockDetectTable.dimension(0);
  speedupTypes = static_cast<std::uint32_t>(r.SpeedupTypes);
  BuildSpeedupOptions();
  SetSpeedupMode(r.speedupMode);
  SetTimeoutKind(r.timeoutKind);
  Load(refIntervals, r.RefIntervals);
  Load(timeoutPeriod, r.TimeoutPeriod);
  Load(sw12Res, r.R_SW1);
  Load(sw3Res, r.R_SW3);
  // Both flags are cleared and at most one is set again, so a chip without its own VCO has neither
  // and no chip has both.
  chipFlags &= ~(kIntegratedVCO | kIntegratedVCOOff);
  if (r.HasIntegratedVCO())
    chipFlags |= r.IsOptionEnabled(PLLContext::kIntegratedVCODisabled) ? kIntegratedVCOOff : kIntegratedVCO;
  UpdateCapabilityOptions(newModel);
  RefreshParameterRows();
}

void PLLSynthChip::UpdateCapabilityOptions(bool newModel) {
  const bool fracAB = (pdTypes & PD_ORLANE_FRAC_AB) != 0;
  // The high-value resistor is offered only if the detector is of this kind, the loop filter is
  // active and the chip gives a resistor. This is worked out on each call, not just for a new
  // chip.
  const bool hiK = fracAB && owner && owner->IsActiveFilter() && !hiKResistor.IsNotUsed();
  chipFlags = hiK ? (chipFlags | kHiKAvailable) : (chipFlags & ~kHiKAvailable);
  if (fracAB && newModel) {
    const CStringWithID modes[] = {{1, "Frac A"}, {2, "Frac B"}};
    fracNMode.SetChoices(modes, 2, 2);
  }
  // What follows sets starting choices. Running it on a reload would overwrite what the user had
  // picked.
  if (!newModel) return;
  BuildCSROptions();
  const int code = chipType.GetCode();
  // These chip codes start at noise mode index 1 and at the third allowed current, provided the
  // list has at least three.
  if (code == 31 || code == 46 || code == 47 || code == 48 || code == 70) {
    if (noiseMode.CountOptions() > 0) {
      noiseMode.SelectIndex(1, 0);
      ApplyNoiseMode();
    }
    if (HasList(icp) && icp.GetAllowedValueCount() > 2) icp.SelectAllowedValue(2);
  }
}

void PLLSynthChip::FillChipData(PLLChipData& r) {
  // The same two conditions that fracPick starts from, so the lock detect figures go into the
  // entries a fractional design reads first.
  const bool fracInt = (chipFlags & kFractionalN) && (options & PLLChipData::INTEGER_N);
  r.fastlockMode = mode;
  r.modelName = chipChoice.GetText();
  r.Notes = notes;
  r.Options = options;
  r.enabledOptions = enabledOptions;
  Store(r.FixedPrescaler, fixedPS);
  Store(r.PrescalerN, prescalerP);
  Store(r.MinCtgsDivideRatio, minContiguous);
  Store(r.NBits, nBits);
  Store(r.NMin, nMin);
  Store(r.FMax_V, nMaxFreq);
  Store(r.FMin_V, nMinFreq);
  Store(r.FMax_PrescalerOut, psMaxOutFreq);
  r.refAmpIndex = 0;
  if (chipFlags & kRefInputModel) {
    r.RefInJitterData = refInputTable;
    r.refAmpIndex = refAmp.GetCurrentIndex();
    r.refInput.slewRate = slewRate.Value();
    r.refInput.specifyId = specify.GetOptionIndex();
    // Index 3 means the input was specified as a power; the other choices store the peak-to-peak
    // voltage.
    r.refInput.amplitude = specify.GetOptionIndex() == 3 ? powerTo50R.Value() : voltagePP.Value();
    r.refInput.riseTime = risetime.Value();
    chipFlags |= kRefAmpChoices;
  }
  Store(r.RBits, rBits);
  Store(r.RMin, rMin);
  Store(r.FMax_R, rMaxFreq);
  Store(r.FMin_R, rMinFreq);
  r.PD_Types = static_cast<int>(pdTypes);
  r.pdType = pdTypeIndex;
  r.pdPolarities = static_cast<int>(allowedPolarities);
  Store(r.FMax_PD, pdMaxFreq);
  Store(r.Icp, icp);
  r.PDIcpSetType = rsetKind;
  Store(r.Rset, rset);
  Store(r.RSet_Vx, vx);
  Store(r.RSet_R0, r0);
  Store(r.RSet_Min, rsetMin);
  Store(r.RSet_Max, rsetMax);
  Store(r.RSet_Nom, rsetNom);
  Store(r.RSet_Inom, rsetInom);
  Store(r.HighIcp, fastlockIcp);
  Store(r.leakage, leakage);
  Store(r.PD_Isink, iSink);
  Store(r.PD_Rload, rLoad);
  Store(r.PDNoiseFloor, pnFloor);
  if (fracInt) Store(r.PDNoiseFloorFrac, pnFloor);
  Store(r.PD_PN10kHz, flicker);
  r.PD_HiKres = hiKResistor;
  Store(r.IcpOffset, iOffset);
  // A hidden direction choice is stored as 0, not as whatever index it last held.
  r.offsetDirection = offsetDir.IsVisible() ? offsetDir.GetCurrentIndex() : 0;
  r.FracNSpurBase = fracNSpurTable;
  Store(r.PD_IBS, ibs);
  Store(r.SigDeltaOrder, sdmOrder);
  r.CSR_Cycles = csrTable;
  Store(r.ABPulseWidth, abPulse);
  r.LD_Types = static_cast<int>(ldTypes);
  r.ldKind = lockDetectKind;
  Store(r.Vhigh, vhigh);
  Store(r.Vlow, vlow);
  Store(fracInt ? r.LD_Tpass_FracN : r.LD_Tpass, tPass);
  Store(fracInt ? r.LD_Tfail_FracN : r.LD_Tfail, tFail);
  Store(fracInt ? r.LD_Npass_FracN : r.LD_Npass, nPass);
  r.SpeedupTypes = static_cast<int>(speedupTypes);
  r.speedupMode = speedupMode;
  r.timeoutKind = timeoutKind;
  Store(r.RefIntervals, refIntervals);
  Store(r.TimeoutPeriod, timeoutPeriod);
  Store(r.R_SW1, sw12Res);
  Store(r.R_SW3, sw3Res);
  r.EnableOption(PLLContext::kIntegratedVCODisabled, (chipFlags & kIntegratedVCOOff) != 0);
}

void PLLSynthChip::FillContext(PLLContext& design) {
  design.chipLibraryFile = !libraryFile.empty() ? libraryFile : owner ? owner->GetChipLibraryFileName() : "";
  design.chipName = design.chipNameAtFill = chipChoice.GetText();
  design.chipKind = modelKind;
  design.chipType = chipType;
  // A library chip gets a record created on demand, while a custom chip can only use one the
  // design already has, so this may be null.
  PLLChipData* record = modelKind == 1 ? design.customChipData.get() : design.GetOrCreateChipData();
  if (record) {
    FillChipData(*record);
    record->libraryStamp = static_cast<std::uint32_t>(libraryStamp);
  } else {
    // No operation of the design record makes a custom chip record; there is nothing to fill.
    Warn(kCodeError, "The custom chip has no chip record in the design; its parameters were not stored.");
  }
  design.pdOutputType = designPDType;
  design.lockDetectType = lockDetectKind;
  design.speedupType = designSpeedupType;
  design.chargePumpSupply = vp.Value();
  design.SetChipReportsIntegratedVCO(UsesIntegratedVCO());
}

void PLLSynthChip::FillProgramDetails(ChipProgrammingRecord& record) {
  PLLChipData read;
  // If there is no host or the chip cannot be read, known is false and both reference options are
  // reported as unavailable.
  const bool known = owner && owner->ReadChipData(chipChoice.GetText(), read);
  record.doublerAvailable = known && read.HasRMinBelowOne() ? 1 : 0;
  record.divide2Available = known && read.HasRefDivide2() ? 1 : 0;
  record.csrIndex = csr.GetCurrentIndex();
  record.useDivide2 = 0;
  // The caller has to fill in both frequencies and the doubler setting beforehand; the test on
  // pdFrequency also prevents a division by zero.
  if (record.divide2Available && record.pdFrequency > 0) {
    const double r = record.referenceFrequency / record.pdFrequency;
    // Adding 0.5 before the floor rounds away division error. A 10 MHz reference and 2 MHz
    // detector give 5, which is odd, so the divider is not used; with the doubler the count is 10
    // and it is.
    const double R = std::floor((record.referenceDoubler ? 2 * r : r) + 0.5);
    if (std::fmod(R, 2) == 0) record.useDivide2 = 1;
  }
}
