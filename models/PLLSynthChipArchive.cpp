// Full chip model: its workbook record (every version up to the current one) and its programming settings.
#include <algorithm>
#include <cmath>
#include <string>

#include "dataflow/LoadedCount.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/RecordVersion.h"
#include "foundation/CheckedInt.h"
#include "foundation/SimpleIniFile.h"
#include "models/ArchiveTrial.h"
#include "models/ChipModelHost.h"
#include "models/ChipProgrammingRecord.h"
#include "models/PLLSynthChip.h"
#include "models/PN_FOM_Model.h"
#include "models/PN_FOM_Orlane.h"
#include "platform/core/Archive.h"

namespace {

bool Unused(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::NotUsed) != 0; }

// The noise-model data of records written before they held it.
ParamValue LegacyNoiseModelData() {
  ParamValue p;
  Vector<double> t;
  const double v[] = {0, -230, -227, -233, -230, -130};
  t.Assign(6, v);
  p.SetTable(t);
  return p;
}

}  // namespace

// Storing writes the current layout directly. Loading reads the record twice: first into a scratch
// chip from a trial copy of the archive, then into this one. An exception in the first pass leaves
// before a member of this chip has been touched.
void PLLSynthChip::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    StoreRecord(ar);
    return;
  }
  // A damaged record must leave this chip as it was.
  platform::Archive trial = TrialCopy(ar);
  PLLSynthChip scratch(kName, nullptr, nullptr);
  {
    // The inner block ends the life of this object before the real read below, so it covers the
    // rehearsal alone.
    SilentTrial quiet;
    scratch.LoadRecord(trial);
  }
  LoadRecord(ar);
}

// The order of these writes is the record format, and LoadRecord reads in the same order. A new
// field needs a higher kArchiveVersion, a write here and a read there that is gated on the new
// version.
void PLLSynthChip::StoreRecord(platform::Archive& ar) {
  ar.WriteInt16(kArchiveVersion);
  ar.WriteUInt32(chipFlags);
  ar.WriteInt32(modelKind);
  ar.WriteString(notes);
  ar.WriteString(libraryFile);
  // Stored as unsigned and cast back to int in LoadRecord, so a negative stamp survives the round
  // trip.
  ar.WriteUInt32(static_cast<std::uint32_t>(libraryStamp));
  ar.WriteUInt32(options);
  ar.WriteUInt32(enabledOptions);
  ar.WriteString(prescalerSettingText);
  for (int v : {designPDType, designSpeedupType, mode, pdTypeIndex}) ar.WriteInt32(v);
  ar.WriteUInt32(pdTypes);
  ar.WriteInt32(rsetKind);
  ar.WriteDouble(polaritySign);
  ar.WriteUInt32(allowedPolarities);
  ar.WriteInt32(lockDetectKind);
  ar.WriteUInt32(ldTypes);
  ar.WriteUInt32(speedupTypes);
  ar.WriteInt32(speedupMode);
  ar.WriteInt32(timeoutKind);
  ar.WriteInt32(chipType.GetCode());
  ar.WriteDouble(storedFloorInt);
  ar.WriteDouble(storedFloorFrac);
  // Tells the loader whether a noise-model body follows. The body itself comes much later, inside
  // SerializeParameters.
  ar.WriteInt32(noiseModel ? 1 : 0);
  SerializeParameters(ar, kArchiveVersion);
}

// Each version test names the first version that held the field. A version 7 record, for example,
// has prescalerSettingText but neither options (8) nor enabledOptions (11), which become 0. A
// wrong test shifts the reads that follow it.
void PLLSynthChip::LoadRecord(platform::Archive& ar) {
  const int v = ReadRecordVersion(ar, "chip model", kArchiveVersion);
  chipFlags = ar.ReadUInt32();
  // Chips from records before version 17 are taken as active whatever their stored flags say; the
  // other bits are kept.
  if (v < 17) chipFlags |= kActive;
  modelKind = ar.ReadInt32();
  if (v >= 2) notes = ar.ReadString();
  if (v >= 6) {
    libraryFile = ar.ReadString();
    libraryStamp = static_cast<int>(ar.ReadUInt32());
  } else {
    libraryStamp = 0;
  }
  options = v >= 8 ? ar.ReadUInt32() : 0;
  enabledOptions = v >= 11 ? ar.ReadUInt32() : 0;
  prescalerSettingText = v >= 7 ? ar.ReadString() : std::string();
  designPDType = ar.ReadInt32();
  designSpeedupType = ar.ReadInt32();
  mode = ar.ReadInt32();
  pdTypeIndex = ar.ReadInt32();
  pdTypes = ar.ReadUInt32();
  rsetKind = v >= 3 ? ar.ReadInt32() : 0;
  polaritySign = ar.ReadDouble();
  allowedPolarities = ar.ReadUInt32();
  lockDetectKind = ar.ReadInt32();
  ldTypes = ar.ReadUInt32();
  speedupTypes = ar.ReadUInt32();
  speedupMode = ar.ReadInt32();
  timeoutKind = ar.ReadInt32();
  // Records before version 14 hold no type code, so it is worked out from the chip name in the
  // context being loaded, when the owner has one.
  if (v >= 14) {
    chipType.code = ar.ReadInt32();
  } else if (PLLContext* loading = owner ? owner->GetArchiveContext() : nullptr) {
    chipType.SetFromPartName(loading->chipName);
  }
  int hasNoiseModel = 0;
  if (v >= 15) {
    storedFloorInt = ar.ReadDouble();
    storedFloorFrac = ar.ReadDouble();
    hasNoiseModel = ar.ReadInt32();
  } else {
    storedFloorInt = 0;
  }
  // A record without a model must drop the one this chip may already hold, because
  // SerializeParameters replaces the pointer just when a body follows.
  if (!hasNoiseModel) noiseModel.reset();
  SerializeParameters(ar, v, hasNoiseModel != 0);
  // The modulator order is a whole count from 0 (none) to 19; the noise shaping is raised to it.
  if (!(sdmOrder.GetStateFlags() & ELDoubleFlags::NotUsed))
    CheckLoadedCount(ar, "chip", sdmOrder, 0, 19, CountKind::Whole);
  // The model choices follow the texts just read.
  fastlockActive = mode == 2 ? 1 : 0;
  appliedModel_ = chipChoice.GetText();
  if (v < 4) {
    // The fastlock currents were stored without their Rset base: derive it from the currents.
    Vector<double> list;
    // Without a list, the single fastlock current becomes a list of one entry, so that the
    // division below handles both cases.
    if (!fastlockIcp.GetAllowedValues(&list) || list.n == 0) {
      list.dimension(1);
      list[0] = fastlockIcp.Value();
    }
    // UpdateRsetCurrents multiplies a base by this same factor, so dividing by it recovers the
    // base. With vx = 1 and r0 + rset = 5000, k is 2e-4 and a current of 5 mA comes from a base of
    // 25. A k that is zero, negative or NaN leaves the list as read.
    const double k = vx.Value() / (r0.Value() + rset.Value());
    if (k > 0)
      for (int i = 0; i < list.n; ++i) list[i] /= k;
    baseFastlockCurrents = list;
  }
}

// One routine serves both directions, which keeps the read and write order identical. When
// storing, v is kArchiveVersion; the loading-only branches supply defaults for fields an older
// record lacks. hasNoiseModel matters on loading alone, since storing looks at the noiseModel
// pointer.
void PLLSynthChip::SerializeParameters(platform::Archive& ar, int v, bool hasNoiseModel) {
  const bool loading = ar.IsLoading();
  // Handles a parameter that joined the record in version since. On loading an older record
  // nothing is read and the parameter is marked unused, which the getters and Calculate test for.
  auto unusedBefore = [&](int since, ELDouble& p) {
    if (v >= since)
      p.Serialize(ar);
    else if (loading)
      p.SetUnused(1, 0, 0);
  };
  chipChoice.Serialize(ar);
  modeChoice.Serialize(ar);
  // The order inside these brace lists is part of the format; moving an entry would make existing
  // records load into the wrong parameters.
  for (ELDouble* p : {&prescalerP, &minContiguous, &nBits, &nMin, &nMaxFreq, &nMinFreq}) p->Serialize(ar);
  if (v >= 3) {
    for (ELDouble* p : {&psMaxOutFreq, &rset, &vx, &r0, &rsetMin, &rsetMax, &rsetNom}) p->Serialize(ar);
    baseCurrents.Serialize(ar);
  }
  if (v >= 4) baseFastlockCurrents.Serialize(ar);
  for (ELDouble* p : {&rBits, &rMin, &rMaxFreq, &rMinFreq}) p->Serialize(ar);
  pdChoice.Serialize(ar);
  polarityChoice.Serialize(ar);
  for (ELDouble* p : {&vp, &vmin, &vmax, &pdMaxFreq, &pnFloor, &icp, &leakage}) p->Serialize(ar);
  // These are set by the chip, never typed in, whatever the record says.
  pnFloor.SetLibraryLocked(1);
  icp.SetLibraryLocked(1);
  lockDetect.Serialize(ar);
  for (ELDouble* p : {&vlow, &vhigh, &tPass, &nPass, &tFail}) p->Serialize(ar);
  speedupModeChoice.Serialize(ar);
  timeoutChoice.Serialize(ar);
  for (ELDouble* p : {&refIntervals, &timeoutPeriod, &fastlockIcp, &chargeTxfr}) p->Serialize(ar);
  // ValidateInputs reports an internal error if this lock, or the one on icp or pnFloor, is
  // missing. It has to follow the Serialize call above.
  fastlockIcp.SetLibraryLocked(1);
  if (v >= 5)
    for (ELDouble* p : {&icpTimeout, &stepCycles, &sw12Res, &sw3Res, &swTimeout}) p->Serialize(ar);
  if (v >= 6) {
    noiseMode.Serialize(ar);
    csr.Serialize(ar);
    csrTable.Serialize(ar);
  }
  if (v >= 7) {
    fracNSpurBase.Serialize(ar);
    fracNSpurTable.Serialize(ar);
    abPulse.Serialize(ar);
  } else if (loading) {
    // Marked unused, these make GetFracNSpurBase and GetABPulse return 0.
    fracNSpurBase.SetUnused(1, 0, 0);
    abPulse.SetUnused(1, 0, 0);
  }
  // Position in the record counts here, not the version number: the version 13 field precedes the
  // version 8 one. A version 9 record thus yields fixedPS, sdmOrder and flicker, while ibs and
  // rsetInom are marked unused.
  unusedBefore(13, ibs);
  unusedBefore(8, fixedPS);
  unusedBefore(9, sdmOrder);
  unusedBefore(9, flicker);
  unusedBefore(10, rsetInom);
  if (v >= 11) {
    lockDetectTable.Serialize(ar);
    fracNMode.Serialize(ar);
    hiKMode.Serialize(ar);
    hiKResistor.Serialize(ar);
    iOffset.Serialize(ar);
    offsetDir.Serialize(ar);
  } else if (loading) {
    // An empty table makes the lock-detect step of Calculate leave the pass and fail times alone.
    lockDetectTable.dimension(0);
    hiKResistor = ParamValue();
    hiKResistor.SetUnset(true);
  }
  unusedBefore(12, iSink);
  unusedBefore(12, rLoad);
  if (v >= 15) {
    if (loading && hasNoiseModel) {
      noiseModel.reset(PN_FOM_Model::CreateFromArchive(ar));
      // An unknown model leaves its body unread: nothing after it could be trusted.
      if (!noiseModel) throw platform::ArchiveError("unknown phase-noise model in the chip model", ar.Name());
    } else if (!loading && noiseModel)
      noiseModel->Serialize(ar);
    cpChiLo.Serialize(ar);
    cpMid.Serialize(ar);
  }
  unusedBefore(15, vpreset);
  if (v >= 16) {
    noiseModelData.Serialize(ar);
  } else if (loading) {
    // Older records get a fixed table, so that an Orlane model created later by Calculate has data
    // to work from.
    noiseModelData = LegacyNoiseModelData();
  }
  // The model body is read before noiseModelData, so the table can be handed over no earlier than
  // this. The type test is what makes the static_cast valid.
  if (v >= 15 && noiseModel && noiseModel->GetType() == PN_FOM_Model::kTypeOrlane)
    static_cast<PN_FOM_Orlane*>(noiseModel.get())->SetData(noiseModelData);
  if (v >= 18) {
    refAmp.Serialize(ar);
    refInputTable.Serialize(ar);
    slewRate.Serialize(ar);
    specify.Serialize(ar);
    voltagePP.Serialize(ar);
    risetime.Serialize(ar);
    slewTerm.Serialize(ar);
  } else if (loading) {
    refAmp.SetUnused(1, 0);
    specify.SetUnused(1, 0);
    slewRate.SetUnused(1, 0, 0);
    refInputTable = ParamValue();
    refInputTable.SetUnset(true);
  }
}

// Writes the chip's choices as keys of one section. Frequencies and divider settings come from the
// owner through the record; the rest comes from this chip's own parameters. Several keys are
// written just when the part has the feature, so a missing key differs from a 0.
void PLLSynthChip::WriteProgramSettings(SimpleIniFile& ini) {
  const std::string part = chipChoice.GetText();
  // Compares whole names, so a variant such as KSX5396HV has to be listed beside KSX5396.
  auto is = [&](std::initializer_list<const char*> parts) {
    for (const char* p : parts)
      if (part == p) return true;
    return false;
  };
  auto setInt = [&](const char* key, int value) { ini.SetInt(key, value, true); };
  ini.SelectSection("ChipSettings", true);
  ini.SetString("Chip", part.c_str(), true);
  ChipProgrammingRecord rec;
  if (owner) owner->FillProgrammingRecord(rec);

  // With no phase-detector frequency the ratio is 0, and RefDivider is then written as 0 instead
  // of the result of a division by zero.
  const double r = rec.pdFrequency > 0 ? rec.referenceFrequency / rec.pdFrequency : 0;
  double R;
  if (rec.referenceDoubler) {
    // The doubler feeds the divider at twice the reference: 25 MHz in and 10 MHz at the detector
    // give r = 2.5 and R = 5. Adding 0.5 before the floor absorbs rounding errors in the ratio.
    R = std::floor(2 * r + 0.5);
    setInt("RefDoubler", 1);
  } else {
    R = std::floor(r + 0.5);
    if (rec.doublerAvailable) setInt("RefDoubler", 0);
  }
  if (rec.useDivide2) {
    // The divide-by-2 takes over half of the ratio, so R = 6 becomes 3. An odd R rounds up, 5 also
    // giving 3.
    R = std::floor(R * 0.5 + 0.5);
    setInt("RefDivide2", 1);
  } else if (rec.divide2Available) {
    setInt("RefDivide2", 0);
  }
  setInt("RefDivider", static_cast<int>(R));

  if (PLLSpecifications* specs = owner ? owner->GetSpecifications() : nullptr;
      specs && specs->IsFractionalN()) {
    setInt("Modulus", CheckedInt(specs->modulus.Value()));
    if (specs->frequencyOptions & PLLSpecifications::kSecondModulus)
      setInt("Modulus2", CheckedInt(specs->modulus2.Value()));
  }
  if (rec.vcoDividerMode & (ChipProgrammingRecord::kDividerInside | ChipProgrammingRecord::kDividerOutside)) {
    // An outside divider above 1 wins over an inside one. If neither divides, VCODiv is 1 and no
    // VCODivOutsideLoop is written here.
    if (rec.outsideDivider > 1) {
      setInt("VCODiv", rec.outsideDivider);
      setInt("VCODivOutsideLoop", 1);
    } else if (rec.insideDivider > 1) {
      setInt("VCODiv", rec.insideDivider);
      setInt("VCODivOutsideLoop", 0);
    } else {
      setInt("VCODiv", 1);
    }
  }
  if (GetPrescalerP() > 1) setInt("Prescaler", GetPrescalerP());
  setInt("CalcPrescalerFromFreq", (chipFlags & kPrescalerVaries) ? 1 : 0);
  // A negative index, meaning no match, is written as 0. For the two parts below, 0 becomes 8 and
  // 7 becomes 15, while 8 becomes 4 and 11 becomes 7.
  int icpIndex = std::max(0, icp.GetNearestAllowedIndex());
  // These parts number their current settings from 8, with the four largest first.
  if (is({"KSX5391", "KSX5395"})) icpIndex = icpIndex <= 7 ? icpIndex + 8 : icpIndex - 4;
  setInt("Icp_index", icpIndex);
  // Kinds 2 and 3 are those for which SetupRsetCurrents lets Rset be omitted, hence the separate
  // key. The value itself follows just when Rset applies.
  if (rsetKind == 2 || rsetKind == 3) setInt("RsetUsed", Unused(rset) ? 0 : 1);
  if (rsetKind == 1 || ((rsetKind == 2 || rsetKind == 3) && !Unused(rset)))
    ini.SetDouble("Rset", rset.Value(), true);
  ini.SetDouble("Icp_current", icp.Value(), true);
  // Shown as the parameter rows show them, whether or not the rows exist.
  if (noiseMode.CountOptions() > 0) setInt("Dither", noiseMode.GetCurrentIndex());
  setInt("PD_Polarity", polarityChoice.IsSelection("positive") ? 1 : 0);
  setInt("ABP_index", std::max(0, abPulse.GetNearestAllowedIndex()));
  if (pdTypes & (PD_CSR_VANTO | PD_CSR_ORLANE)) setInt("CSR", csr.GetCurrentIndex());
  static const char* const kLockDetect[] = {"none", "analogue", "analogue_OD", "digital",
                                            "analogue_OD_Ptype"};
  // The range test guards the table index; a kind outside 0 to 4 writes no LockDetect key.
  if (lockDetectKind >= 0 && lockDetectKind <= 4)
    ini.SetString("LockDetect", kLockDetect[lockDetectKind], true);
  if (lockDetectKind == 3) {
    setInt("LD_Npass_index", std::max(0, nPass.GetNearestAllowedIndex()));
    setInt("LD_Tpass_index", std::max(0, tPass.GetNearestAllowedIndex()));
  }
  // Without an owner to ask, the main output counts as enabled.
  const int mainOn = owner ? owner->IsMainOutputEnabled() : 1;
  if (is({"KSX5396", "KSX5396HV"})) setInt("RFout", mainOn ? 1 : 0);
  if (is({"KSX5196", "KSX5126-9"}) && owner) {
    setInt(owner->GetOutputName(1).c_str(), 1);
    setInt(owner->GetOutputName(2).c_str(), mainOn ? 1 : 0);
  }
  if (is({"KSX5396", "KSX5396HV", "KSX5196", "KSX5126-9"}) && owner) {
    // This block reuses the keys VCODiv and VCODivOutsideLoop of the divider block above, so the
    // order of the two decides which value is set last.
    const int n = owner->GetAuxOutputDividerN();
    if (n > 0) {
      setInt("VCODiv", n);
      if (!is({"KSX5126-9"})) setInt("VCODivOutsideLoop", 1);
      const int div2 = owner->GetAuxDivide2Setting();
      // The setting counts from 1 and the key from 0: setting 1 is written as 0 and 2 as 1. A
      // setting of 0 or below writes nothing.
      if (is({"KSX5126-9"}) && div2 > 0) setInt("VCODiv2", div2 - 1);
    }
  }
  ini.SelectSection(nullptr, false);
}
