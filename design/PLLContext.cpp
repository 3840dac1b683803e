// PLLContext: construction, copies and the sub-record slots.
#include "design/PLLContext.h"

#include "design/DesignApplication.h"
#include "design/MultibandDesign.h"
#include "design/OpAmpData.h"
#include "design/OscillatorData.h"
#include "design/PLLChipData.h"
#include "design/PLLCustomContext.h"
#include "design/PrescalerData.h"
#include "design/TranslationLoopConfig.h"
#include "design/VCOContext.h"
#include "design/VCOShortformSource.h"

// Constructs and copies the design record and manages access to its sub-records. Slots are filled
// lazily: the GetOrCreate methods make a missing object, mark it as library or custom and return a
// pointer the slot keeps owning, while the plain getters return null for an empty slot. Queries
// about the library chip also require chipKind to be 0, so a chip record left over from an earlier
// choice has no say. While that chip's integrated VCO is in use, it stands in for the library VCO.
PLLContext::PLLContext(const DesignApplication* application, int newDesign)
    : app(application ? application : &DesignApplication::Running()) {
  if (newDesign) {
    flags |= kNewDesign;
    chipLibraryFile = app->chipLibraryFile;
    vcoLibraryFile = app->vcoLibraryFile;
    referenceLibraryFile = app->referenceLibraryFile;
  }
  RecomputeDesignType();
}

// Plain fields are copied by value and then diverge, while changes inside a shared sub-record show
// in both. ownsSubRecords turns to 0 through its own copy constructor.
PLLContext::PLLContext(const PLLContext& other) = default;

PLLContext::~PLLContext() = default;

const PLLDefaults* PLLContext::Defaults() const { return app ? app->defaults : nullptr; }

namespace {

// The slot is taken by reference so that the new record lands in the caller's member. An existing
// record comes back untouched: kind and args count only at creation.
template <class Record, class... Args>
Record* GetOrCreate(std::shared_ptr<Record>& slot, int kind, Args&&... args) {
  if (!slot) {
    slot = std::make_shared<Record>(std::forward<Args>(args)...);
    slot->kind = kind;
  }
  return slot.get();
}

}  // namespace

// This record is marked through recordKind, not the kind field that GetOrCreate sets, so it has
// its own creation code.
PLLChipData* PLLContext::GetOrCreateChipData() {
  if (!libraryChipData) {
    libraryChipData = std::make_shared<PLLChipData>(Defaults());
    libraryChipData->recordKind = 0;
  }
  return libraryChipData.get();
}

// With the integrated VCO in use this returns the chip's own record and leaves vcoLibraryData
// alone. Code that needs the slot itself must not go through here.
VCOContext* PLLContext::GetOrCreateLibraryVCOData() {
  if (UsesIntegratedVCO()) return GetIntegratedVCO();
  return GetOrCreate(vcoLibraryData, 0, Defaults());
}

VCOContext* PLLContext::GetOrCreateCustomVCOData() { return GetOrCreate(vcoCustomData, 1, Defaults()); }

OscillatorData* PLLContext::GetOrCreateLibraryReferenceData() {
  return GetOrCreate(referenceLibraryData, 0, Defaults());
}

OscillatorData* PLLContext::GetOrCreateCustomReferenceData() {
  return GetOrCreate(referenceCustomData, 1, Defaults());
}

OscillatorData* PLLContext::GetOrCreateLibraryLOData() { return GetOrCreate(loLibraryData, 0, Defaults()); }

OscillatorData* PLLContext::GetOrCreateCustomLOData() { return GetOrCreate(loCustomData, 1, Defaults()); }

PrescalerData* PLLContext::GetOrCreateLibraryPrescalerData() { return GetOrCreate(prescalerLibraryData, 0); }

PrescalerData* PLLContext::GetOrCreateCustomPrescalerData() { return GetOrCreate(prescalerCustomData, 1); }

OpAmpData* PLLContext::GetOrCreateLibraryOpAmpData() {
  return GetOrCreate(opAmpLibraryData, OpAmpData::kLibrary, Defaults());
}

// The name is set only at creation, so one assigned later survives further calls.
OpAmpData* PLLContext::GetOrCreateCustomOpAmpData() {
  if (!opAmpCustomData) {
    GetOrCreate(opAmpCustomData, OpAmpData::kCustom, Defaults());
    opAmpCustomData->modelName = "custom";
  }
  return opAmpCustomData.get();
}

// Any prescalerKind other than 0 or 1 gives null, which callers must expect.
PrescalerData* PLLContext::GetOrCreatePrescalerData() {
  switch (prescalerKind) {
    case 0:
      return GetOrCreateLibraryPrescalerData();
    case 1:
      return GetOrCreateCustomPrescalerData();
    default:
      return nullptr;
  }
}

PLLChipData* PLLContext::GetLibraryChip() const { return chipKind == 0 ? libraryChipData.get() : nullptr; }

VCOContext* PLLContext::GetVCOData() const {
  switch (vcoKind) {
    case 0:
      return vcoLibraryData.get();
    case 1:
      return vcoCustomData.get();
    default:
      return nullptr;
  }
}

bool PLLContext::HasChipIntegratedVCO() const {
  return chipKind == 0 && libraryChipData && libraryChipData->HasIntegratedVCO();
}

// The first test also guarantees a chip record, so the option lookup cannot meet a null pointer.
bool PLLContext::UsesIntegratedVCO() const {
  return HasChipIntegratedVCO() && !libraryChipData->IsOptionEnabled(kIntegratedVCODisabled);
}

VCOContext* PLLContext::GetIntegratedVCO() const {
  return UsesIntegratedVCO() ? libraryChipData->GetIntegratedVCO() : nullptr;
}

bool PLLContext::LibraryVCOHasDivider() const {
  if (UsesIntegratedVCO() || vcoKind != 0 || !vcoLibraryData) return false;
  return !vcoLibraryData->DividerN.IsNotUsed();
}

// Asks whether the chip has the divider, even if its integrated VCO is switched off by option.
bool PLLContext::ChipIntegratedVCOHasDivider() const {
  if (!HasChipIntegratedVCO()) return false;
  return !libraryChipData->GetIntegratedVCO()->DividerN.IsNotUsed();
}

std::string PLLContext::GetChipModelName() const {
  if (chipKind == 1) return "custom";
  if (chipKind == 0 && libraryChipData) return libraryChipData->modelName;
  return std::string();
}

double PLLContext::GetChipRX() const {
  return chipKind == 0 && libraryChipData ? libraryChipData->RX.value : 0;
}

bool PLLContext::LibraryChipHasExtOption(std::uint32_t bits) const {
  return chipKind == 0 && libraryChipData && libraryChipData->HasExtOption(bits);
}

bool PLLContext::LibraryChipHasRMinBelowOne() const {
  return chipKind == 0 && libraryChipData && libraryChipData->HasRMinBelowOne();
}

char PLLContext::GetCustomContextFlag() const {
  return customContext ? customContext->SwapsFilterCapacitors() : 0;
}

void PLLContext::SetChipWizardDefaults(std::shared_ptr<LibraryObject> defaults) {
  wizardDefaults = std::move(defaults);
}

// The pointer must not already belong to a shared pointer, because reset starts a new ownership
// count.
void PLLContext::SetCustomContext(PLLCustomContext* context) { customContext.reset(context); }

// The old list stays in place while the new one is built; with no source registered the cache ends
// up empty.
int PLLContext::BuildVCOShortformCache() {
  VCOShortformSource* source = VCOShortformSource::Current();
  std::shared_ptr<VCOShortformSelList> list = source ? source->BuildList(*this) : nullptr;
  vcoShortformCache = std::move(list);
  return vcoShortformCache ? 1 : 0;
}

// Here the old list is dropped first, so the source sees the design without a cache.
int PLLContext::BuildVantoVCOList() {
  VCOShortformSource* source = VCOShortformSource::Current();
  vcoShortformCache.reset();
  if (source) vcoShortformCache = source->BuildVantoList(*this);
  return vcoShortformCache ? 1 : 0;
}
