// PLLChipData: the archive form, versions 1 to 24 (also the payload of enciphered chip libraries).
#include <string>

#include "design/PLLChipData.h"
#include "design/RecordVersion.h"
#include "design/VCOContext.h"

namespace {

// Stores and loads a chip record in the layouts of versions 1 to 24. Serialize picks Store or Load
// by the direction of the archive, and both walk the same sequence: texts and integers, then the
// value entries, then two lists and some closing entries, and last the integrated VCO.
// SerializeEntriesToVersion11 is the stretch they share. No field names are handed to the archive,
// so position alone identifies a field, and each version test in Store needs its equal in Load. A
// new field takes a higher kVersion and a test on both sides.
void WriteTexts(platform::Archive& ar, const std::vector<std::string>& texts) {
  ar.WriteInt32(static_cast<std::int32_t>(texts.size()));
  for (const std::string& t : texts) ar.WriteString(t);
}

// A stored text takes at least one byte, which bounds the count.
std::vector<std::string> ReadTexts(platform::Archive& ar) {
  // The count is checked before the reserve below, which would otherwise allocate for whatever
  // number the archive claims.
  std::size_t n = ar.CheckCount(ar.ReadInt32(), 1);
  std::vector<std::string> texts;
  texts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) texts.push_back(ar.ReadString());
  return texts;
}

// Entries an older archive lacks: 0 and unset.
void SetZeroUnset(ParamValue& p) {
  // Writing the value as well as the flag makes sure that nothing the record held before loading
  // remains in the entry.
  p.value = 0;
  p.SetUnset(true);
}

}  // namespace

// The version argument matters only for storing; a load takes the version from the archive itself.
void PLLChipData::Serialize(platform::Archive& ar, int version) {
  if (ar.IsStoring())
    Store(ar, version <= 0 ? kVersion : version);
  else
    Load(ar);
}

// The entries from the prescaler ratio to version 11 read and write alike, each
// in both directions through its own Serialize; an older archive's missing
// entries keep their values on loading.
void PLLChipData::SerializeEntriesToVersion11(platform::Archive& ar, int v) {
  PrescalerN.Serialize(ar);
  numberList.Serialize(ar);
  MinCtgsDivideRatio.Serialize(ar);
  NBits.Serialize(ar);
  NMin.Serialize(ar);
  FMax_V.Serialize(ar);
  FMin_V.Serialize(ar);
  // The tests add up: at version 5 those for 3, 4 and 5 all pass, so 7 + 2 + 5 = 14 entries follow
  // FMin_V.
  if (v >= 3)
    for (ParamValue* p : {&FMax_PrescalerOut, &Rset, &RSet_Vx, &RSet_R0, &RSet_Min, &RSet_Max, &RSet_Nom})
      p->Serialize(ar);
  if (v >= 4) {
    MinFractionality.Serialize(ar);
    MaxFractionality.Serialize(ar);
  }
  if (v >= 5)
    for (ParamValue* p : {&PD_Cout, &reservedA, &SigDeltaOrder, &PHI_IcpMult, &PHI_on_Icp}) p->Serialize(ar);
  if (v >= 6) NMax.Serialize(ar);
  if (v >= 7)
    for (ParamValue* p : {&FixedPrescaler, &reservedB, &reservedC}) p->Serialize(ar);
  // Version 8 has no group here because it added only the integrated VCO, which Store and Load
  // handle themselves.
  if (v >= 9) {
    R_SW1.Serialize(ar);
    R_SW3.Serialize(ar);
  }
  if (v >= 10)
    for (ParamValue* p : {&NValues, &CSR_Cycles, &RMax}) p->Serialize(ar);
  if (v >= 11)
    for (ParamValue* p : {&FracNSpurBase, &ABPulseWidth, &nVCO_Div, &dVCO_DivJitter, &PDNoiseFloorFrac,
                          &LD_Tpass_FracN, &LD_Tfail_FracN, &LD_Npass_FracN})
      p->Serialize(ar);
}

void PLLChipData::Store(platform::Archive& ar, int v) {
  // Tested before the first write. A number above 24 would pass every test below and give the
  // version 24 layout a number that Load refuses.
  if (v > kVersion) ar.Fail("chip record cannot be written at version " + std::to_string(v));
  ar.WriteInt16(static_cast<std::int16_t>(v));
  ar.WriteString(keyText);
  ar.WriteString(modelName);
  ar.WriteString(Description);
  if (v >= 4) ar.WriteString(Datasheet);
  if (v >= 5) ar.WriteString(OnlineDatasheet);
  ar.WriteString(Schematic);
  if (v >= 2) ar.WriteString(Notes);
  if (v >= 6) ar.WriteString(IntegratedVCO);

  ar.WriteInt32(recordKind);
  ar.WriteInt32(fastlockMode);
  ar.WriteInt32(pdType);
  ar.WriteInt32(pdPolarities);
  ar.WriteInt32(PD_Types);
  if (v >= 3) ar.WriteInt32(PDIcpSetType);
  // Holds a place in the layout. Load reads it and drops it, and without it every later field
  // would shift.
  if (v >= 4) ar.WriteInt32(0);
  ar.WriteInt32(LD_Types);
  ar.WriteInt32(ldKind);
  ar.WriteInt32(speedupMode);
  ar.WriteInt32(timeoutKind);
  ar.WriteInt32(SpeedupTypes);

  if (v >= 6) {
    ar.WriteUInt32(Options);
    ar.WriteUInt32(infoFlags);
    ar.WriteString(Manuf);
    ar.WriteString(ManufWWW);
    ar.WriteString(Config);
    ar.WriteDouble(VccMax);
    ar.WriteDouble(VccMin);
    ar.WriteDouble(Vp);
    ar.WriteDouble(Icc);
  }
  // The flag goes out here but the VCO itself comes last, so one variable decides both. Below
  // version 8 there is no room for either, and a chip stored at version 7 goes out without its
  // VCO.
  bool withVCO = v >= 8 && integratedVCORecord;
  if (v >= 8) ar.WriteInt32(withVCO ? 1 : 0);
  if (v >= 10) {
    WriteTexts(ar, PNMode);
    ar.WriteString(NotesFile);
    ar.WriteUInt32(libraryStamp);
  }
  if (v >= 11) WriteTexts(ar, Outputs);
  if (v >= 12) {
    ar.WriteString(AuxOutputName);
    ar.WriteString(AuxDivName);
    ar.WriteInt32(AuxOutputOptions);
  }
  if (v >= 16) {
    ar.WriteString(SchematicBlock);
    ar.WriteString(DefaultsBlock);
    ar.WriteString(Family);
    ar.WriteInt32(Ver);
  }
  if (v >= 18) ar.WriteInt32(offsetDirection);
  if (v >= 22) ar.WriteUInt32(ExtOptions);
  if (v >= 23) {
    ar.WriteInt32(refAmpIndex);
    WriteTexts(ar, RefInAmps);
  }

  SerializeEntriesToVersion11(ar, v);
  if (v >= 12)
    for (ParamValue* p : {&Rvalues, &nAuxDiv, &dAuxDivJitter}) p->Serialize(ar);
  // From version 13 on, dAuxDivJitter is written twice, here and in the version 12 group. Load
  // reads both copies, so dropping one would change the layout.
  if (v >= 13)
    for (ParamValue* p : {&NMinFrac, &NMaxFrac, &dAuxDivJitter}) p->Serialize(ar);
  if (v >= 14) FMin_PD.Serialize(ar);
  if (v >= 15) PD_PN10kHz.Serialize(ar);
  // The order is that of the layout and not of the version numbers: PD_IBS from version 21 stands
  // before the entries of version 17, in Load as well. Sorting the groups would make existing
  // archives unreadable.
  if (v >= 21) PD_IBS.Serialize(ar);
  if (v >= 17) {
    RSet_Inom.Serialize(ar);
    FMax_PD_Frac.Serialize(ar);
  }
  if (v >= 18)
    for (ParamValue* p : {&LD_Params, &PD_HiKres, &IcpOffset}) p->Serialize(ar);
  if (v >= 19) FMax_VMultiband.Serialize(ar);
  if (v >= 20) {
    PD_Isink.Serialize(ar);
    PD_Rload.Serialize(ar);
  }
  if (v >= 22)
    for (ParamValue* p : {&PD_FOM_Freq, &PD_FOM_Icp, &PD_FlickerFOM_Freq, &PD_FlickerFOM_Icp})
      p->Serialize(ar);
  if (v >= 23) {
    RefInJitterData.Serialize(ar);
    // The reference-input signal carries a version number of its own inside the chip record.
    ar.WriteInt16(ReferenceInputSignal::kVersion);
    ar.WriteDouble(refInput.slewRate);
    ar.WriteInt32(refInput.specifyId);
    ar.WriteDouble(refInput.amplitude);
    ar.WriteDouble(refInput.riseTime);
    RX.Serialize(ar);
  }
  if (v >= 24) MOD1.Serialize(ar);

  // These entries belong to every version and so have no test, although they come after the groups
  // that later versions added.
  for (ParamValue* p : {&RBits, &RMin, &FMax_R, &FMin_R, &PD_VSupply, &PD_Vmin, &PD_Vmax, &FMax_PD, &Icp,
                        &leakage, &PDNoiseFloor})
    p->Serialize(ar);
  pdList1.Serialize(ar);
  pdList2.Serialize(ar);
  for (ParamValue* p :
       {&Vhigh, &Vlow, &LD_Tpass, &LD_Tfail, &LD_Npass, &RefIntervals, &TimeoutPeriod, &HighIcp})
    p->Serialize(ar);
  if (withVCO) integratedVCORecord->Serialize(ar);
}

// The record may already hold data, so what the archive lacks is treated in one of three ways:
// left alone (Datasheet at version 3), set to a neutral value (Options at version 5) or marked
// unset (Rvalues at version 11). Load into a newly built record if the fields left alone should
// hold their defaults.
void PLLChipData::Load(platform::Archive& ar) {
  const int v = ReadRecordVersion(ar, "chip", kVersion);
  keyText = ar.ReadString();
  modelName = ar.ReadString();
  Description = ar.ReadString();
  if (v >= 4) Datasheet = ar.ReadString();
  if (v >= 5) OnlineDatasheet = ar.ReadString();
  Schematic = ar.ReadString();
  if (v >= 2) Notes = ar.ReadString();
  if (v >= 6) IntegratedVCO = ar.ReadString();

  recordKind = ar.ReadInt32();
  fastlockMode = ar.ReadInt32();
  pdType = ar.ReadInt32();
  pdPolarities = ar.ReadInt32();
  PD_Types = ar.ReadInt32();
  // Versions 1 and 2 hold no RSet entries either, so the setting falls back to 0, ICP_FIXED.
  PDIcpSetType = v >= 3 ? ar.ReadInt32() : 0;
  if (v >= 4) ar.ReadInt32();  // written 0, never used
  LD_Types = ar.ReadInt32();
  ldKind = ar.ReadInt32();
  speedupMode = ar.ReadInt32();
  timeoutKind = ar.ReadInt32();
  SpeedupTypes = ar.ReadInt32();

  if (v >= 6) {
    Options = ar.ReadUInt32();
    infoFlags = ar.ReadUInt32();
    Manuf = ar.ReadString();
    ManufWWW = ar.ReadString();
    Config = ar.ReadString();
    VccMax = ar.ReadDouble();
    VccMin = ar.ReadDouble();
    Vp = ar.ReadDouble();
    Icc = ar.ReadDouble();
  } else {
    // This also clears the INTEGER_N bit set by the constructor, so HasOption answers false for
    // every mask after loading version 5 or older.
    Options = 0;
    infoFlags = 0;
  }
  // Kept until the end of the method, since the VCO data are the last thing in the archive.
  int withVCO = v >= 8 ? ar.ReadInt32() : 0;
  if (v >= 10) {
    PNMode = ReadTexts(ar);
    NotesFile = ar.ReadString();
    libraryStamp = ar.ReadUInt32();
  } else {
    PNMode.clear();
    libraryStamp = 0;
  }
  if (v >= 11) Outputs = ReadTexts(ar);
  if (v >= 12) {
    AuxOutputName = ar.ReadString();
    AuxDivName = ar.ReadString();
    AuxOutputOptions = ar.ReadInt32();
  } else {
    AuxOutputName.clear();
    AuxDivName.clear();
    AuxOutputOptions = 0;
  }
  if (v >= 16) {
    SchematicBlock = ar.ReadString();
    DefaultsBlock = ar.ReadString();
    Family = ar.ReadString();
    Ver = ar.ReadInt32();
  } else {
    SchematicBlock.clear();
    DefaultsBlock.clear();
    Family.clear();
    // Older archives count as Ver 1, not as the 0 of a new record.
    Ver = 1;
  }
  offsetDirection = v >= 18 ? ar.ReadInt32() : 0;
  ExtOptions = v >= 22 ? ar.ReadUInt32() : 0;
  if (v >= 23) {
    refAmpIndex = ar.ReadInt32();
    RefInAmps = ReadTexts(ar);
  } else {
    refAmpIndex = 0;
    RefInAmps.clear();
  }

  // Entries up to version 11 that an older archive lacks keep their values.
  SerializeEntriesToVersion11(ar, v);

  // From here on an entry the version lacks is unset (some also 0).
  if (v >= 12) {
    for (ParamValue* p : {&Rvalues, &nAuxDiv, &dAuxDivJitter}) p->Serialize(ar);
  } else {
    for (ParamValue* p : {&Rvalues, &nAuxDiv, &dAuxDivJitter}) p->SetUnset(true);
  }
  if (v >= 13) {
    // The second copy of "dAuxDivJitter" is the one that counts.
    for (ParamValue* p : {&NMinFrac, &NMaxFrac, &dAuxDivJitter}) p->Serialize(ar);
  } else {
    // The entry dAuxDivJitter is missing here on purpose: version 12 has just read its only copy,
    // and for older versions it is already unset.
    NMinFrac.SetUnset(true);
    NMaxFrac.SetUnset(true);
  }
  if (v >= 14)
    FMin_PD.Serialize(ar);
  else
    SetZeroUnset(FMin_PD);
  if (v >= 15)
    PD_PN10kHz.Serialize(ar);
  else
    SetZeroUnset(PD_PN10kHz);
  if (v >= 21)
    PD_IBS.Serialize(ar);
  else
    PD_IBS.SetUnset(true);
  if (v >= 17) {
    RSet_Inom.Serialize(ar);
    FMax_PD_Frac.Serialize(ar);
  } else {
    SetZeroUnset(RSet_Inom);
    FMax_PD_Frac.SetUnset(true);
  }
  // Only the chosen branch of the conditional runs, so below version 18 nothing is read and the
  // archive stays at the next stored field.
  for (ParamValue* p : {&LD_Params, &PD_HiKres, &IcpOffset}) v >= 18 ? p->Serialize(ar) : p->SetUnset(true);
  v >= 19 ? FMax_VMultiband.Serialize(ar) : FMax_VMultiband.SetUnset(true);
  for (ParamValue* p : {&PD_Isink, &PD_Rload}) v >= 20 ? p->Serialize(ar) : p->SetUnset(true);
  for (ParamValue* p : {&PD_FOM_Freq, &PD_FOM_Icp, &PD_FlickerFOM_Freq, &PD_FlickerFOM_Icp})
    v >= 22 ? p->Serialize(ar) : p->SetUnset(true);
  if (v >= 23) {
    RefInJitterData.Serialize(ar);
    // The call is needed to move past the number and check it; the result goes unused because
    // version 1 is the only layout of this part.
    ReadRecordVersion(ar, "reference-input signal", ReferenceInputSignal::kVersion);
    refInput.slewRate = ar.ReadDouble();
    refInput.specifyId = ar.ReadInt32();
    refInput.amplitude = ar.ReadDouble();
    refInput.riseTime = ar.ReadDouble();
    RX.Serialize(ar);
  } else {
    RefInJitterData.SetUnset(true);
    // The other three members of refInput keep their values.
    refInput.specifyId = 0;
    RX.SetUnset(true);
  }
  v >= 24 ? MOD1.Serialize(ar) : MOD1.SetUnset(true);

  for (ParamValue* p : {&RBits, &RMin, &FMax_R, &FMin_R, &PD_VSupply, &PD_Vmin, &PD_Vmax, &FMax_PD, &Icp,
                        &leakage, &PDNoiseFloor})
    p->Serialize(ar);
  pdList1.Serialize(ar);
  pdList2.Serialize(ar);
  for (ParamValue* p :
       {&Vhigh, &Vlow, &LD_Tpass, &LD_Tfail, &LD_Npass, &RefIntervals, &TimeoutPeriod, &HighIcp})
    p->Serialize(ar);
  // Store writes 1 or 0, and anything but 1 means no VCO data follow. The reset then removes a VCO
  // left from before the load, which would otherwise appear to belong to the loaded chip.
  if (withVCO == 1)
    GetOrCreateIntegratedVCO().Serialize(ar);
  else
    integratedVCORecord.reset();
}
