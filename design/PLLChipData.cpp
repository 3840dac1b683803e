// PLLChipData: construction, defaults from the program defaults, and assignment of library data.
#include "design/PLLChipData.h"

#include "design/PLLDefaults.h"
#include "design/VCOContext.h"

// Builds a chip record, returns it to the program defaults and takes over library data from
// another record. The constructor fills the fields that LoadDefaults does not touch and then calls
// it, so LoadDefaults can run again later on a record in use. Assignment goes field by field,
// because the record mixes library data with choices of the design that must survive a change of
// chip. The integrated VCO is owned by the record, created on first need, and dropped by
// LoadDefaults or by assignment from a chip that has none.
PLLChipData::PLLChipData(const PLLDefaults* defaults) {
  const PLLDefaults& d = PLLDefaults::Resolve(defaults);
  // The reset of a custom chip; LoadDefaults leaves these alone.
  libraryStamp = 0;
  Options = INTEGER_N;
  // This is the INTEGER_N bit, so IsOptionEnabled(INTEGER_N) is true for a new record and
  // IsOptionEnabled(FRACTIONAL_N) is false.
  enabledOptions = 1;
  ExtOptions = 0;
  leakage.UpdateValue(d.dChipPD_ILeakage);
  offsetDirection = 0;
  reservedA.UpdateValue(-310);
  reservedA.SetUnset(true);
  ABPulseWidth.SetUnset(true);
  RX.SetUnset(true);
  nVCO_Div.SetUnset(true);
  dVCO_DivJitter.SetUnset(true);
  RefIntervals.UpdateValue(d.nChipRefTimeout);
  TimeoutPeriod.UpdateValue(d.dChipExtTimeout);
  // Passing the resolved object and not the raw argument makes both steps draw on the same
  // defaults, even when the caller gave null.
  LoadDefaults(&d);
}

// Defined here and not in the header, where VCOContext is only declared: the unique_ptr needs the
// complete type to delete it.
PLLChipData::~PLLChipData() = default;

// Apart from the fields the header lists, leakage, reservedA, RefIntervals and TimeoutPeriod also
// keep their values. A new member that should follow the defaults needs its own line here.
void PLLChipData::LoadDefaults(const PLLDefaults* defaults) {
  const PLLDefaults& d = PLLDefaults::Resolve(defaults);
  // The list holds pointers because a braced list of strings would hold copies, and clearing those
  // would leave the members unchanged.
  for (std::string* text : {&Description, &Notes, &NotesFile, &Datasheet, &OnlineDatasheet, &Schematic,
                            &IntegratedVCO, &Manuf, &ManufWWW, &Config, &AuxOutputName, &AuxDivName})
    text->clear();
  recordKind = 0;
  fastlockMode = 0;

  FixedPrescaler.SetDefault(1, true);
  PrescalerN.SetDefault(d.nChipPrescalerN, true);
  MinCtgsDivideRatio.SetDefault(d.nChipMinCtgsDivideRatio, true);
  NBits.SetDefault(d.nChipNBits, true);
  NMax.SetUnset(true);
  NMin.SetDefault(d.nChipNMin, true);
  NMaxFrac.SetUnset(true);
  NMinFrac.SetUnset(true);
  NValues.SetUnset(true);
  FMax_V.SetDefault(d.dChipFMax_V, true);
  FMin_V.SetDefault(d.dChipFMin_V, true);
  FMax_VMultiband.SetUnset(true);
  FMax_PrescalerOut.SetDefault(d.dChipFMax_PSOut, true);
  nVCO_Div.SetUnset(true);
  dVCO_DivJitter.SetUnset(true);
  MinFractionality.SetDefault(1, true);
  MaxFractionality.SetDefault(1, true);
  MOD1.SetDefault(0, true);
  reservedB.SetDefault(1, true);
  SigDeltaOrder.SetDefault(0, true);

  RBits.SetDefault(d.nChipRBits, true);
  RMin.SetDefault(d.nChipRMin, true);
  RMax.SetUnset(true);
  Rvalues.SetUnset(true);
  FMax_R.SetDefault(d.dChipFMax_R, true);
  FMin_R.SetDefault(d.dChipFMin_R, true);

  pdType = d.nChipPDType;
  pdPolarities = d.nChipPDGainSign;
  PD_VSupply.SetDefault(d.dChipPD_VSupply, true);
  PD_Vmin.SetDefault(d.dChipPD_Vmin, true);
  PD_Vmax.SetDefault(d.dChipPD_Vmax, true);
  FMax_PD.SetDefault(d.dChipFMax_PD, true);
  FMax_PD_Frac.SetUnset(true);
  FMin_PD.SetDefault(0, true);
  PD_Cout.SetDefault(0, false);
  PDIcpSetType = 0;
  Rset.SetDefault(d.dChipPD_RSet, false);
  RSet_Vx.SetDefault(d.dChipPD_RSetVx, false);
  RSet_R0.SetDefault(d.dChipPD_RSetR0, false);
  RSet_Min.SetDefault(d.dChipPD_RSetMin, false);
  RSet_Max.SetDefault(d.dChipPD_RSetMax, false);
  RSet_Nom.SetDefault(d.dChipPD_RSetNom, false);
  RSet_Inom.SetDefault(0, false);
  // A mask, unlike the index in pdType: the charge pump is index 0 but bit 0x1, and the dual PFD
  // with current output is index 3 but bit 0x8 (1 << 3).
  PD_Types = d.nPDTypes;
  Icp.SetDefault(d.dChipPD_Icp, false);
  ABPulseWidth.SetUnset(true);
  PDNoiseFloor.SetDefault(d.dChipPD_PNFloor, false);
  // Starts from the same default as PDNoiseFloor, just as the three FracN lock-detect entries
  // below share the defaults of their plain counterparts.
  PDNoiseFloorFrac.SetDefault(d.dChipPD_PNFloor, false);
  PD_PN10kHz.SetDefault(0, true);
  pdList1.dimension(0);
  pdList2.dimension(0);
  PNMode.clear();
  PD_HiKres.SetUnset(true);
  IcpOffset.SetUnset(true);
  offsetDirection = 0;
  RX.SetUnset(true);
  for (ParamValue* p : {&PD_FOM_Freq, &PD_FOM_Icp, &PD_FlickerFOM_Freq, &PD_FlickerFOM_Icp})
    p->SetUnset(true);
  PD_Isink.SetUnset(false);
  PD_Rload.SetUnset(false);
  CSR_Cycles.SetDefault(0, false);
  FracNSpurBase.SetDefault(-45, false);
  PD_IBS.SetUnset(true);

  LD_Types = d.nChipLDTypes;
  ldKind = d.nChipLDType;
  Vhigh.SetDefault(d.dChipLD_VHigh, false);
  Vlow.SetDefault(d.dChipLD_VLow, false);
  LD_Params.SetUnset(true);
  LD_Tpass.SetDefault(d.dChipLD_Tpass, false);
  LD_Tfail.SetDefault(d.dChipLD_Tfail, false);
  LD_Npass.SetDefault(d.dChipLD_NPass, false);
  LD_Tpass_FracN.SetDefault(d.dChipLD_Tpass, false);
  LD_Tfail_FracN.SetDefault(d.dChipLD_Tfail, false);
  LD_Npass_FracN.SetDefault(d.dChipLD_NPass, false);

  speedupMode = 0;
  timeoutKind = 0;
  numberList.dimension(0);
  fastlockList.dimension(0);
  SpeedupTypes = d.nChipAvailableSpeedupModes;
  HighIcp.SetDefault(d.dChipHighIcp, false);
  PHI_IcpMult.SetDefault(1, false);
  PHI_on_Icp.SetDefault(0, false);
  reservedC.SetDefault(0, false);
  R_SW1.SetDefault(0, false);
  R_SW3.SetDefault(0, false);

  AuxOutputOptions = 0;
  nAuxDiv.SetUnset(true);
  dAuxDivJitter.SetUnset(true);
  infoFlags = 0;
  // The entries no longer come from a library model, so the checksum of that model's text must not
  // stay with them.
  libraryStamp = 0;
  // Deletes the VCO, so a pointer obtained earlier from GetIntegratedVCO must not be used after
  // this call.
  integratedVCORecord.reset();
}

// Since every field is named by hand, a new library entry must be added here too, or the target
// would keep the value of its previous chip.
PLLChipData& PLLChipData::operator=(const PLLChipData& o) {
  if (&o == this) return *this;
  keyText = o.keyText;
  modelName = o.modelName;
  Description = o.Description;
  Notes = o.Notes;
  NotesFile = o.NotesFile;
  Datasheet = o.Datasheet;
  OnlineDatasheet = o.OnlineDatasheet;
  Schematic = o.Schematic;
  IntegratedVCO = o.IntegratedVCO;
  SchematicBlock = o.SchematicBlock;
  DefaultsBlock = o.DefaultsBlock;
  Family = o.Family;
  Ver = o.Ver;

  FixedPrescaler.CopyFrom(o.FixedPrescaler);
  PrescalerN.CopyFrom(o.PrescalerN);
  MinCtgsDivideRatio.CopyFrom(o.MinCtgsDivideRatio);
  NBits.CopyFrom(o.NBits);
  NMax.CopyFrom(o.NMax);
  NMin.CopyFrom(o.NMin);
  NMaxFrac.CopyFrom(o.NMaxFrac);
  NMinFrac.CopyFrom(o.NMinFrac);
  NValues.CopyFrom(o.NValues);
  FMax_V.CopyFrom(o.FMax_V);
  FMin_V.CopyFrom(o.FMin_V);
  FMax_VMultiband.CopyFrom(o.FMax_VMultiband);
  FMax_PrescalerOut.CopyFrom(o.FMax_PrescalerOut);
  nVCO_Div = o.nVCO_Div;
  dVCO_DivJitter = o.dVCO_DivJitter;
  MinFractionality.CopyFrom(o.MinFractionality);
  MaxFractionality.CopyFrom(o.MaxFractionality);
  MOD1.CopyFrom(o.MOD1);
  reservedB.CopyFrom(o.reservedB);
  SigDeltaOrder.CopyFrom(o.SigDeltaOrder);

  RefInAmps = o.RefInAmps;
  RefInJitterData = o.RefInJitterData;
  RBits.CopyFrom(o.RBits);
  RMin.CopyFrom(o.RMin);
  RMax.CopyFrom(o.RMax);
  Rvalues.CopyFrom(o.Rvalues);
  FMax_R.CopyFrom(o.FMax_R);
  FMin_R.CopyFrom(o.FMin_R);

  pdType = o.pdType;
  pdPolarities = o.pdPolarities;
  PD_VSupply.CopyFrom(o.PD_VSupply);
  PD_Vmin.CopyFrom(o.PD_Vmin);
  PD_Vmax.CopyFrom(o.PD_Vmax);
  FMax_PD.CopyFrom(o.FMax_PD);
  FMax_PD_Frac.CopyFrom(o.FMax_PD_Frac);
  FMin_PD.CopyFrom(o.FMin_PD);
  PD_Cout.CopyFrom(o.PD_Cout);
  PDIcpSetType = o.PDIcpSetType;
  RSet_Vx.CopyFrom(o.RSet_Vx);
  RSet_R0.CopyFrom(o.RSet_R0);
  RSet_Min.CopyFrom(o.RSet_Min);
  RSet_Max.CopyFrom(o.RSet_Max);
  RSet_Nom.CopyFrom(o.RSet_Nom);
  RSet_Inom.CopyFrom(o.RSet_Inom);
  PD_Types = o.PD_Types;
  Icp.CopyFrom(o.Icp);
  ABPulseWidth = o.ABPulseWidth;
  PDNoiseFloor.CopyFrom(o.PDNoiseFloor);
  PDNoiseFloorFrac.CopyFrom(o.PDNoiseFloorFrac);
  PD_PN10kHz.CopyFrom(o.PD_PN10kHz);
  PNMode = o.PNMode;
  PD_HiKres = o.PD_HiKres;
  IcpOffset = o.IcpOffset;
  RX = o.RX;
  PD_FOM_Freq = o.PD_FOM_Freq;
  PD_FOM_Icp = o.PD_FOM_Icp;
  PD_FlickerFOM_Freq = o.PD_FlickerFOM_Freq;
  PD_FlickerFOM_Icp = o.PD_FlickerFOM_Icp;
  PD_Isink.CopyFrom(o.PD_Isink);
  PD_Rload.CopyFrom(o.PD_Rload);
  CSR_Cycles = o.CSR_Cycles;
  FracNSpurBase = o.FracNSpurBase;
  PD_IBS.CopyFrom(o.PD_IBS);

  LD_Types = o.LD_Types;
  LD_Params.CopyFrom(o.LD_Params);
  LD_Tpass.CopyFrom(o.LD_Tpass);
  LD_Tfail.CopyFrom(o.LD_Tfail);
  LD_Npass.CopyFrom(o.LD_Npass);
  LD_Tpass_FracN.CopyFrom(o.LD_Tpass_FracN);
  LD_Tfail_FracN.CopyFrom(o.LD_Tfail_FracN);
  LD_Npass_FracN.CopyFrom(o.LD_Npass_FracN);

  SpeedupTypes = o.SpeedupTypes;
  HighIcp.CopyFrom(o.HighIcp);
  PHI_IcpMult.CopyFrom(o.PHI_IcpMult);
  PHI_on_Icp.CopyFrom(o.PHI_on_Icp);
  reservedC.CopyFrom(o.reservedC);
  R_SW1.CopyFrom(o.R_SW1);
  R_SW3.CopyFrom(o.R_SW3);

  Outputs = o.Outputs;
  AuxOutputName = o.AuxOutputName;
  AuxOutputOptions = o.AuxOutputOptions;
  nAuxDiv = o.nAuxDiv;
  dAuxDivJitter = o.dAuxDivJitter;
  AuxDivName = o.AuxDivName;
  // The mask enabledOptions stays behind, so it can hold bits the new chip lacks. With
  // enabledOptions 0x2 and a copied Options of 0x1, IsOptionEnabled(FRACTIONAL_N) is true but
  // HasOption(FRACTIONAL_N) is false; ask both where it matters.
  Options = o.Options;
  ExtOptions = o.ExtOptions;
  infoFlags = o.infoFlags;
  Manuf = o.Manuf;
  ManufWWW = o.ManufWWW;
  Config = o.Config;
  VccMax = o.VccMax;
  VccMin = o.VccMin;
  Vp = o.Vp;
  Icc = o.Icc;
  // Each record owns its own VCO, so the contents are assigned and the pointer is not shared. An
  // object already held here is reused, which keeps earlier pointers to it valid; if the source
  // has none, the object is deleted.
  if (o.integratedVCORecord)
    GetOrCreateIntegratedVCO() = *o.integratedVCORecord;
  else
    integratedVCORecord.reset();
  // The stamp travels with the library data it was computed for.
  libraryStamp = o.libraryStamp;
  return *this;
}

// The reference holds until the VCO is deleted: by DeleteIntegratedVCO, by LoadDefaults, by
// assignment from a record without one, or by loading an archive without one. Use GetIntegratedVCO
// to look without creating, as it returns null when there is none.
VCOContext& PLLChipData::GetOrCreateIntegratedVCO() {
  if (!integratedVCORecord) integratedVCORecord = std::make_unique<VCOContext>();
  return *integratedVCORecord;
}

// Does nothing when no VCO is held; afterwards HasIntegratedVCO is false.
void PLLChipData::DeleteIntegratedVCO() { integratedVCORecord.reset(); }
