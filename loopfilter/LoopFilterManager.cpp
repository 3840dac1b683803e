// LoopFilterManager: type switching, the design record, the document section and the recalculation decision.
#include "loopfilter/LoopFilterManager.h"

#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARecalcManager.h"
#include "design/PLLContext.h"
#include "foundation/Exceptions.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "loopfilter/LoopFilterA_DPFD.h"
#include "loopfilter/LoopFilterSystem.h"
#include "loopfilter/PassiveLoopFilters.h"
#include "models/LoadOrKeep.h"
#include "platform/core/Archive.h"

// Owns the one loop filter in use and replaces it when the type changes, keeping its inputs, its
// rows and the noise icon in step. inputs_ carries the design values into a new filter and is
// written beforehand by the old filter, a PLLContext record or an archive. Calculate turns change
// flags into Design and Synthesize calls, and SnapWithRecalcHeld bundles value changes into one
// recalculation. A type may yield no filter, so the accessors have fallbacks. A new family needs
// its place both in HasLoopFilterClass and in CreateLoopFilter.
bool HasLoopFilterClass(int family) {
  switch (family) {
    case 1: case 2: case 3: case 4: case 5: case 8:
      return true;
    default:
      return false;
  }
}

std::unique_ptr<LoopFilter> CreateLoopFilter(LoopFilterContext& inputs, const LoopFilterType& type,
                                             YADataSource* source, LoopFilterHost* system) {
  switch (type.family) {
    case 3:
      return std::make_unique<LoopFilterA_CP>(inputs, type, source, system);
    case LoopFilterA_DPFD::kFamily:
      return std::make_unique<LoopFilterA_DPFD>(inputs, type, source, system);
    default:
      // Takes every family without a case above, known or not; SetFilterType handles a null
      // result.
      return CreatePassiveLoopFilter(inputs, type, source, system);
  }
}

LoopFilterManager::LoopFilterManager(LoopFilterSystem* system, const char* name, YAWorkbookDocObject* owner)
    : YAWorkbookDocObject(owner), YAResultsSource(name, owner), system_(system) {
  typeChoice.Init("Loop Filter", this, kTypeChoiceId, nullptr, ELModelFlags::TextList, kHelpId);
}

// The filter was given this manager and inputs_, so it is destroyed while both are still whole.
LoopFilterManager::~LoopFilterManager() { filter_.reset(); }

std::unique_ptr<LoopFilter> LoopFilterManager::MakeFilter(LoopFilterContext& inputs,
                                                          const LoopFilterType& type,
                                                          LoopFilterSystem* system) {
  return CreateLoopFilter(inputs, type, this, system);
}

int LoopFilterManager::SetFilterType(const LoopFilterType& type, int reset) {
  if (!reset && filter_ && type.name == type_.name) return 1;

  typeChoice.ResetOptions();
  typeChoice.AddOption(type.name.c_str());
  typeChoice.SetSelectionText(type.name.c_str(), 1);
  typeChoice.SetHelpId(type.helpId);

  if (filter_) {
    // On a plain type change the old filter's values carry over to the new one. With reset, the
    // caller has just put new values in inputs_, and this call would overwrite them.
    if (!reset) filter_->FillLoopFilterContext(inputs_);
    if (row_) filter_->RemoveParameterRows();
    filter_.reset();
  }
  type_ = type;
  filter_ = MakeFilter(inputs_, type_, system_);
  // type_ already names the new type here, with no filter behind it; Store copes by writing an
  // empty name.
  if (!filter_) return 0;
  if (row_) filter_->AddParameterRows(tree_, rowId_);
  filter_->ShowSpecialHelp();
  return 1;
}

void LoopFilterManager::ApplyContext(PLLContext& record, std::string& messages) {
  (void)messages;  // the filters report nothing while a record is applied
  inputs_ = record.loopFilter;
  SetFilterType(record.loopFilterType, record.ResetsLoopFilter());
  if (filter_) filter_->ApplyPLLContext(record, 0);
}

void LoopFilterManager::FillContext(PLLContext& record) {
  // Also refreshes inputs_, so the record and the manager agree afterwards; without a filter the
  // last known inputs go out.
  if (filter_) filter_->FillLoopFilterContext(inputs_);
  record.loopFilter = inputs_;
  record.loopFilterType = type_;
  if (filter_) filter_->FillOpAmpData(record);
}

void LoopFilterManager::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  // The filter is rebuilt before its section is read: a section refused half-way is undone by building
  // the filter of the kept record again.
  LoadOrKeep(
      ar, [this](platform::Archive& a) { Store(a); }, [this](platform::Archive& a) { Load(a); });
}

void LoopFilterManager::Store(platform::Archive& ar) {
  // Load reads in this same order: inputs, state, name, filter section. A change here needs the
  // matching change there.
  inputs_.Serialize(ar);
  ar.WriteInt32(static_cast<std::int32_t>(state_));
  // The name announces a filter section; a type that built no filter gets
  // none, so it is stored nameless or the reader would take what follows for it.
  ar.WriteString(filter_ ? type_.name : std::string());
  if (filter_) filter_->Serialize(ar);
}

void LoopFilterManager::Load(platform::Archive& ar) {
  // Reads into a copy; inputs_ and state_ are assigned only after the type name has been checked.
  LoopFilterContext inputs = inputs_;
  inputs.Serialize(ar);
  const std::uint32_t state = static_cast<std::uint32_t>(ar.ReadInt32());
  const std::string name = ar.ReadString();
  const LoopFilterType found = FindLoopFilterType(name.c_str());
  // A document saved without a filter holds an empty name and no filter section.
  if (!name.empty()) {
    if (!found.IsValid()) ar.Fail("the loop filter type \"" + name + "\" is not one this program knows");
    if (!HasLoopFilterClass(found.family))
      ar.Fail("the loop filter type \"" + name + "\" cannot be built by this program");
  }
  inputs_ = inputs;
  state_ = state;
  // Reset is 1 even for an unchanged type: the filter must be rebuilt from the inputs just read,
  // not kept or allowed to write its old values over them.
  SetFilterType(found, 1);
  SetNoiseImage(1);
  if (filter_) filter_->Serialize(ar);
}

void LoopFilterManager::ConnectDataSources() {
  if (YADataSource* loopGain = system_ ? system_->GetLoopGainSource() : nullptr)
    loopGain->AddUser(this, 0xFFFFFFFFu, kChangedLoopGain);
}

void LoopFilterManager::Calculate(YARecalcManager* run, int force) {
  std::uint32_t flags = outputMask_;
  std::uint32_t changed = inputMask_;
  if (force) flags = changed = 0xFFFFFFFFu;
  if (flags & kChangedAll) flags = 0xFFFFFFFFu;
  if (!filter_) throw XRecalc(kInternalErrorCode, "LFM Recalc 001");
  // Polarity is settled before anything is computed, because the phase calculation in Design uses
  // the filter's sign.
  if ((changed & kChangedLoopGain) && !system_->FixLoopPolarity()) throw XRecalc(kPolarityErrorCode, "");
  if (flags & (kChangedDesign | kChangedMode)) {
    // Design sets the zero and pole from which Synthesize derives the parts, so the order matters.
    filter_->Design(run);
    filter_->Synthesize(run);
  } else if ((flags & kChangedComponent) || (changed & kChangedLoopGain)) {
    // With only a component or the loop gain changed, the design frequencies stand and just the
    // synthesis is repeated.
    filter_->Synthesize(run);
  }
  system_->SetLoopFilterDesignNote(filter_->GetDesignMode() != LoopFilter::kComponents ? 1 : 0);
}

int LoopFilterManager::ValidateInputs(int id) { return filter_ ? filter_->ValidateParameters(id) : 1; }

void LoopFilterManager::SnapWithRecalcHeld(int code, int arg) {
  if (!filter_) return;
  YARecalcManager* manager = GetRecalcManager();
  const int autoRecalc = manager ? manager->autoRecalc : 0;
  // Each snapped value could otherwise start its own recalculation; held at 0, the changes end in
  // a single Recalc. If automatic recalculation was off before, none is started here.
  if (manager) manager->autoRecalc = 0;
  filter_->SnapToPreferredValues(code, arg);
  if (manager && autoRecalc) {
    manager->autoRecalc = autoRecalc;
    manager->Recalc(0);
  }
}

void LoopFilterManager::SetNoiseImage(int redraw) {
  if (noiseIcon_) noiseIcon_->SetImage((state_ & kNoiseOff) ? kImageNoiseOff : kImageNoiseOn, redraw);
}

int LoopFilterManager::Notify(int id, int code, int) {
  if (id != kNoiseIconId || code != 2) return 0;
  state_ ^= kNoiseOff;
  SetNoiseImage(1);
  const int image = (state_ & kNoiseOff) ? kImageNoiseOff : kImageNoiseOn;
  // Image 3 (noise on) switches the components' noise on, image 2 off.
  SnapWithRecalcHeld(kObjectNoise, image & 1);
  return 1;
}

void LoopFilterManager::Broadcast(int code, int arg) {
  if (code == kIndividualNoiseControl) {
    if (arg) {
      if (noiseIcon_) noiseIcon_->SetShown(1);
    } else {
      // Hiding the icon takes away the switch, so the noise-off flag is cleared with it; otherwise
      // it would stay set with no icon to click.
      state_ &= ~kNoiseOff;
      if (noiseIcon_) {
        noiseIcon_->SetImage(kImageNoiseOn, 1);
        noiseIcon_->SetShown(0);
      }
    }
  }
  SnapWithRecalcHeld(code, arg);
}

int LoopFilterManager::GetSign() { return filter_ ? filter_->GetSign() : 1; }
double LoopFilterManager::GetLoopBandwidth() { return filter_ ? filter_->loopBandwidth.Value() : 1000.0; }
double LoopFilterManager::GetPhaseMargin() { return filter_ ? filter_->phaseMargin.Value() : 45.0; }
YAOpAmp* LoopFilterManager::GetOpAmp() { return filter_ ? filter_->GetOpAmp() : nullptr; }
VCOGainRecord* LoopFilterManager::GetVCOGainRecord() {
  return filter_ ? &filter_->GetVCOGainRecord() : nullptr;
}

void LoopFilterManager::Build() {
  if (filter_) filter_->Build();
}

void LoopFilterManager::ForceComponentsMode() {
  if (filter_) filter_->ForceComponentsMode();
}

int LoopFilterManager::BindSchematicText(LoopFilterValueViews* schematic) {
  return filter_ ? filter_->BindSchematicText(schematic) : 0;
}

int LoopFilterManager::UnbindSchematicText(LoopFilterValueViews* schematic) {
  return filter_ ? filter_->UnbindSchematicText(schematic) : 0;
}

void LoopFilterManager::AddParameterRows(EdListRows* tree, int parent) {
  if (!tree) return;
  // Kept for SetFilterType, which attaches the rows of a later filter to the same parent.
  tree_ = tree;
  row_ = tree->AddRow(GetName().c_str(), parent);
  if (!row_) return;
  rowId_ = row_->id;
  typeChoice.CreateCells(row_);
  auto icon = std::make_unique<ELIconSubItem>(2);
  // The row takes ownership below; noiseIcon_ stays as a plain pointer and is cleared if the row
  // refuses the icon.
  noiseIcon_ = icon.get();
  noiseIcon_->Bind(&iconSource_, kNoiseIconId, row_);
  SetNoiseImage(0);
  if (!row_->AddSubItem(std::move(icon))) noiseIcon_ = nullptr;
  if (filter_) filter_->AddParameterRows(tree_, rowId_);
}

void LoopFilterManager::SetRowExpanded(int expanded) {
  if (row_) row_->SetExpanded(expanded);
}
