// PLLManager: construction of the component tree, set-up, data-flow wiring, chip-model selection and
// broadcasts.
#include "analysis/PLLManager.h"

#include <utility>

#include "analysis/AuxiliaryOutputs.h"
#include "analysis/FrequencyAnalysis.h"
#include "analysis/InstalledHook.h"
#include "analysis/LoopSchematic.h"
#include "analysis/PLLSweepAnalysis.h"
#include "analysis/PLLTimeSimulation.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "design/PLLSpecifications.h"
#include "library/ChipLibraryIndex.h"
#include "library/ChipSelectorGuide.h"
#include "library/EncChipLibManager.h"
#include "library/OpAmpLibManager.h"
#include "library/RefLibManager.h"
#include "loopfilter/LoopFilterManager.h"
#include "models/ChipModelSelection.h"
#include "models/PLLSimpleSynthChip.h"
#include "models/PLLSynthChip.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"

namespace {

// Each model has its own way of becoming active.
void SetChipActive(PLLSynthChipI* chip, bool active) {
  // A cast to the wrong model, or of a null chip, yields null, so that line does nothing.
  if (auto* full = dynamic_cast<PLLSynthChip*>(chip)) full->SetActive(active);
  if (auto* simple = dynamic_cast<PLLSimpleSynthChip*>(chip)) simple->SetActive(active);
}

}  // namespace

YAResultsSource* PLLManager::MakeChild(const PLLManagerParts::ChildMaker& maker) {
  // An empty maker means the part is absent and its pointer stays null, which later code has to
  // test. Makers run inside the constructor, so they may use only what was built before them.
  if (!maker) return nullptr;
  YAResultsSource* child = maker(*this);
  if (child) AddChild(child);
  return child;
}

PLLManager::PLLManager(const char* name, YAWorkbookDocObject* document, PLLManagerParts parts)
    : YAWorkbookDocObject(document),
      YAResultsSource(name, document),
      loopGainNode_(document),
      parts_(std::move(parts)) {
  referenceLibrary_ = std::make_unique<RefLibManager>();
  chipLibrary_ = std::make_unique<EncChipLibManager>();
  opAmpLibrary_ = std::make_unique<OpAmpLibManager>();
  specifications_ = std::make_unique<PLLSpecifications>(this);
  specifications_->SetManager(this);

  // The raw pointers from here on are handed to AddChild and kept only for direct access; the
  // destructor lets them go through ReleaseChildren.
  reference_ = new ReferenceOscillator("Reference", this, this, ReferenceOscillator::kReference);
  AddChild(reference_);
  localOscillator_ = new ReferenceOscillator("Local Osc", this, this, ReferenceOscillator::kLocalOscillator);
  AddChild(localOscillator_);
  vco_ = new VCO("VCO", this, this);
  AddChild(vco_);
  loopFilter_ = new LoopFilterManager(this, "LoopFilter", this);
  AddChild(loopFilter_);
  fullChip_ = new PLLSynthChip(PLLSynthChipI::kName, this, this);
  AddChild(fullChip_);
  // The simple model carries the same name as the full one but is not added as a child, so this
  // pointer owns it and the destructor must reset it separately.
  simpleChip_ = std::make_unique<PLLSimpleSynthChip>(PLLSynthChipI::kName, this, this);
  // The selection holds plain pointers to both models, so it has to be destroyed before either of
  // them.
  chipSelection_ = std::make_unique<ChipModelSelection>(fullChip_, simpleChip_.get(), SetChipActive);
  // The full model is active until SelectChipModel says otherwise.
  activeChip_ = fullChip_;
  lockDetect_ = std::make_unique<LockDetectCircuit>(this, this);
  prescaler_ = new Prescaler("Prescaler", this, this);
  AddChild(prescaler_);
  // The auxiliary outputs, analyses, report and sweep come last, when the components they may look
  // up through the manager exist.
  auxOutputs_ = MakeChild(parts_.auxOutputs);
  frequencyAnalysis_ = MakeChild(parts_.frequencyAnalysis);
  timeSimulation_ = MakeChild(parts_.timeSimulation);
  reportNode_ = MakeChild(parts_.report);
  sweep_ = MakeChild(parts_.sweep);
}

PLLManager::~PLLManager() {
  // Teardown runs from the objects outside the child tree inwards: the selection goes before the
  // simple chip it points to, and the specifications outlast the children.
  lockDetect_.reset();
  chipSelection_.reset();
  simpleChip_.reset();
  // The children go before the members they reach through this manager.
  ReleaseChildren();
  specifications_.reset();
}

void PLLManager::SelectChipModel(bool simple) {
  chipSelection_->Select(simple);
  // The active chip and the flag are read back from the selection, not taken from the argument, so
  // both follow what Select settled on.
  activeChip_ = chipSelection_->GetActive();
  flags_ = chipSelection_->IsSimpleActive() ? (flags_ | kSimpleChip) : (flags_ & ~kSimpleChip);
}

void PLLManager::ConnectDataSources() {
  // A second call would subscribe every user again. The flag is set before the wiring starts, so a
  // nested call returns here too.
  if (connected_) return;
  connected_ = true;
  specifications_->ConnectInputs();
  vco_->SubscribeToAnalysis();
  loopFilter_->ConnectDataSources();
  fullChip_->ConnectDataSources();
  simpleChip_->ConnectDataSources();
  // Optional parts are skipped when missing: a dynamic_cast of a null pointer, or to a type the
  // part does not have, gives null.
  if (FrequencyAnalysis* analysis = GetFrequencyAnalysis()) analysis->ConnectDataSources();
  if (auto* td = dynamic_cast<PLLTimeSimulation*>(timeSimulation_)) td->ConnectDataSources();
  if (SystemPart* report = dynamic_cast<SystemPart*>(reportNode_)) report->ConnectPart(*this);
  if (AuxiliaryOutputs* aux = GetAuxiliaryOutputs()) aux->ConnectDataSources();
  lockDetect_->ConnectDataSources();
  if (auto* sweep = dynamic_cast<PLLSweepAnalysis*>(sweep_)) sweep->ConnectDataSources();

  // The manager registers with a different last argument for each source, whereas loopGainNode_
  // below uses 0x1 for all of its sources.
  vco_->AddUser(this, 0x2, kFromVCO);
  reference_->AddUser(this, 0x2, kFromReference);
  activeChip_->AddUser(this, 0xFFFFFFFFu, kFromChip);
  specifications_->AddUser(this, 0xFFFFFFFFu, kFromSpecifications);

  vco_->AddUser(&loopGainNode_, 0xA, 0x1);
  activeChip_->AddUser(&loopGainNode_, 0x5, 0x1);
  specifications_->AddUser(&loopGainNode_, 0xFFFFFFFFu, 0x1);
  prescaler_->AddUser(&loopGainNode_, 0xFFFFFFFFu, 0x1);
}

void PLLManager::AttachParameterList(EdListRows* view, int parent) {
  view_ = view;
  // A null view is stored first, so passing null drops the old view and creates no rows.
  if (!view) return;
  groupRow_ = view->AddRow(GetName().c_str(), parent);
  if (!groupRow_) return;
  groupRowId_ = groupRow_->id;
  specifications_->AddRows(view, groupRowId_);
  reference_->CreateRows(view, groupRowId_);
  localOscillator_->CreateRows(view, groupRowId_);
  vco_->AddParameterRows(view, groupRowId_);
  prescaler_->CreateRows(view, groupRowId_);
  // Both chip models add their rows, whichever is active, so switching models needs no new rows
  // from here.
  fullChip_->AddParameterRows(view, groupRowId_);
  simpleChip_->AddParameterRows(view, groupRowId_);
  AuxiliaryOutputs* aux = GetAuxiliaryOutputs();
  if (aux) aux->AddParameterRows(view, groupRowId_);
  loopFilter_->AddParameterRows(view, groupRowId_);
  lockDetect_->CreateRows(view, groupRowId_);
  FrequencyAnalysis* analysis = GetFrequencyAnalysis();
  if (analysis) analysis->AddParameterRows(view, groupRowId_);
  auto* td = dynamic_cast<PLLTimeSimulation*>(timeSimulation_);
  if (td) td->AddParameterRows(view, groupRowId_);
  auto* sweep = dynamic_cast<PLLSweepAnalysis*>(sweep_);
  if (sweep) sweep->AddParameterRows(view, groupRowId_);
  // Collapsing is a second pass, made once the rows of every group have been added.
  groupRow_->SetExpanded(0);
  reference_->SetRowExpanded(0);
  localOscillator_->SetRowExpanded(0);
  vco_->SetRowsExpanded(false);
  prescaler_->SetRowExpanded(0);
  fullChip_->SetRowExpanded(0);
  loopFilter_->SetRowExpanded(0);
  lockDetect_->SetRowExpanded(0);
  if (analysis) analysis->SetRowExpanded(0);
  if (td) td->SetRowExpanded(0);
  if (sweep) sweep->SetRowExpanded(0);
}

PLLManager::SchematicMaker PLLManager::SetSchematicMaker(SchematicMaker maker) {
  // The previous maker is returned so that a test can put it back afterwards.
  return InstalledHook<PLLManager, SchematicMaker>::Set(std::move(maker));
}

LoopSchematic* PLLManager::CreateSchematic() {
  const SchematicMaker& maker = InstalledHook<PLLManager, SchematicMaker>::Get();
  LoopSchematic* made = maker ? maker(*this) : nullptr;
  // A missing maker or a failed creation leaves the earlier picture in place, though the caller
  // gets null. The manager does not own the picture and never deletes it.
  if (made) schematic_ = made;
  return made;
}

// Null can mean either that there is no picture or that the picture has no value texts.
SchematicValueViews* PLLManager::GetSchematic() { return schematic_ ? schematic_->GetValueViews() : nullptr; }

void PLLManager::BindSchematic() {
  if (!schematic_) return;
  SchematicValueViews* values = schematic_->GetValueViews();
  if (values) lockDetect_->BindSchematicViews(values);
  // The filter texts are tested apart from the other values, since a picture may offer one set
  // without the other.
  if (LoopFilterValueViews* filterTexts = schematic_->GetFilterViews())
    loopFilter_->BindSchematicText(filterTexts);
  if (values) {
    vco_->AttachSchematicViews(*values);
    reference_->BindSchematicView(values);
    localOscillator_->BindSchematicView(values);
  }
  // Only the chip active at the time of this call is bound, and UnbindSchematic likewise addresses
  // the chip active at its own call. Keep that in mind when changing models around either one.
  if (values) activeChip_->BindSchematicText(values);
  if (values) prescaler_->BindSchematicViews(values);
}

void PLLManager::UnbindSchematic() {
  if (!schematic_) return;
  // The views are fetched again instead of being remembered from the binding, so the picture must
  // still be alive and return the same objects.
  SchematicValueViews* values = schematic_->GetValueViews();
  if (values) lockDetect_->UnbindSchematicViews(values);
  if (LoopFilterValueViews* filterTexts = schematic_->GetFilterViews())
    loopFilter_->UnbindSchematicText(filterTexts);
  if (values) {
    vco_->DetachSchematicViews(*values);
    reference_->UnbindSchematicView(values);
    localOscillator_->UnbindSchematicView(values);
  }
  if (values) activeChip_->UnbindSchematicText(values);
  if (values) prescaler_->UnbindSchematicViews(values);
}

void PLLManager::Broadcast(int code, int arg) {
  vco_->Broadcast(code, arg);
  prescaler_->Broadcast(code, arg);
  loopFilter_->Broadcast(code, arg);
  // The inactive chip model gets no message through this method. The components are told before
  // the simulation, analysis, report and sweep, which may be absent and are therefore tested.
  activeChip_->Broadcast(code, arg);
  reference_->Broadcast(code, arg);
  localOscillator_->Broadcast(code, arg);
  if (timeSimulation_) timeSimulation_->Broadcast(code, arg);
  if (frequencyAnalysis_) frequencyAnalysis_->Broadcast(code, arg);
  if (reportNode_) reportNode_->Broadcast(code, arg);
  if (sweep_) sweep_->Broadcast(code, arg);
}
