// Reference oscillator: parameters, rows, model choice, edits and checks, noise and results.
#include "models/ReferenceOscillator.h"

#include <memory>

#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "design/OscillatorData.h"
#include "foundation/FormatValue.h"
#include "library/LibraryHost.h"
#include "library/RefLibManager.h"
#include "models/ModelHost.h"
#include "models/SchematicValueViews.h"
#include "platform/core/FileTime.h"

namespace {

// Runs an oscillator's parameters: it builds their rows, loads a custom or library model, checks
// edits and delivers phase noise levels and results. SelectModel brings a record into the
// parameters through ApplyData; edits arrive in CheckUpdate and icon clicks in Notify, and both
// pass a change mask to Changed, which Calculate's mask test depends on. The noise curve itself
// belongs to phaseNoise. The kNoiseOff bit in flags silences it here, while inUse governs rows,
// validation and result drawing.
constexpr double kSilent = -300;
constexpr std::uint32_t kTitled = 0x1000000;
constexpr std::uint32_t kNotDrawable = 0x2000000;

const char* KindName(int kind) {
  return kind == ReferenceOscillator::kLocalOscillator ? "Local Osc" : "Reference";
}

}  // namespace

ReferenceOscillator::ReferenceOscillator(const char* name, ModelHost* host, YAWorkbookDocObject* parent,
                                         int k)
    : YAWorkbookDocObject(parent),
      YAResultsSource(name, parent),
      kind(k),
      phaseNoise(parent, KindName(k), host),
      host_(host) {
  const bool lo = kind == kLocalOscillator;
  model.Init(KindName(kind), this, kModelId, nullptr, 0, lo ? 20173 : 20171);
  dds.Init("DDS", this, kDDSId, nullptr, 0, 0);
  frequency.Init("Frequency", this, kFrequencyId, "Hz", 10000000, 0x30, 20172);
  frequency.SetDisplayFormat(1, 3, 7);
  phaseNoise.SetOwner(this, kNoiseChanged);
  phaseNoise.SetReportCode(kReportCode);
  inUse = lo ? 0 : 1;
  // Applies a default-constructed OscillatorData, so it has to follow the Init calls and the
  // phaseNoise setup whose parameters it fills.
  SelectModel("custom", nullptr);
  AddPlaceholder("PhaseNoise", 0);
}

ReferenceOscillator::~ReferenceOscillator() = default;

// A null list just detaches the oscillator: list_ becomes null and UpdateRows then returns at
// once.
void ReferenceOscillator::CreateRows(EdListRows* list, int parentRowId) {
  list_ = list;
  if (!list) return;
  EdListRow* row = list->AddRow(GetName().c_str(), parentRowId);
  if (!row) return;
  rowId_ = row->id;
  model.CreateCells(row);
  icon_.Create(row, IsNoiseOff());
  EdListRow* ddsRow = list->AddRow("", rowId_);
  ddsRow_ = ddsRow ? ddsRow->id : 0;
  dds.CreateCells(ddsRow);
  EdListRow* fRow = list->AddRow("", rowId_);
  frequencyRow_ = fRow ? fRow->id : 0;
  frequency.CreateCells(fRow);
  frequency.SetEditable(0);
  phaseNoise.CreateRows(list, rowId_);
  UpdateRows();
}

void ReferenceOscillator::UpdateRows() {
  if (!list_ || rowId_ < 0) return;
  auto show = [&](int id, bool on) {
    if (EdListRow* r = list_->FindRow(id)) r->SetVisible(on ? 1 : 0);
  };
  // Hidden whatever inUse says, because dds exists only for the archive.
  show(ddsRow_, false);
  show(rowId_, inUse != 0);
  show(frequencyRow_, inUse != 0);
  phaseNoise.SetShown(inUse ? 1 : 0);
  list_->RecalcLayout();
}

void ReferenceOscillator::SetRowExpanded(int expand) {
  if (EdListRow* row = list_ ? list_->FindRow(rowId_) : nullptr) row->SetExpanded(expand);
}

void ReferenceOscillator::BindSchematicView(SchematicValueViews* schematic) {
  if (kind != kReference || !schematic) return;
  // The schematic has one reference view: it shows the frequency of a custom oscillator, but the
  // model name of a library one.
  if (model.IsCustom())
    frequency.AttachView(schematic->GetReferenceValueView());
  else
    model.AttachView(schematic->GetReferenceValueView());
}

void ReferenceOscillator::UnbindSchematicView(SchematicValueViews* schematic) {
  if (kind != kReference || !schematic) return;
  ELStringView* view = schematic->GetReferenceValueView();
  // The model may have switched between custom and library since binding, so the view is looked
  // for on both parameters instead of asking IsCustom again.
  if (!frequency.RemoveView(view)) model.RemoveView(view);
}

double ReferenceOscillator::LevelAt(double f) const { return IsNoiseOff() ? kSilent : phaseNoise.LevelAt(f); }

void ReferenceOscillator::EvaluateNoise(const YARange& range, Vector<double>& out) const {
  if (IsNoiseOff()) {
    // Silence still yields one value per point of the range, so out has the same length as with
    // noise on.
    out.dimension(range.GetCount());
    out.Fill(kSilent);
    return;
  }
  phaseNoise.EvaluateRange(range, out, nullptr);
}

void ReferenceOscillator::SetFrequency(double f, int notify) {
  // An equal value ends here, with no carrier selection and no notification, even when notify is
  // set.
  if (frequency.Value() == f) return;
  frequency.SetValue(f, 1);
  phaseNoise.SelectCarrierFrequency(f);
  if (notify) Changed(kFrequencySet);
}

std::string ReferenceOscillator::Describe() const { return "Reference = " + frequency.GetText() + "\n"; }

bool ReferenceOscillator::LoadLibraryModel(const std::string& name, OscillatorData& record) const {
  RefLibManager library;
  return library.Open(libraryName, -1, -1) == 1 && library.LoadModel(name, record, 0);
}

int ReferenceOscillator::SelectModel(const char* name, const OscillatorData* record) {
  const std::string before = model.GetText();
  if (name) model.SetSelectionText(name, 1);
  if (model.IsCustom()) {
    custom = 1;
    // A custom model has no library entry behind it, hence no stamp to keep.
    modelChecksum = 0;
    if (record) {
      ApplyData(*record);
    } else {
      OscillatorData fresh;
      fresh.modelName = model.GetText();
      ApplyData(fresh);
    }
    return 1;
  }
  OscillatorData loaded;
  if (!LoadLibraryModel(model.GetText(), loaded)) {
    // The oscillator keeps the model it had, custom or not, and shows it again.
    model.SetSelectionText(before.c_str(), 1);
    return 0;
  }
  // Reached only after a successful load, so a failed one leaves custom, the parameters and the
  // checksum untouched.
  custom = 0;
  ApplyData(loaded);
  modelChecksum = loaded.libraryStamp;
  return 1;
}

int ReferenceOscillator::EditInLibraryEditor() {
  if (model.IsCustom()) return 0;
  LibraryHost& libraries = GetLibraryHost();
  const std::string path = libraries.GetAppPath(kReferenceLibraryFolder) + libraryName + ".lib";
  // Taken before the editor runs; an equal stamp afterwards means the library was not written, and
  // the model is neither reloaded nor recalculated.
  const std::int64_t before = platform::FileWriteStamp(path);
  if (!libraries.RunLibraryEditor(path, "-r", model.GetText())) return 0;
  if (platform::FileWriteStamp(path) == before) return 0;
  OscillatorData loaded;
  if (!LoadLibraryModel(model.GetText(), loaded)) return 0;
  ApplyData(loaded);
  modelChecksum = loaded.libraryStamp;
  RecalcAll(1);
  return 1;
}

int ReferenceOscillator::CheckUpdate(int id) {
  switch (id) {
    case kModelId:
      if (!SelectModel(nullptr, nullptr)) return 0;
      // kModelChanged is 6, that is kFrequencyEdited (2) plus kNoiseChanged (4), since a new model
      // can replace both frequency and noise.
      Changed(kModelChanged);
      return 1;
    case kFrequencyId:
      if (!ValidateInputs(id)) return 0;
      Changed(kFrequencyEdited);
      return 1;
    default:
      return 0;
  }
}

int ReferenceOscillator::Notify(int id, int code, int) {
  // Only code 2 from the icon toggles the noise; the rest is reported as not handled.
  if (id != kIconId || code != 2) return 0;
  icon_.Toggle(flags, kNoiseOff);
  Changed(kNoiseChanged);
  return 1;
}

void ReferenceOscillator::Broadcast(int code, int arg) {
  // The icon may change the noise bit in flags, so it acts before the base class passes the
  // broadcast on.
  if (code == 101) icon_.OnNoiseControl(arg, flags, kNoiseOff);
  YAResultsSource::Broadcast(code, arg);
}

int ReferenceOscillator::ValidateInputs(int id) {
  // A local oscillator outside the design has nothing to answer for.
  if (!inUse) return 1;
  // An id of -1 asks for a check of everything, phase noise included; a single id, such as 3 for
  // the frequency, skips the noise parameters.
  int ok = id == -1 ? phaseNoise.Validate(-1) : 1;
  // Negated so that NaN is reported along with zero and negative values.
  if (!(frequency.Value() > 0)) {
    const std::string text = GetName() + " frequency must be > 0";
    ok = ReportParamError(id, kFrequencyId, kReportCode, text.c_str(), ok);
  }
  return ok;
}

void ReferenceOscillator::Calculate(YARecalcManager*, int force) {
  // A mask of 6 (model changed) passes the test, since 6 & 4 is 4; a frequency edit, 2, does not
  // unless force is set.
  if (inUse && ((inputMask_ & kNoiseChanged) || force)) phaseNoise.CheckPointAboveFloor();
}

YAResult* ReferenceOscillator::CreateResult(int type, int) {
  // The cast selects the range overload; a plain 0 would match this one again and recurse without
  // end.
  return CreateResult(type, static_cast<const YARange*>(nullptr));
}

YAResult* ReferenceOscillator::CreateResult(int type, const YARange* range) {
  if (type != 0) return nullptr;
  auto* result = new YARealResult("PhaseNoise", this, 0, 5, 0);
  // The caller's range is cloned, so the result does not share it; without one, a logarithmic
  // range from 100 to 1e7 is used.
  result->SetXRange(range ? range->Clone() : new YALogarithmicRange(100, 1e7, 10, 1));
  // Calls phaseNoise directly, so neither the inUse test nor the caption of CalculateResult below
  // applies at creation.
  phaseNoise.CalculateResult(result, IsNoiseOff() ? 1 : 0);
  return KeepCreatedResult(result);
}

int ReferenceOscillator::CalculateResult(YAResult* result, int) {
  auto* r = dynamic_cast<YARealResult*>(result);
  if (!r) return 0;
  if (!inUse) {
    r->flags |= kNotDrawable;
    return 0;
  }
  // Clears the mark an earlier calculation may have left while the oscillator was not in use;
  // otherwise the result would stay undrawable.
  r->flags &= ~kNotDrawable;
  if (r->typeCode != 0) return 0;
  std::string f;
  FormatValue(f, frequency.Value(), 3, "Hz", FormatValueFlags::SIPrefix);
  r->caption = model.GetName() + " Phase Noise at " + f;
  r->flags |= kTitled;
  return phaseNoise.CalculateResult(r, IsNoiseOff() ? 1 : 0);
}
