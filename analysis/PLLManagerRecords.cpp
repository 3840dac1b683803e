// PLLManager: the design record pushed into the components and read back, the document body, and the
// chip-programming settings.
#include <cstdio>
#include <memory>

#include "analysis/FrequencyAnalysis.h"
#include "analysis/LoopSchematic.h"
#include "analysis/PLLManager.h"
#include "analysis/SystemPart.h"
#include "design/DividerSettings.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/RecordVersion.h"
#include "design/TranslationLoopConfig.h"
#include "library/ChipLibraryIndex.h"
#include "library/ChipSelectorGuide.h"
#include "library/EncChipLibManager.h"
#include "library/OpAmpLibManager.h"
#include "library/RefLibManager.h"
#include "loopfilter/LoopFilterManager.h"
#include "models/ChipProgrammingRecord.h"
#include "models/LockDetectCircuit.h"
#include "models/PLLSimpleSynthChip.h"
#include "models/PLLSynthChip.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"
#include "platform/core/Archive.h"
#include "platform/core/MessageSink.h"

namespace {

// Gives null both for an absent child and for one that does not implement SystemPart, so callers
// test the result before they use it.
SystemPart* AsPart(YAResultsSource* child) { return dynamic_cast<SystemPart*>(child); }

// The archive record lives exactly as long as one Serialize, also when a component throws.
class ArchiveRecordScope {
 public:
  // The record is built by its member initializer before this body runs, so the slot never
  // receives an unset pointer.
  explicit ArchiveRecordScope(PLLContext*& slot) : slot_(slot) { slot_ = record_.get(); }
  // The slot is cleared before the record is destroyed. It goes to null rather than to an earlier
  // value, so two scopes on one slot must not overlap.
  ~ArchiveRecordScope() { slot_ = nullptr; }
  PLLContext& Record() { return *record_; }

 private:
  std::unique_ptr<PLLContext> record_ = std::make_unique<PLLContext>();
  PLLContext*& slot_;
};

}  // namespace

// Entries stay null where a maker left the place empty, so the list has five positions whatever
// was built.
std::vector<SystemPart*> PLLManager::Parts() const {
  return {AsPart(auxOutputs_), AsPart(frequencyAnalysis_), AsPart(timeSimulation_), AsPart(sweep_),
          AsPart(reportNode_)};
}

void PLLManager::ShowWorksheet(int sheet, bool shown) {
  if (showWorksheet) showWorksheet(sheet, shown);
}

void PLLManager::EnableTimeDomain(int on) {
  if (SystemPart* part = AsPart(timeSimulation_)) part->SetPartEnabled(on);
}

int PLLManager::IsTimeDomainEnabled() const {
  const SystemPart* part = AsPart(timeSimulation_);
  return part ? part->IsPartEnabled() : 0;
}

void PLLManager::SetJitterSweepEnabled(int on) {
  if (SystemPart* part = AsPart(sweep_)) part->SetPartEnabled(on);
}

int PLLManager::IsJitterSweepEnabled() const {
  const SystemPart* part = AsPart(sweep_);
  return part ? part->IsPartEnabled() : 0;
}

// Passes on the flag as it is at this moment. Setting the bit in flags_ does not reach the report
// by itself, so the call belongs after the flag has its final value.
void PLLManager::UpdateReportRestriction() {
  if (SystemPart* part = AsPart(reportNode_)) part->SetRestricted((flags_ & kRestrictedChip) ? 1 : 0);
}

// A null design changes nothing. Otherwise the libraries are filled first, then the
// specifications, the chip and the remaining components, and the worksheets follow from the
// resulting flags. The record stays reachable through applyingContext_ while this runs.
void PLLManager::ApplyContext(PLLContext* ctx) {
  if (!ctx) return;
  PLLContext& design = *ctx;
  applyingContext_ = ctx;
  // The schematic is detached while the components change and bound again near the end, so its
  // views are not tied to half-applied values. Without a parameter list neither step happens.
  if (view_) UnbindSchematic();
  // Only the restricted bit follows the design; the other flags are carried over.
  flags_ = design.IsNDAChip() ? (flags_ | kRestrictedChip) : (flags_ & ~kRestrictedChip);
  std::string messages;

  opAmpLibrary_->LoadFromContext(design);
  chipLibrary_->ApplyContext(design);
  referenceLibrary_->LoadFromContext(design);
  if (schematic_) schematic_->ApplyDesign(design);
  specifications_->ApplyContext(design);
  // Has to come before the chip's ApplyContext: it settles which model activeChip_ points to, and
  // only that model receives the design. A record with a custom context selects the simple chip.
  SelectChipModel(design.GetCustomContext() != nullptr);

  activeChip_->ApplyContext(design, messages);
  loopFilter_->ApplyContext(design, messages);
  lockDetect_->ApplyContext(design);
  vco_->ApplyContext(design, messages);
  reference_->ApplyContext(design, messages);
  localOscillator_->ApplyContext(design, messages);
  prescaler_->ApplyContext(design, messages);
  if (SystemPart* part = AsPart(auxOutputs_)) part->ApplyDesign(design, messages);
  // The analyses, the sweep and the report have nothing to tell.
  std::string unheard;
  for (YAResultsSource* child : {frequencyAnalysis_, timeSimulation_, sweep_, reportNode_})
    if (SystemPart* part = AsPart(child)) part->ApplyDesign(design, unheard);

  ShowWorksheet(kLocalOscillatorSheet, localOscillator_->IsInUse());

  // Cleared first so that an ordinary design applied after a translation loop does not keep the
  // bit. For a translation loop, flags of 0x4 become 0x4 | 0x8 | 0x2 = 0xE, which also rules out
  // the time domain.
  flags_ &= ~kTranslationLoop;
  if (design.IsTranslationLoop()) {
    flags_ |= kTranslationLoop | kNoTimeDomain;
    if (TranslationLoopConfig* loop = design.GetTranslationLoopConfig()) {
      DividerSettings settings;
      // One call returns the output frequency and fills the settings, so it must precede the two
      // SetFrequency calls that read them.
      const double f = loop->GetDesignOutputFrequency(&settings);
      reference_->SetFrequency(settings.refFrequency, 1);
      localOscillator_->SetFrequency(settings.loFrequency, 1);
      // The analysis takes it only inside the output range.
      if (FrequencyAnalysis* analysis = GetFrequencyAnalysis()) analysis->SetAnalysisFrequency(f);
    }
  }
  if (design.IsTimeDomainDisabled()) flags_ |= kNoTimeDomain;
  // Tests the flag rather than the design, so a translation loop switches the simulation off even
  // when the record does not ask for it.
  if (flags_ & kNoTimeDomain) {
    EnableTimeDomain(0);
    ShowWorksheet(kTimeDomainSheet, false);
  }
  if (view_) BindSchematic();
  if (!messages.empty()) platform::ShowMessageBox(messages, platform::MessageButtons::Ok, 0);
  applyingContext_ = nullptr;
}

// Only the active chip writes to the record, so a design describes one chip model, whereas the
// document body stores both models separately.
void PLLManager::FillContext(PLLContext* ctx) {
  if (!ctx) return;
  PLLContext& design = *ctx;
  opAmpLibrary_->SaveToContext(design);
  chipLibrary_->FillContext(design);
  referenceLibrary_->SaveToContext(design);
  specifications_->FillContext(design);
  vco_->FillContext(design);
  loopFilter_->FillContext(design);
  activeChip_->FillContext(design);
  lockDetect_->FillContext(design);
  reference_->FillContext(design);
  localOscillator_->FillContext(design);
  prescaler_->FillContext(design);
  // The auxiliary outputs keep nothing in the design record.
  for (YAResultsSource* child : {timeSimulation_, frequencyAnalysis_, sweep_, reportNode_})
    if (SystemPart* part = AsPart(child)) part->FillDesign(design);
}

// An installed lookup answers alone. Otherwise the selector guide is asked first, and the
// restricted index is built only for a chip the guide does not list. An empty result means that
// neither knows the chip.
std::string PLLManager::LookUpChipLibrary(const std::string& chip) {
  if (chipLibraryLookup) return chipLibraryLookup(chip);
  if (!chipGuide_) chipGuide_ = std::make_unique<ChipSelectorGuide>(nullptr, 0);
  std::string file = chipGuide_->GetLibraryFile(chip);
  if (file.empty()) {
    if (RestrictedIndex().Contains(chip)) file = "#";
  }
  return file;
}

ChipLibraryIndex& PLLManager::RestrictedIndex() {
  if (!restrictedIndex_) {
    restrictedIndex_ = std::make_unique<ChipLibraryIndex>();
    restrictedIndex_->BuildNDAIndex();
  }
  return *restrictedIndex_;
}

void PLLManager::Serialize(platform::Archive& ar) {
  if (ar.IsStoring())
    StoreBody(ar);
  else
    LoadBody(ar);
}

// The order of the items is the file format and must match LoadBody step for step. An added item
// needs a higher kBodyVersion and a version test on the reading side, or older documents will be
// read out of step.
void PLLManager::StoreBody(platform::Archive& ar) {
  ArchiveRecordScope scope(archiveContext_);
  PLLContext& record = scope.Record();
  ar.WriteInt16(kBodyVersion);
  ar.WriteUInt32(flags_);
  FillContext(&record);
  record.Serialize(ar);
  opAmpLibrary_->Serialize(ar);
  chipLibrary_->Serialize(ar);
  const std::string library = LookUpChipLibrary(record.GetChipModelName());
  if (!library.empty() && library != "#") chipLibrary_->Open(library);
  // Holds a place in the stream: a temporary manager is written here, and LoadBody reads one back
  // and drops it, which keeps the later items aligned.
  YALibraryManager reserved;
  reserved.SetReopenOnLoad(0);
  reserved.Serialize(ar);
  referenceLibrary_->Serialize(ar);
  specifications_->Serialize(ar);
  vco_->Serialize(ar);
  loopFilter_->Serialize(ar);
  lockDetect_->Serialize(ar);
  fullChip_->Serialize(ar);
  simpleChip_->Serialize(ar);
  reference_->Serialize(ar);
  for (YAResultsSource* child : {frequencyAnalysis_, timeSimulation_, reportNode_})
    if (SystemPart* part = AsPart(child)) part->SerializePart(ar);
  options_.Serialize(ar);
  prescaler_->Serialize(ar);
  if (SystemPart* part = AsPart(auxOutputs_)) part->SerializePart(ar);
  localOscillator_->Serialize(ar);
  if (SystemPart* part = AsPart(sweep_)) part->SerializePart(ar);
}

// Items that joined the format later are read only if the version has them. A version 5 body, for
// example, starts with flags of 0, skips the simple chip, reads the options, prescaler, auxiliary
// outputs and local oscillator, and switches the jitter sweep off. An exception leaves this object
// partly loaded.
void PLLManager::LoadBody(platform::Archive& ar) {
  const std::uint32_t oldFlags = flags_;
  ArchiveRecordScope scope(archiveContext_);
  PLLContext& record = scope.Record();
  const int v = ReadRecordVersion(ar, "System", kBodyVersion);
  bool restricted = false;
  if (v >= 8) {
    flags_ = ar.ReadUInt32();
    restricted = (flags_ & kRestrictedChip) != 0;
  } else {
    flags_ = 0;
  }
  record.Serialize(ar);
  opAmpLibrary_->Serialize(ar);
  // Quiet mode covers only this read and is lifted on both paths, so a failed read does not leave
  // the library silent.
  chipLibrary_->SetQuiet(1);
  try {
    chipLibrary_->Serialize(ar);
  } catch (...) {
    chipLibrary_->SetQuiet(0);
    throw;
  }
  chipLibrary_->SetQuiet(0);

  const std::string chip = record.GetChipModelName();
  std::string library = LookUpChipLibrary(chip);
  // The stored flag is checked against where the chip is found now. Restricted and "#" stays
  // restricted with nothing to open; restricted with a library title becomes unrestricted;
  // unrestricted and "#" becomes restricted. A restricted chip found nowhere stops the load, while
  // an unrestricted one continues without opening a library.
  bool nowRestricted = restricted;
  if (restricted && library == "#") {
    library.clear();
  } else if (restricted && library.empty()) {
    char text[512];
    std::snprintf(text, sizeof text, "Error: Missing Library file for %s", chip.c_str());
    platform::ShowMessageBox(text, platform::MessageButtons::Ok, 0);
    throw platform::ArchiveError("Bad index in the system body of " + ar.Name(), ar.Name());
  } else if (restricted) {
    nowRestricted = false;
  } else if (library == "#") {
    nowRestricted = true;
    library.clear();
  }
  if (!library.empty()) chipLibrary_->Open(library);

  YALibraryManager reserved;
  reserved.SetReopenOnLoad(0);
  reserved.Serialize(ar);
  referenceLibrary_->Serialize(ar);
  specifications_->Serialize(ar);
  vco_->Serialize(ar);
  loopFilter_->Serialize(ar);
  lockDetect_->Serialize(ar);
  fullChip_->Serialize(ar);
  if (v >= 9) simpleChip_->Serialize(ar);
  reference_->Serialize(ar);
  for (YAResultsSource* child : {frequencyAnalysis_, timeSimulation_, reportNode_})
    if (SystemPart* part = AsPart(child)) part->SerializePart(ar);
  if (v >= 2) options_.Serialize(ar);
  if (v >= 3) prescaler_->Serialize(ar);
  if (v >= 4)
    if (SystemPart* part = AsPart(auxOutputs_)) part->SerializePart(ar);
  if (v >= 5) {
    localOscillator_->Serialize(ar);
    if (v >= 6) {
      if (SystemPart* part = AsPart(sweep_)) part->SerializePart(ar);
    } else {
      SetJitterSweepEnabled(0);
    }
  } else {
    localOscillator_->MarkUnused();
    SetJitterSweepEnabled(0);
  }

  // Bodies before version 8 carry no flags, so they count as using the full chip.
  const bool simpleLoaded = (flags_ & kSimpleChip) != 0;
  const bool simpleBefore = (oldFlags & kSimpleChip) != 0;
  if (simpleLoaded && !simpleBefore) {
    // The bit is put back to its state before the load, so that SelectChipModel starts from a flag
    // that matches the model still active and makes the change itself. When both states agree, no
    // switch is needed.
    flags_ &= ~kSimpleChip;
    SelectChipModel(true);
  } else if (!simpleLoaded && simpleBefore) {
    flags_ |= kSimpleChip;
    SelectChipModel(false);
  }
  // Written last, because the flags read from the body may hold an outdated restricted bit.
  flags_ = nowRestricted ? (flags_ | kRestrictedChip) : (flags_ & ~kRestrictedChip);
}

// Only the selected chip model contributes its settings, unlike FillProgramDetails, which asks the
// full model in either case.
void PLLManager::WriteProgramSettings(SimpleIniFile& ini) {
  specifications_->WriteSettingsSection(ini);
  // The VCO writes nothing of its own.
  prescaler_->WriteProgramSettings(ini);
  activeChip_->WriteProgramSettings(ini);
  reference_->WriteProgramSettings(ini);
  localOscillator_->WriteProgramSettings(ini);
  for (YAResultsSource* child : {timeSimulation_, frequencyAnalysis_})
    if (SystemPart* part = AsPart(child)) part->WritePartSettings(ini);
}

void PLLManager::FillProgramDetails(ChipProgrammingRecord& record) {
  SpecificationsPDInfo pd;
  specifications_->FillPDInfo(&pd);
  record.pdFrequency = pd.pdFrequency;
  record.referenceDoubler = pd.refDoublerActive ? 1 : 0;
  record.vcoDividerMode = pd.dividerMode;
  record.outsideDivider = pd.outsideDivider;
  record.insideDivider = pd.insideDivider;
  record.referenceFrequency = reference_->GetFrequency();
  // The VCO adds nothing; the reference-path options are always the full model's.
  fullChip_->FillProgramDetails(record);
}

std::unique_ptr<PLLManager> ReadSystemBody(const std::vector<std::uint8_t>& body,
                                           const std::string& documentName,
                                           const std::function<std::unique_ptr<PLLManager>()>& makeSystem,
                                           std::string* error) {
  // The maker must return an object, since it is used without a test. Only archive errors become a
  // null result; other exceptions pass to the caller, and in both cases the partly read System is
  // destroyed.
  std::unique_ptr<PLLManager> fresh = makeSystem();
  try {
    platform::Archive ar = platform::Archive::FromBytes(body, documentName);
    fresh->Serialize(ar);
  } catch (const platform::ArchiveError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  return fresh;
}
