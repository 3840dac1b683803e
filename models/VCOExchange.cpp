// VCO: exchange with the design record and the VCO records, and the re-read after the library editor.
#include <string>

#include "dataflow/YAInterpolatingTable.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/ParamValueBinding.h"
#include "library/LibraryHost.h"
#include "library/VCOLibManager.h"
#include "models/ModelHost.h"
#include "models/VCO.h"
#include "platform/core/FileTime.h"

namespace {

// The chip option under which a chip's integrated VCO brings its own output divider.
constexpr std::uint32_t kChipVCODividerOption = 2048;

}  // namespace

// Kind 0 takes the library's data and every other kind the custom data. Both branches fill record
// before they call ApplyRecord, which reads record as well as the source it is given.
void VCO::ApplyContext(PLLContext& design, std::string& messages) {
  flags &= ~(kUpperBandHalf | kRegisterDivider);
  kind = design.vcoKind;
  if (kind == 0) {
    VCOContext* source = design.GetOrCreateLibraryVCOData();
    // Reports only a changed stamp for the same library and model. A stamp of 0, as a custom VCO
    // has, stays silent. The test must come before the next line overwrites the old stamp.
    if (libraryFile == design.vcoLibraryFile && vcoChoice.GetText() == design.vcoModelName &&
        libraryStamp != 0 && libraryStamp != source->libraryStamp)
      messages += "VCO model \"" + design.vcoModelName + "\" library parameters updated\n";
    libraryStamp = source->libraryStamp;
    libraryFile = design.vcoLibraryFile;
    libraryFileEditable = 1;
    if (design.UsesIntegratedVCO() || VCOLibManager().FindLibraryKind(libraryFile) != 1)
      libraryFileEditable = 0;
    vcoChoice.SetSelectionText(design.vcoModelName.c_str(), 1);
    source->loaded = 1;
    record = *source;
    if (design.vcoModelName == "KMQ2496") flags |= kRegisterDivider;
    if (design.HasChipConfigOption()) {
      flags |= kUpperBandHalf;
      // Works on this VCO's own copy, so the design's library data keeps both halves. It must come
      // before ApplyRecord, which loads the tuning data from record.
      record.SelectBandHalf(true);
    }
    ApplyRecord(*source, &design);
    tuningLawChoice.SetEditable(1);
  } else {
    libraryFileEditable = 0;
    VCOContext* source = design.GetOrCreateCustomVCOData();
    vcoChoice.SetSelectionText("custom", 1);
    kind = 1;
    // Clearing the stamp keeps a later return to a library model from being reported as a library
    // update.
    libraryStamp = 0;
    VCOContext fresh;
    // fresh takes the place of a missing custom record. When the design does have one, applied
    // refers to it directly, so the model name is written into the design too.
    VCOContext& applied = source ? *source : fresh;
    applied.modelName = "custom";
    record = applied;
    ApplyRecord(applied, nullptr);
    kv.SetValue(design.customVCOKv, 1);
    tuningLawChoice.SetEditable(0);
    // The centre values from the design replace f0 and v0 only if the user has not overridden f0,
    // or if the design resets its other parameters.
    if (tuningLaw == kIdealKv &&
        (!(f0.GetStateFlags() & ELDoubleFlags::UserOverride) || design.ResetsOtherParameters())) {
      f0.SetValue(design.GetVCOCentreFrequency(), 1);
      v0.SetValue(design.GetTuningVoltageCentre(), 1);
    }
    // ApplyRecord may have taken a design Kv from the record, and a custom VCO does not use one.
    designKvFlag = 0;
    designKv = 0;
    designKvTable.dimension(0);
  }
  // Comes after ApplyRecord, which sets dividerPresent from the VCO's own record. The chip's
  // divider has to win over that.
  if (const PLLChipData* chip = design.GetLibraryChip())
    if (chip->IsOptionEnabled(kChipVCODividerOption) && chip->GetIntegratedVCO())
      ApplyIntegratedVCODivider(*chip->GetIntegratedVCO(), design);
  UpdateParameterRows();
}

// Not const for source, because its phase noise lock flag is set here. design may be null, in
// which case the divider ratio is left alone. The caller must already have stored the data in
// record.
void VCO::ApplyRecord(VCOContext& source, PLLContext* design) {
  if (tuningTable) {
    RemoveChild(tuningTable);
    delete tuningTable;
    tuningTable = nullptr;
  }
  notes = source.Notes;
  tuningLaw = source.tuningLaw;
  flags = (source.options & 0x2000) ? (flags | kMakerVCO) : (flags & ~kMakerVCO);
  tuningBandsFlag = source.TuningBands.n > 0 && !source.IsMultiband() ? 1 : 0;
  SetFromParamValue(v0, source.V0, 1);
  SetFromParamValue(v1, source.V1, 1);
  SetFromParamValue(v2, source.V2, 1);
  SetFromParamValue(inputCap, source.Ct, 1);
  if (!source.DesignKv.IsSet() || source.DesignKv.IsNotUsed()) {
    designKvFlag = 0;
    designKv = 0;
    designKvTable.dimension(0);
    designKvData.SetUnset(true);
    tempData.SetUnset(true);
  } else {
    designKvFlag = 1;
    designKvData.CopyFrom(source.DesignKv);
    // Temperature data is accepted only as a table, since the choices of kvTemp are built from it.
    if (!source.TempData.IsSet() || source.TempData.IsNotUsed() || !source.TempData.IsTableValued()) {
      tempData.SetUnset(true);
    } else {
      tempData.CopyFrom(source.TempData);
      designKvTemp1.CopyFrom(source.DesignKvTemp1);
      designKvTemp2.CopyFrom(source.DesignKvTemp2);
      SetFromOptionRecord(kvTemp, tempData, 1);
      kvTemp.SelectAllowedValue(0);
    }
  }
  UpdateDesignKv();
  // Looks at record rather than source, so the divider follows whatever the caller stored there.
  if (record.DividerN.IsTableValued()) {
    dividerPresent = 1;
    dividerN.SetEditable(1);
    if (!source.dDivJitter.IsSet() || source.dDivJitter.IsNotUsed())
      divider.ClearNoise();
    else
      divider.SetNoiseFromParam(source.dDivJitter);
  } else {
    dividerPresent = 0;
  }
  // Only the low byte is the type: 0x102 gives 2. Type 0 loads the tuning data straight from
  // record; any other goes through the external inductor.
  lextType = source.LextType & 0xff;
  if (lextType < 1)
    LoadTuningData(record);
  else
    UpdateExternalInductor(true);
  // Must follow the loading of the tuning data, because it takes the number of bands and the
  // values of band 0 from bands.
  LoadMultibandModel(source);
  RebuildTuningLawOptions();
  SetTuningLaw(tuningLaw);
  SetFromOptionRecord(driverCurrent, source.DriverCurrent, 1);
  matchingShown = source.DriverCurrent.IsSet() && !source.DriverCurrent.IsNotUsed() ? 1 : 0;
  if (matchingShown) UpdateOutputMatching();
  source.phaseNoise.locked = source.loaded;
  phaseNoise.ApplyData(source.phaseNoise);
  if (dividerPresent && design) divider.SetRatio(design->vcoDivider);
  // Model 9 is known only after LoadMultibandModel. The reload also comes after the general phase
  // noise is applied, so that a band with its own phase noise has the last word.
  if (tuningLaw == kMultiband && mbModel == 9) ReloadTuning();
}

// The chip's divider table replaces the one in record. A chip VCO without such a table switches
// the divider off, even if the VCO's record had one.
void VCO::ApplyIntegratedVCODivider(const VCOContext& chipVCO, PLLContext& design) {
  if (!chipVCO.DividerN.IsTableValued()) {
    dividerPresent = 0;
    return;
  }
  record.DividerN.CopyFrom(chipVCO.DividerN);
  dividerPresent = 1;
  dividerN.SetEditable(1);
  divider.SetRatio(design.vcoDivider);
}

void VCO::FillContext(PLLContext& design) {
  design.vcoLibraryFile = libraryFile;
  design.vcoModelName = vcoChoice.GetText();
  design.vcoKind = kind;
  // A library VCO hands back only its names and kind. Its parameters belong to the library and are
  // not written to the custom record.
  if (kind != 1) return;
  VCOContext* target = design.GetOrCreateCustomVCOData();
  FillRecord(*target);
  design.customVCOKv = kv.Value();
  // Copies the filled record back so that record and the design agree.
  record = *target;
}

void VCO::FillRecord(VCOContext& target) const {
  target.modelName = vcoChoice.GetText();
  target.libraryStamp = libraryStamp;
  target.Notes = notes;
  target.tuningLaw = tuningLaw;
  FillFromParameter(target.Kv, kv);
  FillFromParameter(target.F0, f0);
  FillFromParameter(target.V0, v0);
  FillFromParameter(target.F1, f1);
  FillFromParameter(target.F2, f2);
  FillFromParameter(target.V1, v1);
  FillFromParameter(target.V2, v2);
  FillFromParameter(target.Ct, inputCap);
  // An empty table is not written, so the target keeps the pairs it had.
  if (tuningTable && tuningTable->x.n > 0) tuningTable->GetPairs(target.TuningTable);
  if (bands.n > 0) {
    // The description is copied from record as it was read, not rebuilt from the decoded bands.
    target.Multiband = record.Multiband;
    target.MBAuxData.CopyFrom(record.MBAuxData);
  }
  phaseNoise.FillData(target.phaseNoise);
}

// The pointer refers to this VCO's own member: it lives no longer than the VCO, and its contents
// change with the next apply.
VCOContext* VCO::GetLibraryRecord() { return kind == 0 ? &record : nullptr; }

bool VCO::CanEditInLibraryEditor() const {
  return kind == 0 && libraryFileEditable != 0 && !libraryFile.empty();
}

void VCO::SubscribeToAnalysis() {
  if (YADataSource* analysis = host ? host->GetAnalysisSettingsSource() : nullptr)
    analysis->AddUser(this, 0xFFFFFFFFu, 1);
}

int VCO::EditInLibraryEditor() {
  // A VCO never applied from a design shows "custom" and names no library.
  if (kind != 0 || vcoChoice.IsCustom() || libraryFile.empty()) return 0;
  LibraryHost& libraries = GetLibraryHost();
  const std::string path = libraries.GetAppPath(kVCOLibraryFolder) + libraryFile + ".lib";
  // The stamp is taken before the editor runs. If it is the same afterwards, nothing was saved and
  // there is nothing to read again.
  const std::int64_t before = platform::FileWriteStamp(path);
  if (!libraries.RunLibraryEditor(path, "-m", vcoChoice.GetText())) return 0;
  if (platform::FileWriteStamp(path) == before) return 0;
  VCOLibManager library;
  VCOContext loaded;
  // The model is read into a local record, so a failed read returns with this VCO's data
  // unchanged.
  if (!library.OpenByName(libraryFile) || !library.LoadModel(vcoChoice.GetText(), loaded, 0)) return 0;
  libraryStamp = loaded.libraryStamp;
  loaded.loaded = 1;
  record = loaded;
  // No design is at hand here, so the divider keeps its ratio.
  ApplyRecord(loaded, nullptr);
  RecalcAll(1);
  return 1;
}
