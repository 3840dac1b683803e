// The editable VCO and reference model: parameter changes, tables, checks and the model text writer.
#include "libraryeditor/VCO_ELObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "dataflow/ELDouble.h"
#include "dataflow/YAInterpolatingTable.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "design/PLLDefaults.h"
#include "design/PhaseNoiseData.h"
#include "foundation/Exceptions.h"
#include "foundation/FormatValue.h"
#include "foundation/TextForms.h"
#include "library/ELObjTemplate.h"
#include "library/LibraryHost.h"
#include "library/LibraryObject.h"
#include "platform/core/NumberText.h"

namespace {

// The editor's parameters and the ids they report their changes with.
struct NamedId {
  const char* name;
  int id;
};
// Names are matched exactly, down to the two leading spaces of "  at frequency". Several names may
// share an id when their changes are handled alike: "Frequency" and "Freq", or the resonator
// figures under kLeesonFigure. "QLoaded" has an id of its own because its value must also be
// carried to "Qloaded".
constexpr NamedId kIds[] = {
    {"Kv", VCO_ELObject::kKv},
    {"f(V0)", VCO_ELObject::kFV0},
    {"V0", VCO_ELObject::kV0},
    {"F1", VCO_ELObject::kF1},
    {"V1", VCO_ELObject::kV1},
    {"F2", VCO_ELObject::kF2},
    {"V2", VCO_ELObject::kV2},
    {"Tuning Law", VCO_ELObject::kTuningLaw},
    {"PN Floor", VCO_ELObject::kPNFloor},
    {"Corner Freq.", VCO_ELObject::kCornerFreq},
    {"Flicker Corner", VCO_ELObject::kFlickerCorner},
    {"PN Level", VCO_ELObject::kPNLevel},
    {"  at frequency", VCO_ELObject::kAtFrequency},
    {"Phase Noise", VCO_ELObject::kPhaseNoise},
    {"Type", VCO_ELObject::kType},
    {"Frequency", VCO_ELObject::kFrequency},
    {"Freq", VCO_ELObject::kFrequency},
    {"VCXO Fpull", VCO_ELObject::kVCXOFpull},
    {"Spec Type", VCO_ELObject::kSpecType},
    {"Output Type", VCO_ELObject::kOutputType},
    {"Pout", VCO_ELObject::kLeesonFigure},
    {"NF", VCO_ELObject::kLeesonFigure},
    {"QLoaded", VCO_ELObject::kLoadedQKey},
    {"Qloaded", VCO_ELObject::kLeesonFigure},
    {"LeesonFreq", VCO_ELObject::kLeesonFigure},
};

// Indexed by GetFrequencyUnitIndex, so the position is the power of 1000 in the unit: entry 2
// belongs to a scale of 1e6.
constexpr const char* kFrequencyHeadings[] = {"Freq (Hz)", "Freq (kHz)", "Freq (MHz)", "Freq (GHz)"};
// Entry 0 belongs to output type 1. Type 0 has no name here and makes the writer leave the
// "OutputType" line out.
constexpr const char* kOutputTypeNames[] = {"OP_SINE", "OP_HCMOS", "OP_LVDS", "OP_LVPECL", "OP_PECL"};

// Decides whether a model name can stand unquoted on the ".model" line. SplitModelText reads an
// unquoted name only as far as letters, digits and underscores go, so "VCO-1" would come back as
// "VCO" if it were not quoted. An empty name also gets quotes.
bool IsIdentifier(const std::string& name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// A table cell as the model text and the clipboard take it: as many digits as the value needs, at most 8.
std::string CellText(double value) { return platform::FormatC("%.8g", value); }

// A carrier frequency as a column heading: "100MHz".
std::string CarrierText(double hertz) {
  std::string text;
  FormatValue(text, hertz, 1, "Hz", FormatValueFlags::AutoDigits | FormatValueFlags::SIPrefix);
  const std::string number = WithoutPadding(text);
  return number.empty() ? text : number;
}

// Tables travel as one flat vector, row after row, so two columns need 2 * rows values: volts or
// offset at even indices, frequency or noise at odd ones.
Vector<double> EmptyRows(int rows) {
  Vector<double> v(2 * rows);
  for (int i = 0; i < v.n; ++i) v[i] = 0;
  return v;
}

// The parameters the model text writer writes, beside those the editor knows by id; a multiband model
// also writes the range its bands cover, which the program takes from "Fmin" and "Fmax".
bool IsWrittenName(const std::string& name, int law) {
  if (law == VCO_ELObject::MULTIBAND && (name == "Fmin" || name == "Fmax")) return true;
  static const char* const kNames[] = {"Manufacturer", "ManufWWW",   "Webpage",       "fscale", "Kv ppm",
                                       "Input Cap.",   "Stability",  "Tmin",          "Tmax",   "Power",
                                       "Slew Rate",    "Output Vpp", "Vcc",           "Icc",    "TuningTable",
                                       "PNTable",      "Multiband",  "MultibandModel"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

}  // namespace

// The first child with the id is returned, which matters for ids that several names share. The
// result is null when no variable carries the id.
ELVariable* VCO_ELObject::VariableWithId(int id) const {
  for (YASymbol* child = FirstChild(); child; child = NextChild(child)) {
    auto* v = dynamic_cast<ELVariable*>(child);
    if (v && v->GetId() == id) return v;
  }
  return nullptr;
}

VCO_ELObject::VCO_ELObject(const char* templateName, YAWorkbookDocObject* parent)
    : ELObject(templateName, parent) {
  const std::string name = templateName ? templateName : "";
  // The caption is chosen from the constructor's template name, because vco_ and ref_ are set only
  // later, in OnTemplateApplied.
  nameText_.Init(name == "REF" ? "Reference" : "VCO", this, -1, nullptr, 0, 0);
  library_.Init("Library", this, -1, nullptr, 0, 0);
  nameText_.Register(nameText_.GetName().c_str(), this, this, 0);
  library_.Register("Library", this, this, 0);
  nameText_.SetEditable(1);
  library_.SetEditable(1);
  tuningTable_.Init("Tuning Table", this, kTuningTableId, 0);
  tuningTable_.SetColumnTitle("Volts", 0, 2);
  tuningTable_.SetColumnTitle("Freq (MHz)", 1, 2);
  pnTable_.Init("Phase Noise Table", this, kPhaseNoiseTableId, 0);
  pnTable_.SetColumnTitle("Freq (Hz)", 0, 2);
  pnTable_.SetColumnTitle("PN(dBc/Hz)", 1, 2);
  // The cells are typed into on the tables' pages.
  for (ELTable* table : {&tuningTable_, &pnTable_}) {
    table->FirstColumnPrototype().SetEditable(1);
    table->OtherColumnPrototype().SetEditable(1);
  }
  tuningTable_.SetValues(EmptyRows(kEmptyRows), 2, 0);
  pnTable_.SetValues(EmptyRows(kEmptyRows), 2, 0);
  AddPlaceholder("TuningLaw", 0);
  AddPlaceholder("TuningSensitivity", 1);
  AddPlaceholder("PhaseNoise", 2);
}

// Both variables are members and are destroyed before the base class. They leave the child list
// here so that the list does not still hold them when the base destructor runs.
VCO_ELObject::~VCO_ELObject() {
  RemoveChild(&nameText_);
  RemoveChild(&library_);
}

ELVariable* VCO_ELObject::Variable(const char* name) const {
  return dynamic_cast<ELVariable*>(FindChild(name));
}
ELDouble* VCO_ELObject::Number(const char* name) const { return dynamic_cast<ELDouble*>(FindChild(name)); }

// A parameter the template does not have gives -1, which matches no law, kind or type, so the
// switches on these options fall through to their default.
int VCO_ELObject::OptionOf(const char* name) const {
  const ELVariable* v = Variable(name);
  return v ? v->GetOptionIndex() : -1;
}

// A parameter counts as given only when it exists, has a template and is not omitted. ValueOf does
// not check this and returns 0 for an absent number, so callers that must tell "not given" from
// zero ask here first.
bool VCO_ELObject::InUse(const char* name) const {
  const ELVariable* v = Variable(name);
  return v && v->GetTemplate() && !v->IsOmitted();
}

double VCO_ELObject::ValueOf(const char* name) const {
  const ELDouble* d = Number(name);
  return d ? d->Value() : 0;
}

int VCO_ELObject::GetTuningLaw() const { return OptionOf("Tuning Law"); }
int VCO_ELObject::GetPhaseNoiseKind() const { return OptionOf("Phase Noise"); }
int VCO_ELObject::GetType() const { return OptionOf("Type"); }
int VCO_ELObject::GetSpecType() const { return OptionOf("Spec Type"); }

// Factor between the unit shown in the tuning table and the stored frequencies, 1e6 for MHz. An
// absent, omitted, zero, infinite or NaN "fscale" counts as 1, so callers can divide by the result
// without a zero check. The negated comparison is what catches NaN.
double VCO_ELObject::FrequencyScale() const {
  const ELDouble* f = Number("fscale");
  if (!f || f->IsOmitted() || !(std::fabs(f->Value()) > 0) || !std::isfinite(f->Value())) return 1;
  return f->Value();
}

// Must run before parameter changes can be told apart: the ids given here are the ones
// OnParameterChanged switches on. Under a template that is neither "VCO" nor "REF" both mode flags
// stay 0.
void VCO_ELObject::OnTemplateApplied() {
  const std::string name = GetTemplate() ? GetTemplate()->name : GetName();
  vco_ = name == "VCO" ? 1 : 0;
  ref_ = name == "REF" ? 1 : 0;
  for (const NamedId& n : kIds)
    if (ELVariable* v = Variable(n.name)) v->SetId(n.id);
  nameText_.SetEditable(1);
  library_.SetEditable(1);
  if (ELVariable* maker = Variable("Manufacturer")) maker->SetEditable(1);
}

// Recalculating this object means checking it. All lines that Validate collected travel in the
// exception, so one recalculation reports several faults together.
void VCO_ELObject::Calculate(YARecalcManager*, int) {
  std::string lines;
  if (!Validate(lines)) throw XRecalc(kInvalidModelCode, lines.c_str());
}

std::string VCO_ELObject::ModelName() {
  std::string text;
  nameText_.GetValueText(&text);
  return text;
}

void VCO_ELObject::SetModelName(const std::string& name) { nameText_.SetSelectionText(name.c_str(), 0); }

// Returns 1 to accept a change and 0 to refuse it. Derived state is brought up to date before
// Changed is called, which gets 2 for tuning, 4 for phase noise and 1 for the other parameters.
int VCO_ELObject::OnParameterChanged(int id) {
  // Values set by the program itself, as in a load or a table refresh, are accepted without
  // further work. Otherwise a half-loaded model would be rebuilt from a mixture of old and new
  // values.
  if (loading_) return 1;
  switch (id) {
    case kKv:
    case kFV0:
    case kV0:
    case kF1:
    case kV1:
    case kF2:
    case kV2:
    case kVCXOFpull:
      // A reference oscillator has no tuning.
      if (!IsVCOMode()) return 0;
      Changed(2);
      return 1;
    case kTuningLaw:
      UpdateTableAvailability();
      Changed(2);
      return 1;
    case kTuningTableId:
      if (!IsVCOMode()) return 0;
      if (!tablesReadOnly_.empty()) {
        GetLibraryHost().ShowMessage(tablesReadOnly_);
        return 0;
      }
      // The cells are the source here, so the vector is taken from them first and the
      // interpolation is then built from the vector. The argument 0 keeps the rebuild from writing
      // the same values back into the cells.
      TuningVectorFromTable();
      RebuildTuningInterpolation(0);
      Changed(2);
      return 1;
    case kPNFloor:
    case kCornerFreq:
    case kFlickerCorner:
    case kPNLevel:
    case kAtFrequency:
    case kLeesonFigure:
      UpdatePhaseNoiseModel();
      Changed(4);
      return 1;
    case kLoadedQKey:
      // The program takes the Q from "Qloaded" where it is given: a Q typed under the other spelling is
      // carried there, else the graph and the saved model would keep the old Q.
      if (ELDouble* q = Number("Qloaded"); q && InUse("QLoaded") && InUse("Qloaded")) {
        // The flag makes a change report from this SetValue return at once instead of starting a
        // second update. The earlier value is restored, not simply false, so that an enclosing
        // load stays quiet.
        const bool was = loading_;
        loading_ = true;
        q->SetValue(ValueOf("QLoaded"), 1);
        loading_ = was;
      }
      UpdatePhaseNoiseModel();
      Changed(4);
      return 1;
    case kPhaseNoiseTableId:
      if (!tablesReadOnly_.empty()) {
        GetLibraryHost().ShowMessage(tablesReadOnly_);
        return 0;
      }
      pnTable_.GetValues(&pn_);
      UpdatePhaseNoiseModel();
      Changed(4);
      return 1;
    case kPhaseNoise:
      UpdatePhaseNoiseModel();
      UpdateTableAvailability();
      Changed(4);
      return 1;
    case kType:
    case kSpecType:
      UpdateTableAvailability();
      Changed(1);
      return 1;
    case kOutputType: {
      const int type = OptionOf("Output Type");
      // Only 1 to 5 have a name in kOutputTypeNames. Any other choice, also -1 for a parameter
      // that does not exist, is kept as 0.
      outputType_ = type >= 1 && type <= 5 ? type : 0;
      Changed(1);
      return 1;
    }
    case kFrequency:
      Changed(1);
      return 1;
    default:
      // Parameters beyond the fixed ids are judged by name. A reference model passes -1 as its
      // law, so "Fmin" and "Fmax" are accepted only for a multiband VCO.
      if (id > kLastIdAtStart) {
        // A value the writer never writes would be lost on saving: it is refused, and the user told.
        const ELVariable* v = VariableWithId(id);
        if (v && !IsWrittenName(v->GetName(), IsVCOMode() ? GetTuningLaw() : -1)) {
          GetLibraryHost().ShowMessage("The library editor does not write \"" + v->GetName() +
                                       "\" into a model, so it cannot be changed here.");
          return 0;
        }
        Changed(1);
      }
      return 1;
  }
}

// A table is shown only while the selected law or noise kind uses it. It therefore has to be
// called again after each change of those selectors and after a load.
void VCO_ELObject::UpdateTableAvailability() {
  tuningTable_.SetShown(IsVCOMode() && GetTuningLaw() == TUNINGTABLE);
  pnTable_.SetShown(GetPhaseNoiseKind() == PN_TABLE);
}

// Rebuilds noise_, which CalculatePhaseNoise evaluates for the graph. It reads pn_, pnColumns_ and
// pnCarriers_ as they stand, so callers update these first.
void VCO_ELObject::UpdatePhaseNoiseModel() {
  const double flicker = InUse("Flicker Corner") ? ValueOf("Flicker Corner") : 0;
  switch (GetPhaseNoiseKind()) {
    case NONE:
      noise_.Clear();
      break;
    case TWO_CORNER:
      noise_.SetCornerFloor(ValueOf("PN Floor"), ValueOf("Corner Freq."), flicker);
      break;
    case POINT_FLOOR:
      noise_.SetPointFloor(ValueOf("PN Level"), ValueOf("  at frequency"), ValueOf("PN Floor"), flicker);
      break;
    case LEESON: {
      // The resonator figures as the program's reader takes them, its defaults for those not given: the
      // graph shows this model's noise, never that of the model shown before.
      const PLLDefaults& d = PLLDefaults::Application();
      auto given = [this](const char* name, double fallback) {
        return InUse(name) ? ValueOf(name) : fallback;
      };
      noise_.SetLeeson(given("Pout", d.dVCO_Pout), LoadedQ(), given("NF", d.dVCO_NF), d.dVCO_PNFlickerCorner,
                       given("LeesonFreq", d.dVCO_FreqTest));
      break;
    }
    case PN_TABLE: {
      PhaseNoiseData data;
      data.kind = PhaseNoiseData::kTable;
      data.pointTable = pn_;
      // With two columns there is a single noise curve and no carrier to choose, so the carrier
      // list stays empty.
      if (pnColumns_ > 2) data.carrierFrequencies = pnCarriers_;
      data.floor.SetValue(ValueOf("PN Floor"));
      try {
        noise_.ApplyData(data);
        // A table measured at several carriers is read at the model's own frequency.
        const double carrier = IsVCOMode() ? ValueOf("f(V0)") : ValueOf("Frequency");
        if (pnColumns_ > 2 && carrier > 0) noise_.SetCarrierFrequency(carrier);
      } catch (const XError&) {
        // A table of fewer than two points keeps the model it had; validation names the table.
      }
      break;
    }
    default:
      break;
  }
}

// Single source of the Q for both the graph and the writer: "Qloaded" first, then "QLoaded", then
// the application default. Reading either parameter directly elsewhere could make the saved text
// differ from the curve on screen.
double VCO_ELObject::LoadedQ() const {
  if (InUse("Qloaded")) return ValueOf("Qloaded");
  if (InUse("QLoaded")) return ValueOf("QLoaded");
  return PLLDefaults::Application().dVCO_QLoaded;
}

// tuning_ holds frequencies in Hz while the cells show them in units of "fscale". With a scale of
// 1e6 a cell of 100 becomes 1e8. Only odd indices are scaled; the voltages at even indices stay as
// typed.
void VCO_ELObject::TuningVectorFromTable() {
  tuningTable_.GetValues(&tuning_);
  const double scale = FrequencyScale();
  for (int i = 1; i < tuning_.n; i += 2) tuning_[i] *= scale;
}

int VCO_ELObject::GetFrequencyUnitIndex() const {
  // Rounds to the nearest power of 1000: for 1e6, log10 gives 6, and 6 / 3 + 0.5 = 2.5 is floored
  // to 2, the MHz heading. The small addend keeps the logarithm's argument above zero, and the
  // next line holds the index within the four headings.
  int unit = static_cast<int>(std::floor(std::log10(std::fabs(FrequencyScale()) + 0.001) / 3 + 0.5));
  return unit < 0 ? 0 : unit > 3 ? 3 : unit;
}

void VCO_ELObject::SetTuningHeading() {
  tuningTable_.SetColumnTitle(kFrequencyHeadings[GetFrequencyUnitIndex()], 1, 2);
}

// Brings the interpolation in line with tuning_ and, with refresh, the cells as well. A curve
// needs two points, that is four values; with fewer, the interpolation keeps the points it had.
void VCO_ELObject::RebuildTuningInterpolation(int refresh) {
  if (!IsVCOMode()) return;
  if (!interpolation_) interpolation_ = std::make_unique<YAInterpolatingTable>("TTable", this);
  if (tuning_.n >= 4) interpolation_->SetFromPairs(tuning_, YAInterpolatingTable::kLinear);
  if (refresh) {
    // A copy is divided for display, so tuning_ itself stays in Hz. 1e8 at a scale of 1e6 is shown
    // as 100.
    Vector<double> shown = tuning_;
    const double scale = FrequencyScale();
    for (int i = 1; i < shown.n; i += 2) shown[i] /= scale;
    const bool was = loading_;
    // Filling the cells must not count as typing: a change report would read the cells back into
    // tuning_ and mark the model as changed.
    loading_ = true;
    tuningTable_.SetValues(shown.n > 0 ? shown : EmptyRows(kEmptyRows), 2, 0);
    loading_ = was;
    SetTuningHeading();
  }
}

void VCO_ELObject::RefreshPhaseNoiseTable() {
  const bool was = loading_;
  loading_ = true;
  // The column count and titles have to be settled first, because pn_ is cut into rows by
  // pnColumns_ on the next line.
  SetPhaseNoiseColumns();
  pnTable_.SetValues(pn_.n > 0 ? pn_ : EmptyRows(kEmptyRows), pnColumns_, 0);
  loading_ = was;
}

// Two kinds of unit change are served. Going from MHz to GHz with headingOnly, a cell of 100 keeps
// its number and its stored 1e8 becomes 1e11. Without it the stored 1e8 stays and a refresh shows
// 0.1.
void VCO_ELObject::SetFrequencyUnit(int unit, int refresh, int headingOnly) {
  unit = unit < 0 ? 0 : unit > 3 ? 3 : unit;
  // Read before "fscale" is overwritten below, since the ratio of the new scale to the old one is
  // what converts the stored frequencies.
  const double oldScale = FrequencyScale();
  const double newScale = std::pow(1000.0, unit);
  if (ELDouble* f = Number("fscale")) {
    // FrequencyScale treats an omitted "fscale" as 1, so the parameter is put into use before it
    // receives the new scale.
    if (f->IsOmitted()) f->SetUnused(0, 0, 0);
    f->MarkUserOverride();
    f->SetValue(newScale, 1);
  }
  // The table keeps its numbers and only its heading changes: the stored frequencies follow the new unit.
  if (headingOnly)
    for (int i = 1; i < tuning_.n; i += 2) tuning_[i] *= newScale / oldScale;
  // Runs after both the scale and the vector are final, because the cells are computed as the
  // vector divided by the scale.
  if (refresh) RebuildTuningInterpolation(1);
  SetTuningHeading();
}

// Takes frequencies in Hz, unlike the cells, and does the division for display itself. Under any
// other tuning law the call changes nothing.
void VCO_ELObject::SetTuningTable(const Vector<double>& values) {
  if (GetTuningLaw() != TUNINGTABLE) return;
  tuning_ = values;
  Vector<double> shown = values;
  const double scale = FrequencyScale();
  for (int i = 1; i < shown.n; i += 2) shown[i] /= scale;
  tuningTable_.SetValues(shown, 2, 1);
}

void VCO_ELObject::SetPhaseNoiseTable(const Vector<double>& values) {
  if (GetPhaseNoiseKind() != PN_TABLE) return;
  // A pasted table has one phase-noise column: it is measured at one carrier.
  pnCarriers_ = Vector<double>();
  // Has to follow the clearing of the carriers. With an empty list it settles on two columns,
  // matching the two-column values stored next.
  SetPhaseNoiseColumns();
  pnTable_.SetValues(values, 2, 1);
}

void VCO_ELObject::SetPhaseNoiseColumns() {
  // One column for the offset plus one for each carrier: three carriers give four columns. A list
  // of none or one means the plain two-column table.
  pnColumns_ = pnCarriers_.n > 1 ? pnCarriers_.n + 1 : 2;
  pnTable_.SetColumnTitle("Freq (Hz)", 0, pnColumns_);
  if (pnColumns_ == 2) {
    pnTable_.SetColumnTitle("PN(dBc/Hz)", 1, 2);
    return;
  }
  for (int k = 0; k < pnCarriers_.n; ++k)
    pnTable_.SetColumnTitle(("PN at " + CarrierText(pnCarriers_[k])).c_str(), k + 1, pnColumns_);
}

void VCO_ELObject::AttachTableView(ELTable& table, CEdListView* view) {
  table.AttachView(view, 0);
  // A null view only ends the attachment; titles and rows are built for a view that exists.
  if (!view) return;
  table.ExpandTitle(1);
  // A list that is attached gets the title rows only.
  RebuildTableRows(table);
}

void VCO_ELObject::RebuildTableRows(ELTable& table) {
  // The data rows are made when the table changes size: it steps one row out and back with its values
  // kept, quietly, as a load does.
  const bool was = loading_;
  loading_ = true;
  Vector<double> values;
  const int columns = table.GetValues(&values);
  // Changing the row count is what creates the rows in the attached list. The values were saved
  // just before and are put back right after, which also returns the table to its former size.
  table.SetRows(table.GetRows() + 1, 1);
  table.SetValues(values, columns, 0);
  loading_ = was;
}

// Table 1 is the tuning table and any other number the phase noise table. The resize comes before
// the zeroing so that rows just added are cleared too, and the owner is told last, once the cells
// are final.
void VCO_ELObject::ResizeTable(int which, int rows, int dataOption) {
  ELTable& table = which == 1 ? tuningTable_ : pnTable_;
  if (rows != table.GetRows()) table.SetRows(rows, 1);
  // Option 1 zeroes every column after the first (the frequencies, or the noise at each carrier).
  for (int c = dataOption == 2 ? 0 : 1; dataOption != 0 && c < table.GetColumns(); ++c)
    table.SetCellValue(-1, c, 0, 0);
  // The vectors follow the table.
  table.NotifyOwner();
}

namespace {

int TableText(ELTable& table, std::string& text) {
  Vector<double> values;
  // The count is the step of the loop below, so it is held at 1 or more; a step of 0 would never
  // end. A trailing row with too few values is left out.
  const int columns = std::max(1, table.GetValues(&values));
  text.clear();
  for (int i = 0; i + columns - 1 < values.n; i += columns)
    for (int c = 0; c < columns; ++c) text += CellText(values[i + c]) + (c + 1 < columns ? "\t" : "\n");
  return 1;
}

}  // namespace

// The text carries the numbers as displayed, in the unit of the heading and not in Hz. Under
// another law it returns 0 and leaves the caller's text alone.
int VCO_ELObject::GetTuningTableText(std::string& text) {
  if (GetTuningLaw() != TUNINGTABLE) return 0;
  return TableText(tuningTable_, text);
}

int VCO_ELObject::GetPhaseNoiseTableText(std::string& text) {
  if (GetPhaseNoiseKind() != PN_TABLE) return 0;
  return TableText(pnTable_, text);
}

// Rebuilds what is derived from the parameters: the table vectors, the cells, the interpolation,
// the noise model and which tables are shown. LoadModelText and ResetToDefaults both end with it,
// after the values and selectors are in place.
void VCO_ELObject::AfterLibraryLoad() {
  loading_ = true;
  if (IsLibraryEditable()) {
    for (const char* n : {"PNTable", "TuningTable"})
      if (ELDouble* d = Number(n)) d->MarkUserOverride();
  }
  nameText_.SetEditable(1);
  library_.SetEditable(1);
  if (ELVariable* maker = Variable("Manufacturer")) maker->SetEditable(1);
  if (IsVCOMode()) {
    ELDouble* table = Number("TuningTable");
    if (GetTuningLaw() == TUNINGTABLE && table) {
      // These values are taken as being in Hz already, so no scaling is applied on the way in; the
      // refresh on the next line divides them for the cells.
      table->GetAllowedValues(&tuning_);
      RebuildTuningInterpolation(1);
    } else {
      // Without a tuning table the rows of zeros replace those of the model shown before, and
      // vector and interpolation follow, so that no old curve lingers.
      tuning_ = Vector<double>();
      tuningTable_.SetValues(EmptyRows(kEmptyRows), 2, 0);
      TuningVectorFromTable();
      if (interpolation_) interpolation_->SetFromPairs(tuning_, YAInterpolatingTable::kLinear);
    }
  }
  ELDouble* pnTable = Number("PNTable");
  // A table measured at m carriers has m + 1 columns: the offset, then the noise at each carrier.
  pnCarriers_ = Vector<double>();
  if (ELDouble* carriers = Number("PNMeasFreq"); carriers && InUse("PNMeasFreq"))
    carriers->GetAllowedValues(&pnCarriers_);
  if (GetPhaseNoiseKind() == PN_TABLE && pnTable) {
    pnTable->GetAllowedValues(&pn_);
    RefreshPhaseNoiseTable();
  } else {
    // Carriers may have been read just above although the model uses no noise table. They are
    // dropped so that the column count is 2 and fits the empty rows.
    pnCarriers_ = Vector<double>();
    SetPhaseNoiseColumns();
    pn_ = Vector<double>();
    pnTable_.SetValues(EmptyRows(kEmptyRows), 2, 0);
    pnTable_.GetValues(&pn_);
  }
  // Cleared before the two updates below, which work from the finished vectors and set no cells.
  // From here on changes are handled as the user's own.
  loading_ = false;
  UpdatePhaseNoiseModel();
  UpdateTableAvailability();
}

void VCO_ELObject::ResetToDefaults() {
  loading_ = true;
  tuningTable_.SetValues(EmptyRows(kEmptyRows), 2, 0);
  pnCarriers_ = Vector<double>();
  SetPhaseNoiseColumns();
  pnTable_.SetValues(EmptyRows(kEmptyRows), 2, 0);
  TuningVectorFromTable();
  pnTable_.GetValues(&pn_);
  if (interpolation_) interpolation_->SetFromPairs(tuning_, YAInterpolatingTable::kLinear);
  // Every parameter from the template's defaults: an empty model text under the template.
  LibraryVCO library(GetTemplate() ? GetTemplate()->name.c_str() : GetName().c_str());
  library.SetTemplate(GetTemplate());
  std::string errors;
  library.ParseModel("", "", errors, 0);
  // Takes over the values that parsing the empty text left in the library object, under the same
  // template as this one. AfterLibraryLoad then derives the tables from them.
  TakeValuesFromLibrary(&library, 0);
  outputType_ = 0;
  loading_ = false;
  AfterLibraryLoad();
}

namespace {

// The name on a ".model" line and the body between that line and ".endmodel".
void SplitModelText(const std::string& text, std::string& name, std::string& body) {
  name.clear();
  // The fallback for a text whose first line does not start with ".model": everything is body and
  // the name stays empty.
  body = text;
  const std::size_t lf = text.find('\n');
  std::string line = text.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.compare(0, 6, ".model") != 0) return;
  std::string rest = line.substr(6);
  const std::size_t a = rest.find_first_not_of(" \t");
  rest = a == std::string::npos ? std::string() : rest.substr(a);
  if (!rest.empty() && rest[0] == '"') {
    const std::size_t q = rest.find('"', 1);
    // The quotes are not part of the name, which may hold blanks: .model "My VCO" gives My VCO.
    // When the closing quote is absent, the rest of the line is the name.
    name = rest.substr(1, q == std::string::npos ? std::string::npos : q - 1);
  } else {
    std::size_t e = 0;
    while (e < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[e])) || rest[e] == '_')) ++e;
    name = rest.substr(0, e);
  }
  body = lf == std::string::npos ? std::string() : text.substr(lf + 1);
  // The body ends before the line that starts with ".endmodel" (in any case).
  for (std::size_t at = 0; at < body.size();) {
    // Only the start of each line is compared, so ".endmodel" in the middle of a line does not end
    // the body. Once found, that line and everything after it is cut off. A last line without a
    // line feed ends at the end of the text.
    std::size_t end = body.find('\n', at);
    if (end == std::string::npos) end = body.size();
    if (body.size() - at >= 9) {
      std::string head = body.substr(at, 9);
      for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (head == ".endmodel") {
        body.erase(at);
        break;
      }
    }
    at = end + 1;
  }
}

}  // namespace

// The values are taken over even when parsing reports a failure, so the object shows what could be
// read; the return value and errors tell the caller about the rest. The name comes from the
// ".model" line, since the parser is given only the body.
int VCO_ELObject::LoadModelText(const std::string& text, const std::string& fileName, std::string& errors) {
  std::string name, body;
  SplitModelText(text, name, body);
  LibraryVCO library(GetTemplate() ? GetTemplate()->name.c_str() : GetName().c_str());
  library.SetTemplate(GetTemplate());
  const int ok = library.ParseModel(body.c_str(), fileName.c_str(), errors, 0);
  loading_ = true;
  TakeValuesFromLibrary(&library, 0);
  double outputType = 0;
  outputType_ = library.GetDouble("OutputType", outputType) ? static_cast<int>(outputType) : 0;
  SetModelName(name);
  loading_ = false;
  AfterLibraryLoad();
  return ok;
}

int VCO_ELObject::ValidateTuningTable(std::string& messages) {
  if (!interpolation_ || interpolation_->n < 1) return 1;
  std::string lines;
  const YAInterpolatingTable& t = *interpolation_;
  bool voltages = true, frequencies = true;
  // The first two points set the direction for the whole table. Frequencies of 100, 110, 110 pass,
  // because a flat stretch does not fall, while 100, 110, 105 fail.
  bool rising = t.n > 1 && t.y[1] > t.y[0];
  for (int i = 1; i < t.n; ++i) {
    // Voltages must strictly increase, so two points at the same voltage are refused. The negated
    // form also refuses NaN.
    if (!(t.x[i] > t.x[i - 1])) voltages = false;
    if (rising ? t.y[i] < t.y[i - 1] : t.y[i] > t.y[i - 1]) frequencies = false;
  }
  if (!voltages) lines += "   Voltages must be monotonic increasing\n";
  if (!frequencies) lines += "   Frequencies must be monotonic\n";
  if (lines.empty()) return 1;
  messages += "Invalid Tuning Table:\n" + lines;
  return 0;
}

int VCO_ELObject::ValidatePhaseNoiseTable(std::string& messages) {
  const int row = pnColumns_;
  if (pn_.n < 2 * row) return 0;
  std::string lines;
  bool order = true, range = true;
  // One step is a whole row of pnColumns_ values. With two carriers the rows start at 0, 3 and 6,
  // so each offset is compared with the one three places back, and both noise columns are held to
  // the range.
  for (int i = 0; i + row - 1 < pn_.n; i += row) {
    if (i > 0 && !(pn_[i] > pn_[i - row])) order = false;
    for (int k = 1; k < row; ++k)
      if (!(pn_[i + k] >= -200 && pn_[i + k] <= 0)) range = false;
  }
  if (!order) lines += "   Frequencies must be monotonic increasing\n";
  if (!range) lines += "   Phase Noise out of range -200dBc/Hz to 0dBc/Hz\n";
  if (lines.empty()) return 1;
  messages += "Invalid Phase Noise Table:\n" + lines;
  return 0;
}

// Checks what the chosen option of each selector demands. A required parameter that exists but is
// omitted adds a line and makes the result 0; the search goes on, so all such parameters are
// listed.
int VCO_ELObject::ValidateRequiredMembers(std::string& messages) {
  int valid = 1;
  for (YASymbol* child = FirstChild(); child; child = NextChild(child)) {
    const auto* selector = dynamic_cast<ELVariable*>(child);
    const ELTemplate* member = selector ? selector->GetTemplate() : nullptr;
    if (!member || member->kind != ELTemplate::kSelector) continue;
    // A VCXO is tuned by its pulling figures, whichever tuning law its text left selected.
    if (member->name == "Tuning Law" && GetType() == 1) continue;
    const int chosen = selector->GetOptionIndex();
    // The selections form a linked list, so the chosen one is reached by counting. An index past
    // the end leaves a null selection, and a negative one never moves; both are skipped on the
    // line after the loop.
    int at = 0;
    const ELSelection* selection = member->selections.head;
    for (; selection && at < chosen; selection = selection->next) ++at;
    if (!selection || chosen < 0) continue;
    const std::string& names = selection->requiredNames;
    // The names are separated by semicolons: "F1;F2" yields F1, then continues at index 3 with F2.
    // An empty entry ends the list.
    for (std::size_t from = 0; from < names.size();) {
      std::size_t end = names.find(';', from);
      if (end == std::string::npos) end = names.size();
      const std::string name = names.substr(from, end - from);
      from = end + 1;
      if (name.empty()) break;
      // The tables are checked as tables below.
      if (name == "TuningTable" || name == "PNTable") continue;
      for (YASymbol* other = FirstChild(); other; other = NextChild(other)) {
        const auto* v = dynamic_cast<ELVariable*>(other);
        // Required names are library names, which can differ from the editor's own. The comparison
        // therefore uses the template's libraryName, while the message shows the name the user
        // sees.
        if (!v || !v->GetTemplate() || v->GetTemplate()->libraryName != name) continue;
        if (v->IsOmitted()) {
          messages += "Variable \"" + v->GetName() + "\" must be defined\n";
          valid = 0;
        }
        break;
      }
    }
  }
  return valid;
}

// Appends to messages and carries on after a failure, so the user sees the faults together. Type
// 1, the VCXO, is left out of the law checks and has only its voltage range compared.
int VCO_ELObject::Validate(std::string& messages) {
  int valid = ValidateRequiredMembers(messages);
  if (IsVCOMode() && GetType() != 1) {
    const int law = GetTuningLaw();
    if (law == TUNINGTABLE && !ValidateTuningTable(messages)) valid = 0;
    if (law == DATASHEET_KV && InUse("V1") && InUse("V2")) {
      const double v1 = ValueOf("V1"), v2 = ValueOf("V2");
      if (!(v1 < v2)) {
        messages += "V1 must be <= V2\n";
        valid = 0;
      }
      if (InUse("F1") && InUse("F2") && InUse("Kv") && v1 != v2) {
        const double f1 = ValueOf("F1"), f2 = ValueOf("F2"), kv = ValueOf("Kv");
        // Average slope the range asks for. From 100 to 200 MHz over 0 to 10 V it is 10 MHz/V, so
        // a Kv of 5 MHz/V cannot span it. The condition above rules out equal voltages, which
        // would divide by zero here.
        const double slope = (f2 - f1) / (v2 - v1);
        if (std::fabs(slope) > std::fabs(kv)) {
          messages += "Kv too small to span (F1,F2) with voltage range (V1,V2)\n";
          valid = 0;
        }
        // Slope and Kv must have the same sign, which a negative product disproves. This is tested
        // apart from the size, so a slope of 10 with a Kv of -5 reports both faults.
        if (slope * kv < 0) {
          messages += f2 > f1 ? "Kv must be positive as F2 > F1\n" : "Kv must be negative as F2 < F1\n";
          valid = 0;
        }
      }
    }
  }
  if (IsVCOMode() && GetType() == 1 && InUse("V1") && InUse("V2") && !(ValueOf("V1") < ValueOf("V2"))) {
    messages += "V1 must be <= V2\n";
    valid = 0;
  }
  if (GetPhaseNoiseKind() == PN_TABLE && !ValidatePhaseNoiseTable(messages)) valid = 0;
  return valid;
}

void VCO_ELObject::WriteTable(std::ostream& out, const char* key, const Vector<double>& values,
                              double divisor, int columns) {
  out << key << " = {\n";
  // The first column is written as it is and the divisor applies to the others, as voltages and
  // offsets have no scale. Every row but the last ends in a comma: two tuning rows at a divisor of
  // 1e6 give "0,100," and then "5,200".
  for (int i = 0; i + columns - 1 < values.n; i += columns) {
    out << CellText(values[i]);
    for (int c = 1; c < columns; ++c) out << "," << CellText(values[i + c] / divisor);
    out << (i + columns < values.n ? ",\n" : "\n");
  }
  out << "}\n";
}

// Writes the parameters that belong to the selected type, law and noise kind, so that values left
// from another choice do not reach the text. A result of 0 means a value could not be written, but
// text is still replaced with all that was.
int VCO_ELObject::WriteModelText(std::string& text) {
  std::ostringstream out;
  int ok = 1;
  auto number = [&](const char* name, double divisor) {
    if (Variable(name) && !WriteNumber(name, out, divisor)) ok = 0;
  };
  auto words = [&](const char* name) {
    if (Variable(name) && Variable(name)->GetTemplate() && !WriteText(name, out)) ok = 0;
  };
  const std::string name = ModelName();
  out << ".model " << (IsIdentifier(name) ? name : "\"" + name + "\"") << "\n";
  words("Manufacturer");
  words("ManufWWW");
  words("Webpage");
  double d = 1;
  // The divisor for the frequencies below. With "fscale" at 1e6, a stored 1e8 is written as 100,
  // and the reader needs the scale to restore it. Without "fscale" the frequencies go out in Hz,
  // divided by 1.
  if (InUse("fscale")) {
    number("fscale", 1);
    d = FrequencyScale();
  }
  if (!IsVCOMode()) number("Frequency", 1);
  if (IsVCOMode()) {
    const int law = GetTuningLaw();
    // The type is asked before the law: a VCXO is written by its specification type, and its law
    // matters only for the tuning table and the centre frequency.
    if (GetType() == 1) {
      if (GetSpecType() == 1) {
        number("Freq", d);
        number("V1", 1);
        number("V2", 1);
        number("VCXO Fpull", 1);
        if (law == TUNINGTABLE) WriteTable(out, "TuningTable", tuning_, d, 2);
      } else {
        // Given by its centre and pull range alone it reads as "VCXO pulling", and keeps its centre.
        if (law == VCXO_PULLING) number("f(V0)", d);
        number("F1", d);
        number("F2", d);
        number("V1", 1);
        number("V2", 1);
        number("VCXO Fpull", 1);
        number("Kv ppm", 1);
      }
    } else if (law == IDEAL) {
      number("Kv", d);
      number("V0", 1);
      number("f(V0)", d);
    } else if (law == TWOPOINT) {
      // Without these four the model would read back under another law.
      number("F1", d);
      number("F2", d);
      number("V1", 1);
      number("V2", 1);
    } else if (law == MULTIBAND) {
      number("Kv", d);
      number("V0", 1);
      number("f(V0)", d);
      number("F1", d);
      number("F2", d);
      number("V1", 1);
      number("V2", 1);
      number("Fmin", d);
      number("Fmax", d);
      if (InUse("Multiband")) {
        Vector<double> bands;
        Number("Multiband")->GetAllowedValues(&bands);
        // Six figures a band, as the program's reader takes them; they are kept as read (the reader
        // scales the frequencies among them itself).
        out << "Multiband = {\n";
        // Commas go between all figures, while line breaks follow every sixth and the last. Twelve
        // figures make two lines of six, the first ending in a comma.
        for (int i = 0; i < bands.n; ++i)
          out << CellText(bands[i]) << (i + 1 < bands.n ? "," : "")
              << ((i + 1) % 6 == 0 || i + 1 == bands.n ? "\n" : "");
        out << "}\n";
      }
      // No option bits is the reader's default; written, the key alone would make the model multiband.
      double bits = 0;
      if (InUse("MultibandModel") && Variable("MultibandModel")->GetNumericValue(&bits) && bits != 0)
        out << "MultibandModel = " << CellText(bits) << "\n";
    } else if (law == VCXO_PULLING) {
      number("f(V0)", d);
      number("F1", d);
      number("F2", d);
      number("V1", 1);
      number("V2", 1);
      number("VCXO Fpull", 1);
      number("Kv", d);
    } else if (law == TUNINGTABLE || law == DATASHEET_KV) {
      number("Kv", d);
      number("F1", d);
      number("F2", d);
      number("V1", 1);
      number("V2", 1);
      if (law == TUNINGTABLE) WriteTable(out, "TuningTable", tuning_, d, 2);
    }
    number("Input Cap.", 1);
  }
  // The kind itself is not written as a key; it shows in which parameters appear. With no phase
  // noise selected this part of the text stays empty.
  switch (GetPhaseNoiseKind()) {
    case TWO_CORNER:
      number("PN Floor", 1);
      number("Corner Freq.", 1);
      number("Flicker Corner", 1);
      break;
    case POINT_FLOOR:
      number("PN Floor", 1);
      number("PN Level", 1);
      number("  at frequency", 1);
      number("Flicker Corner", 1);
      break;
    case LEESON:
      // The form is chosen by "QLoaded" and its Q read from "Qloaded" (a lenient reader takes either):
      // both are written, with the Q the graph shows where one was not given, so that the text reads
      // back as this form with this Q whichever way it is read.
      if (InUse("QLoaded"))
        number("QLoaded", 1);
      else if (Variable("QLoaded") && !WriteNumberAs("QLoaded", LoadedQ(), out, 1))
        ok = 0;
      if (Variable("Qloaded") && !WriteNumberAs("Qloaded", LoadedQ(), out, 1)) ok = 0;
      number("Pout", 1);
      number("NF", 1);
      number("LeesonFreq", 1);
      break;
    case PN_TABLE:
      // The carriers are written only for a table with several noise columns, where they tell
      // which column belongs to which carrier. Noise values use a divisor of 1, since "fscale"
      // concerns frequencies of the oscillator only.
      if (pnColumns_ > 2) {
        out << "PNMeasFreq = {";
        for (int k = 0; k < pnCarriers_.n; ++k) out << (k ? ", " : "") << CellText(pnCarriers_[k]);
        out << "}\n";
      }
      WriteTable(out, "PNTable", pn_, 1, pnColumns_);
      number("PN Floor", 1);
      break;
    default:
      break;
  }
  if (IsVCOMode()) {
    if (GetType() == 1) {
      number("Stability", 1);
      number("Tmin", 1);
      number("Tmax", 1);
    } else {
      number("Power", 1);
    }
  }
  if (outputType_ >= 1 && outputType_ <= 5)
    out << "OutputType = " << kOutputTypeNames[outputType_ - 1] << "\n";
  number("Slew Rate", 1);
  number("Output Vpp", 1);
  number("Vcc", 1);
  number("Icc", 1);
  out << ".endmodel\n";
  text = out.str();
  return ok;
}

// Computes one frequency for each voltage. The results are gathered in a vector of their own, so a
// return of 0 leaves the caller's frequencies as they were. A VCXO has a curve only when it is
// given by a tuning table.
int VCO_ELObject::TuningLawAt(const Vector<double>& volts, Vector<double>& frequencies) {
  if (!IsVCOMode() || (GetType() == 1 && GetTuningLaw() != TUNINGTABLE)) return 0;
  const int law = GetTuningLaw();
  if (law == TUNINGTABLE && (!interpolation_ || interpolation_->n < 2)) return 0;
  Vector<double> f(volts.n);
  const double kv = ValueOf("Kv"), v0 = ValueOf("V0"), f0 = ValueOf("f(V0)");
  const double v1 = ValueOf("V1"), v2 = ValueOf("V2"), f1 = ValueOf("F1"), f2 = ValueOf("F2");
  // Slope between the two end points, taken as 0 when their voltages coincide, which avoids a
  // division by zero.
  const double s = std::fabs(v2 - v1) > 1e-100 ? (f2 - f1) / (v2 - v1) : 0;
  for (int i = 0; i < volts.n; ++i) {
    const double v = volts[i];
    switch (law) {
      case IDEAL:
        f[i] = (v - v0) * kv + f0;
        break;
      case TWOPOINT:
        // The straight line through (V2, F2) with slope s. From 100 MHz at 0 V to 200 MHz at 10 V,
        // s is 10 MHz/V and 5 V gives 50 + (200 - 100) = 150 MHz.
        f[i] = v * s + (f2 - v2 * s);
        break;
      case TUNINGTABLE:
        f[i] = interpolation_->Evaluate(v, nullptr);
        break;
      case DATASHEET_KV:
        // Kv sets the slope and the middle of both ranges the position, so the ends need not be
        // met. For 0 to 10 V, 100 to 200 MHz and a Kv of 12 MHz/V, 10 V gives 5 * 12 + 150 = 210
        // MHz.
        f[i] = (v - (v1 + v2) / 2) * kv + (f1 + f2) / 2;
        break;
      default:
        return 0;
    }
  }
  frequencies = f;
  return 1;
}

namespace {

constexpr std::uint32_t kTitled = 0x1000000;
constexpr std::uint32_t kNotDrawable = 0x2000000;

// Leaves a result that still matches its range in length, filled with zeros and flagged, so that
// no curve of an earlier calculation remains. It returns 0 so callers can pass the failure
// straight on.
int Undrawable(YARealResult& r) {
  const YARange* range = r.GetXRange();
  r.values.dimension(range ? range->GetCount() : 0);
  r.values.Fill(0);
  r.flags |= kNotDrawable;
  return 0;
}

}  // namespace

YAResult* VCO_ELObject::CreateResult(int typeCode, int) {
  return CreateResult(typeCode, static_cast<const YARange*>(nullptr));
}

YAResult* VCO_ELObject::CreateResult(int typeCode, const YARange* range) {
  if (typeCode != 0 && typeCode != 2) return nullptr;
  // The result works on its own copy, so replacing the range during a calculation does not touch
  // the caller's object. Without a given range one is chosen by type code; codes other than 0 and
  // 2 were turned away above.
  YARange* r = range ? range->Clone() : nullptr;
  if (!r && typeCode == 2) r = new YALogarithmicRange(100, 1e8, 10, 1);
  if (!r) {
    const int law = GetTuningLaw();
    r = law == TWOPOINT || law == DATASHEET_KV
            ? static_cast<YARange*>(new YALinearRange(ValueOf("V1"), ValueOf("V2"), 60))
            : new YALinearRange(0, 30, 60);
  }
  auto* result =
      new YARealResult(typeCode == 0 ? "TuningLaw" : "PhaseNoise", this, typeCode, typeCode == 2 ? 5 : 3, 0);
  result->SetXRange(r);
  return KeepCreatedResult(result);
}

int VCO_ELObject::CalculateResult(YAResult* result, int) {
  auto* r = dynamic_cast<YARealResult*>(result);
  if (!r) return 0;
  if (r->typeCode == 0) return CalculateTuningLaw(*r);
  if (r->typeCode == 2) return CalculatePhaseNoise(*r);
  return 0;
}

int VCO_ELObject::CalculateTuningLaw(YARealResult& r) {
  if (!IsVCOMode() || (GetType() == 1 && GetTuningLaw() != TUNINGTABLE)) return Undrawable(r);
  const int law = GetTuningLaw();
  // An ideal-Kv model with a tuning range is drawn over it, not over a range it cannot tune.
  const bool spans = InUse("V1") && InUse("V2") && ValueOf("V1") < ValueOf("V2");
  // The range is chosen anew at each calculation, so edited voltages take effect. Fixed ranges
  // from the user come first, then the model's own span, then 0 to 30 V.
  if (ranges_.fixedRanges)
    r.SetXRange(new YALinearRange(ranges_.startVolts, ranges_.stopVolts, ranges_.points));
  else if (law == TWOPOINT || law == DATASHEET_KV || (law == IDEAL && spans))
    r.SetXRange(new YALinearRange(ValueOf("V1"), ValueOf("V2"), 60));
  else
    r.SetXRange(new YALinearRange(0, 30, 60));
  if (law == TUNINGTABLE) {
    if (!interpolation_ || interpolation_->n < 2) return Undrawable(r);
    // A tuning table overrides the range chosen above, fixed ones included: the plot runs from its
    // first to its last voltage with as many points as the table has.
    r.SetXRange(
        new YALinearRange(interpolation_->x[0], interpolation_->x[interpolation_->n - 1], interpolation_->n));
  }
  const YARange* range = r.GetXRange();
  Vector<double> volts(range->GetCount());
  for (int i = 0; i < volts.n; ++i) volts[i] = range->ValueAt(i);
  if (!TuningLawAt(volts, r.values)) return Undrawable(r);
  // The same result object may have been flagged while the model was incomplete, so the mark has
  // to be taken off once a curve exists.
  r.flags &= ~kNotDrawable;
  r.flags |= kTitled | 0x3;
  r.caption = ModelName() + ":   Frequency vs Volts";
  r.xTitle = "Voltage";
  r.yTitle = "Frequency";
  r.xUnits = "V";
  r.yUnits = "Hz";
  return 1;
}

int VCO_ELObject::CalculatePhaseNoise(YARealResult& r) {
  r.caption = ModelName() + ":  Phase Noise";
  r.flags |= kTitled;
  r.xTitle = "Offset Frequency";
  r.yTitle = "Phase Noise";
  r.xUnits = "Hz";
  r.yUnits = "dBc/Hz";
  const YARange* range = r.GetXRange();
  // A logarithmic range is replaced by the current graph settings, so a change of these shows at
  // the next calculation. A linear range is kept as given.
  if (!range || range->IsLogarithmic())
    r.SetXRange(new YALogarithmicRange(ranges_.phaseNoiseStart, ranges_.phaseNoiseStop, 10, 1));
  noise_.Evaluate(*r.GetXRange(), r.values);
  return 1;
}
