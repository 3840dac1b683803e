// VCOContext: the VCO record's archive form and the forms of its older versions.
#include "design/RecordVersion.h"
#include "design/VCOContext.h"

namespace {

// The fewest bytes a stored band can take (the legacy form with an empty name and table).
constexpr std::size_t kMinBandBytes = 1 + 8 + 8 + 4;

// Records of versions 4 to 6 kept three numbers per band; the band polynomial
// takes six, the first three zero.
void WidenMultiband(Vector<double>& m) {
  // Numbers beyond the last full group of three are dropped. With 7 numbers there are 2 bands, and
  // m[3] to m[5] land in wide[9] to wide[11]. The leading zero then leads MultibandVoltageAt to
  // its straight-line form.
  const int bands = m.n / 3;
  Vector<double> wide(6 * bands);
  for (int g = 0; g < bands; ++g)
    for (int j = 0; j < 3; ++j) wide[6 * g + 3 + j] = m[3 * g + j];
  m.Swap(wide);
}

}  // namespace

// The write order is the file format, and the reading half must follow it step by step. A new
// field needs a higher kVersion and a version test on reading. The fields loaded and lastDivider
// are not stored.
void VCOContext::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteString(modelName);
    ar.WriteString(spareText);
    ar.WriteInt32(kind);
    ar.WriteInt32(tuningLaw);
    ar.WriteString(Notes);
    ar.WriteUInt32(datasheetItems);
    ar.WriteString(Manuf);
    ar.WriteString(ManufWWW);
    ar.WriteString(Webpage);
    for (double x : {FPull, FPush, Pwr2nd, Power, Vcc, Icc}) ar.WriteDouble(x);
    ar.WriteString(spareText2);
    ar.WriteInt32(spareInt);
    ar.WriteDouble(Kv_tol);
    ar.WriteInt32(LextType);
    ar.WriteDouble(LextL0);
    ar.WriteDouble(LextLmin);
    ar.WriteDouble(LextLmax);
    // The count is stored well before the bands themselves, which follow LextNom; the reader has
    // to carry it along until then.
    ar.WriteInt32(TuningBands.n);
    ar.WriteUInt32(options);
    ar.WriteDouble(Stability_ppm);
    ar.WriteDouble(Tmin);
    ar.WriteDouble(Tmax);
    ar.WriteUInt32(libraryStamp);
    ar.WriteInt32(OutputType);
    ar.WriteDouble(SlewRate);
    ar.WriteDouble(OutputVpp);
    ar.WriteDouble(NomKv);
    ar.WriteDouble(NomPN10k);
    ar.WriteDouble(NomPN100k);
    // Ct comes last in this group because records before version 3 end the group at F2.
    for (ParamValue* v : {&Kv, &F0, &V1, &V2, &F1, &F2, &Ct}) v->Serialize(ar);
    TuningTable.Serialize(ar);
    phaseNoise.Serialize(ar);
    Multiband.Serialize(ar);
    for (ParamValue* v : {&Fmin, &Fmax, &DividerN, &LextNom}) v->Serialize(ar);
    for (int i = 0; i < TuningBands.n; ++i) TuningBands[i].Serialize(ar, 0);
    for (ParamValue* v : {&V0, &DriverCurrent, &VCXO_Fpull, &spareValue1, &spareValue2}) v->Serialize(ar);
    for (ParamValue* v : {&DesignKv, &dDivJitter, &MultibandModel, &MBAuxData}) v->Serialize(ar);
    for (ParamValue* v : {&TempData, &DesignKvTemp1, &DesignKvTemp2}) v->Serialize(ar);
    return;
  }

  const int version = ReadRecordVersion(ar, "VCO", kVersion);
  modelName = ar.ReadString();
  spareText = ar.ReadString();
  kind = ar.ReadInt32();
  tuningLaw = ar.ReadInt32();
  // Where an older version lacks a field and no else branch sets it, the object keeps its present
  // value. Reading into a used record would therefore mix old and new contents, so reset it first.
  if (version >= 2) Notes = ar.ReadString();
  if (version >= 4) {
    datasheetItems = ar.ReadUInt32();
    Manuf = ar.ReadString();
    ManufWWW = ar.ReadString();
    Webpage = ar.ReadString();
    for (double* x : {&FPull, &FPush, &Pwr2nd, &Power, &Vcc, &Icc}) *x = ar.ReadDouble();
    spareText2 = ar.ReadString();
    spareInt = ar.ReadInt32();
    Kv_tol = ar.ReadDouble();
  }
  if (version >= 5) {
    LextType = ar.ReadInt32();
    LextL0 = ar.ReadDouble();
    LextLmin = ar.ReadDouble();
    LextLmax = ar.ReadDouble();
  } else {
    LextType = 0;
  }
  int bandCount = 0;
  if (version >= 6) {
    std::int32_t stored = ar.ReadInt32();
    // A negative count is refused with its own message before the size check. The minimum size is
    // that of the legacy form; the full form stores more per band, so one bound serves both.
    if (stored < 0) ar.Fail("VCO record gives a negative number of tuning bands");
    bandCount = static_cast<int>(ar.CheckCount(stored, kMinBandBytes));
  }
  // Bands are read into a local list and swapped in once all are complete, so TuningBands never
  // holds a partly read list.
  Vector<VCOTuningBand> bands(bandCount);
  if (version >= 7) {
    options = ar.ReadUInt32();
    Stability_ppm = ar.ReadDouble();
    Tmin = ar.ReadDouble();
    Tmax = ar.ReadDouble();
    libraryStamp = ar.ReadUInt32();
  } else {
    options = 0;
    Stability_ppm = Tmin = Tmax = 0;
    libraryStamp = 0;
  }
  if (version >= 8) {
    OutputType = ar.ReadInt32();
    SlewRate = ar.ReadDouble();
    OutputVpp = ar.ReadDouble();
  } else {
    OutputType = 0;
  }
  if (version >= 11) {
    NomKv = ar.ReadDouble();
    NomPN10k = ar.ReadDouble();
    NomPN100k = ar.ReadDouble();
  } else {
    NomKv = NomPN10k = NomPN100k = 0;
  }
  for (ParamValue* v : {&Kv, &F0, &V1, &V2, &F1, &F2}) v->Serialize(ar);
  if (version >= 3) {
    Ct.Serialize(ar);
  } else {
    Ct.SetDefault(0, false);
  }
  TuningTable.Serialize(ar);
  phaseNoise.Serialize(ar);
  if (version >= 4) {
    Multiband.Serialize(ar);
    // Versions 4 to 6 hold three numbers per band and must be widened before use. From version 7
    // on the list already has six, and widening it again would scramble it.
    if (version <= 6) WidenMultiband(Multiband);
  } else {
    Multiband.dimension(0);
  }
  if (version >= 5) {
    for (ParamValue* v : {&Fmin, &Fmax, &DividerN, &LextNom}) v->Serialize(ar);
  } else {
    // These two are marked unset, while DividerN and LextNom keep the values they had before
    // reading.
    Fmin.SetUnset(true);
    Fmax.SetUnset(true);
  }
  // Versions 6 to 10 store bands without a version number of their own, so the record's version
  // has to choose the form. From version 11 on each band carries its own.
  for (int i = 0; i < bands.n; ++i) bands[i].Serialize(ar, version <= 10 ? 1 : 0);
  TuningBands.Swap(bands);
  if (version >= 7) {
    for (ParamValue* v : {&V0, &DriverCurrent, &VCXO_Fpull, &spareValue1, &spareValue2}) v->Serialize(ar);
  }
  if (version >= 9) {
    for (ParamValue* v : {&DesignKv, &dDivJitter, &MultibandModel}) v->Serialize(ar);
  } else {
    // Records before version 9 have none of these, and marking them unset stops values from an
    // earlier use of the object from passing as read ones.
    for (ParamValue* v : {&DesignKv, &dDivJitter, &MultibandModel}) v->SetUnset(true);
  }
  if (version >= 10) {
    MBAuxData.Serialize(ar);
  } else {
    MBAuxData.SetUnset(true);
  }
  if (version >= 12) {
    for (ParamValue* v : {&TempData, &DesignKvTemp1, &DesignKvTemp2}) v->Serialize(ar);
  } else {
    for (ParamValue* v : {&TempData, &DesignKvTemp1, &DesignKvTemp2}) v->SetUnset(true);
  }
}
