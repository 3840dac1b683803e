// Moving a model's text between the library and the "Text" page.
#include "libraryeditor/VCOLibWBDoc.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "dataflow/CEdListView.h"
#include "design/OscillatorData.h"
#include "design/VCOContext.h"
#include "foundation/Exceptions.h"
#include "library/ModelKeyReading.h"
#include "library/RefLibManager.h"
#include "library/VCOLibManager.h"
#include "libraryeditor/LibraryTableSheet.h"
#include "libraryeditor/LibraryTextPage.h"
#include "libraryeditor/PastedTable.h"
#include "presentation/PlotDocContext.h"
#include "schematic/CYADoc.h"
#include "schematic/YADrawOptions.h"

// Edits the current library model in one of two ways: through the embedded object model_, with its
// parameter list and tables, or as plain text on the text page. LoadCurrentModel makes that choice
// and IsModelObjectInUse reports it to the other methods. StoreCurrentModel checks the edits and
// writes them back to the library entry's text, while OnRecalcComplete refreshes the page from the
// object. Pasted tables and table properties change model_, set the modified flag and then
// recalculate. mode_ selects the template, the reader, the dialog title and the plots.
VCOLibWBDoc::VCOLibWBDoc(LibraryDocPrompts* prompts, bool referenceMode)
    : LibraryWBDoc(prompts),
      mode_(referenceMode ? kReferenceMode : kVCOMode),
      templateName_(referenceMode ? "REF" : "VCO"),
      model_(std::make_unique<VCO_ELObject>(templateName_.c_str(), this)) {
  AddEmbeddedChild(model_.get());
  // Values taken from a model text count as the user's own.
  model_->SetLibraryEditable(1);
  model_->SetTemplate(nullptr);
}

// model_ owns the object that the constructor added as a child, so it must leave the child list
// here, before the member's own destructor frees it.
VCOLibWBDoc::~VCOLibWBDoc() { RemoveChild(model_.get()); }

// Parses the text into a throwaway record, so neither model_ nor the library entry changes. An
// empty result means the text was read; position stays -1 unless a syntax error supplies one.
std::string VCOLibWBDoc::CheckModelText(const std::string& text, int& position) {
  position = -1;
  std::string name;
  try {
    if (mode_ == kVCOMode) {
      VCOLibManager reader;
      VCOContext record;
      reader.ParseModel(text.c_str(), record, 0);
    } else {
      RefLibManager reader;
      OscillatorData record;
      reader.ParseModelText(text.c_str(), record);
    }
  } catch (const BadSyntax& e) {
    position = e.position;
    // The message names the model by its first line without the ".model " prefix and trailing
    // blanks: ".model ABC\r\n" gives "ABC".
    std::string model = text.substr(0, text.find('\n'));
    if (model.compare(0, 7, ".model ") == 0) model = model.substr(7);
    while (!model.empty() && (model.back() == '\r' || model.back() == ' ')) model.pop_back();
    return modelkeys::SyntaxErrorText(model, e, true);
  } catch (const XError& e) {
    return e.message;
  }
  return {};
}

void VCOLibWBDoc::OnGraphRanges(const VCOGraphRanges& ranges) {
  model_->GraphRanges() = ranges;
  RecalcAllKeepingFlags();
}

// Runs three checks in turn: the block structure, reading under the template, and the model's own
// rules. Validate looks at model_, so the page must be loaded into it first; model_ is therefore
// overwritten even though the library entry is not. Callers make sure that textPage_ is set.
int VCOLibWBDoc::CheckPageText() {
  // The page must hold one model the main program can read, and nothing after it.
  int blocks = 0;
  const std::string problem = CheckLibraryText(textPage_->PageText(), &blocks);
  if (!problem.empty() || blocks != 1) {
    Prompts().Message(problem.empty() ? std::string("The Text page must hold exactly one model, from its "
                                                    ".model line to its .endmodel line.")
                                      : problem);
    return 0;
  }
  std::string errors;
  if (!model_->LoadModelText(textPage_->PageText(), Title(), errors)) {
    Prompts().Message(errors);
    return 0;
  }
  std::string lines;
  if (!model_->Validate(lines)) {
    Prompts().Message(lines);
    return 0;
  }
  return 1;
}

int VCOLibWBDoc::CheckModelObject() {
  std::string lines;
  if (model_->Validate(lines)) return 1;
  Prompts().Message(lines);
  return 0;
}

// Returns 1 when the current model may be left. An unedited text page passes without a check, so a
// model whose stored text does not parse can still be viewed and left.
int VCOLibWBDoc::ValidateCurrentModel() {
  if (!CurrentModel()) return 1;
  if (IsModelObjectInUse()) return CheckModelObject();
  // A model shown as text: an edited text must read under the template and pass the model's checks
  // before it may be left.
  if (!textPage_ || !textPage_->IsPageModified()) return 1;
  return CheckPageText();
}

namespace {

// The keys a model text assigns: lines "key = ..." of its body.
std::set<std::string> AssignedKeys(const std::string& text) {
  std::set<std::string> keys;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::size_t i = text.find_first_not_of(" \t", at);
    // A blank line makes i stop at its line feed, or become npos at the end of the text, and both
    // fail the i < end test. Lines such as ".model X" drop out because they begin with neither a
    // letter nor an underscore.
    if (i < end && (std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_')) {
      std::size_t e = i;
      while (e < end && (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '_')) ++e;
      const std::size_t eq = text.find_first_not_of(" \t", e);
      if (eq < end && text[eq] == '=') keys.insert(text.substr(i, e - i));
    }
    at = end + 1;
  }
  return keys;
}

}  // namespace

void VCOLibWBDoc::LoadCurrentModel() {
  // Text mode is the starting state, so the early return without a current model leaves the object
  // out of use.
  SetModelObjectInUse(0);
  if (!CurrentModel()) return;
  bool useObject = false;
  if (CurrentModel()->text.empty()) {
    // A model made by New: the template's defaults under its name.
    model_->ResetToDefaults();
    model_->SetModelName(CurrentModel()->name);
    std::string text;
    model_->WriteModelText(text);
    CurrentModel()->text = text;
    useObject = true;
  } else {
    std::string errors;
    const int parsed = model_->LoadModelText(CurrentModel()->text, Title(), errors);
    // A model whose text does not parse is shown as its text, with what is wrong in it.
    if (!parsed && !errors.empty()) Prompts().Message(errors);
    if (parsed) {
      // The parameter list edits a model only when the writer keeps every key its text has: a model
      // with keys the editor does not write is edited as its text, so that saving loses nothing.
      std::string written;
      const std::set<std::string> had = AssignedKeys(CurrentModel()->text);
      if (model_->WriteModelText(written)) {
        const std::set<std::string> kept = AssignedKeys(written);
        // True when each key of the old text is also in the written one; extra written keys do no
        // harm. With A, B, C before and A, B after, C would be lost, so the model is shown as
        // text. std::includes needs sorted ranges, which std::set provides.
        useObject = std::includes(kept.begin(), kept.end(), had.begin(), had.end());
      }
    }
  }
  SetModelObjectInUse(useObject ? 1 : 0);
  model_->SetTablesReadOnly(useObject ? std::string() : std::string(kTextModelTables));
  if (noiseView_) {
    // The offset column, then one noise column for every carrier the table was measured at.
    const int columns = model_->PhaseNoiseColumns() + 1;
    // Two noise columns give three list columns, with widths 14, 20 and 20. The columns are set
    // again only when their number differs from what the list has.
    std::vector<int> widths(static_cast<std::size_t>(columns), 20);
    widths[0] = 14;
    if (noiseView_->GetColumnCount() != columns) {
      noiseView_->SetColumns(columns, widths.data(), widths.data(), columns, 0);
      // The rows are made again for the columns the list now has.
      model_->RebuildTableRows(model_->PhaseNoiseTable());
    }
  }
  // Either view may be null after DetachTableViews; dynamic_cast then yields null and the hint is
  // skipped.
  for (CEdListView* view : {tuningView_, noiseView_})
    if (auto* sheet = dynamic_cast<LibraryTableSheet*>(view))
      sheet->SetHintText(useObject ? (view == tuningView_ ? kTuningTableHint : "") : kTextModelTables);
  if (!textPage_) return;
  textPage_->SetPageText(CurrentModel()->text);
  // Cleared after the text is set, because ValidateCurrentModel and StoreCurrentModel take this
  // flag to mean that the user has edited the page.
  textPage_->SetPageModified(false);
}

// While the object is in use the page only mirrors it, so its text is written anew after a
// recalculation. The library entry keeps its old text until StoreCurrentModel runs.
void VCOLibWBDoc::OnRecalcComplete() {
  if (IsModelObjectInUse() && CurrentModel() && textPage_) {
    std::string text;
    model_->WriteModelText(text);
    textPage_->SetPageText(text);
    textPage_->SetPageModified(false);
  }
  if (observer_) observer_();
}

// Returns 0 only when a check or the writer fails, and the entry's text is then unchanged. With no
// current model, or an unedited text page, there is nothing to store and the result is 1.
int VCOLibWBDoc::StoreCurrentModel() {
  if (CurrentModel() && IsModelObjectInUse()) {
    if (!CheckModelObject()) return 0;
    std::string text;
    if (!model_->WriteModelText(text)) return 0;
    CurrentModel()->text = text;
    return 1;
  }
  if (CurrentModel() && textPage_ && textPage_->IsPageModified()) {
    if (!CheckPageText()) return 0;
    CurrentModel()->text = textPage_->PageText();
    textPage_->SetPageModified(false);
  }
  return 1;
}

int VCOLibWBDoc::TextPageModified() const { return textPage_ && textPage_->IsPageModified() ? 1 : 0; }

void VCOLibWBDoc::OnInitialised() {
  if (!CurrentModel() && textPage_) {
    textPage_->SetPageText("");
    textPage_->SetPageModified(false);
  }
  if (observer_) observer_();
}

namespace {

bool IsIdentifier(const std::string& name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// The maker is called Manuf in a model's text but Manufacturer as a variable of model_; the two
// web page keys have the same name in both.
constexpr const char* kMakerKey = "Manuf";
constexpr const char* kMakerWebKey = "ManufWWW";
constexpr const char* kProductWebKey = "Webpage";

// The line of `text` that assigns `key` ("key = ..."): its start and end (before the line feed); npos
// when there is none.
std::pair<std::size_t, std::size_t> KeyLine(const std::string& text, const std::string& key) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::size_t i = text.find_first_not_of(" \t", at);
    if (i < end && text.compare(i, key.size(), key) == 0) {
      // Requiring "=" straight after the key and any blanks keeps a shorter key from matching a
      // longer one: looking for Manuf, the line ManufWWW = "x" is passed over because a W follows.
      const std::size_t eq = text.find_first_not_of(" \t", i + key.size());
      if (eq < end && text[eq] == '=') return {at, end};
    }
    at = end + 1;
  }
  return {std::string::npos, std::string::npos};
}

// The quoted text a key of a model text is given; empty when it has none.
std::string TextKeyValue(const std::string& text, const std::string& key) {
  const auto [start, end] = KeyLine(text, key);
  if (start == std::string::npos) return {};
  const std::size_t open = text.find('"', start);
  if (open == std::string::npos || open >= end) return {};
  const std::size_t close = text.find('"', open + 1);
  // Both quotes must lie on the key's own line; otherwise the search could pick up a quote from a
  // later line and return text belonging to another key.
  if (close == std::string::npos || close > end) return {};
  return text.substr(open + 1, close - open - 1);
}

// Gives a key of a model text a quoted value: its line is replaced, or added after the ".model" line; an
// empty value removes the line.
void SetTextKey(std::string& text, const std::string& key, const std::string& value) {
  const auto [start, end] = KeyLine(text, key);
  const std::string line = key + " = \"" + value + "\"";
  // Removing a line takes its line feed along, unless it is the last line and has none. Replacing
  // stops before the line feed, so the following line stays separate.
  if (start != std::string::npos) {
    if (value.empty())
      text.erase(start, end < text.size() ? end - start + 1 : end - start);
    else
      text.replace(start, end - start, line);
    return;
  }
  if (value.empty()) return;
  const std::size_t lf = text.find('\n');
  if (lf == std::string::npos) return;
  text.insert(lf + 1, line + "\n");
}

// The ".model" line of a model shown as text follows its new name, so that reading the library again
// finds the name the user gave.
void RenameModelLine(LibraryModel& model) {
  std::string& text = model.text;
  if (text.compare(0, 6, ".model") != 0) return;
  const std::size_t lf = text.find('\n');
  // A name such as ABC_1 is written bare, while A-1 is not an identifier and becomes "A-1" in
  // quotes. The rest of the text from the first line feed on is kept.
  const std::string name = IsIdentifier(model.name) ? model.name : "\"" + model.name + "\"";
  text = ".model " + name + (lf == std::string::npos ? std::string("\n") : text.substr(lf));
}

}  // namespace

int VCOLibWBDoc::EditModelInfo(LibraryModel* model) {
  if (!model) return 0;
  // Edits of a model shown as text are stored first: a text that cannot be stored stops the dialog, so
  // that nothing typed is lost to a reload.
  if (model == CurrentModel() && !IsModelObjectInUse() && textPage_ && textPage_->IsPageModified() &&
      !StoreCurrentModel())
    return 0;
  const bool object = model == CurrentModel() && IsModelObjectInUse();
  LibraryModelEditInfoDialog record;
  record.title = mode_ == kVCOMode ? "Edit VCO Model Info" : "Edit Reference Model Info";
  record.modelName = model->name;
  // Without a Manufacturer variable in the template, a model shown as text has only its name
  // edited here.
  const bool hasInfo = model_->Variable("Manufacturer") != nullptr;
  if (object) {
    model_->GetValueText("Manufacturer", &record.maker);
    model_->GetValueText("ManufWWW", &record.makerWebPage);
    model_->GetValueText("Webpage", &record.productWebPage);
  } else if (hasInfo) {
    record.maker = TextKeyValue(model->text, kMakerKey);
    record.makerWebPage = TextKeyValue(model->text, kMakerWebKey);
    record.productWebPage = TextKeyValue(model->text, kProductWebKey);
  }
  std::vector<std::string> others;
  CollectOtherNames(others, model);
  record.existingNames = &others;
  record.duplicateMessage = kDuplicateNameMessage;
  if (!Prompts().EditInfo(record)) return 0;
  if (object) {
    model->name = record.modelName;
    model_->SetModelName(record.modelName);
    model_->SetValueText("Manufacturer", record.maker.c_str());
    model_->SetValueText("ManufWWW", record.makerWebPage.c_str());
    model_->SetValueText("Webpage", record.productWebPage.c_str());
    RecalcAll();
    return 1;
  }
  // The keys are changed in a copy, so a refused value returns with the entry's text and name as
  // they were.
  std::string text = model->text;
  if (hasInfo) {
    for (const std::string* value : {&record.maker, &record.makerWebPage, &record.productWebPage}) {
      // TextKeyValue ends a value at the next quote and KeyLine works line by line, so either
      // character would cut the value short when read back. A null character would end the text
      // early where it is passed on as a C string.
      if (value->find_first_of("\"\r\n") != std::string::npos || value->find('\0') != std::string::npos) {
        Prompts().Message("A model's information cannot hold a double quote or a line break.");
        return 0;
      }
    }
    SetTextKey(text, kMakerKey, record.maker);
    SetTextKey(text, kMakerWebKey, record.makerWebPage);
    SetTextKey(text, kProductWebKey, record.productWebPage);
  }
  model->text = text;
  model->name = record.modelName;
  // The name must be set before this call, which builds the new first line from it.
  // LoadCurrentModel comes last, so that model_ and the page take up the finished text.
  RenameModelLine(*model);
  if (model == CurrentModel()) LoadCurrentModel();
  return 1;
}

void VCOLibWBDoc::OnCopyTuningTable(LibraryClipboard& clipboard) {
  std::string text;
  model_->GetTuningTableText(text);
  clipboard.SetText(text);
}

void VCOLibWBDoc::OnCopyPhaseNoiseTable(LibraryClipboard& clipboard) {
  std::string text;
  model_->GetPhaseNoiseTableText(text);
  clipboard.SetText(text);
}

int VCOLibWBDoc::OnPasteTuningTable(LibraryClipboard& clipboard, TuningPasteAsker& asker) {
  std::string text;
  if (!CanPasteTuningTable() || !clipboard.GetText(text)) return 0;
  std::vector<double> values;
  std::string message;
  if (!CheckPastedTable(text, PastedTableKind::kTuning, values, message)) {
    if (!message.empty()) Prompts().Message(message);
    return 0;
  }
  int unit = model_->GetFrequencyUnitIndex();
  if (!asker.AskUnit(values, unit)) return 0;
  // Values run row by row, so odd indexes are frequencies and only they are scaled. With unit 2, a
  // pasted row of 5 and 100 is stored as 5 and 1e8.
  const double factor = unit == 1 ? 1e3 : unit == 2 ? 1e6 : unit == 3 ? 1e9 : 1;
  Vector<double> table(static_cast<int>(values.size()));
  for (int i = 0; i < table.n; ++i)
    table[i] = i % 2 ? values[static_cast<std::size_t>(i)] * factor : values[static_cast<std::size_t>(i)];
  model_->SetTuningTable(table);
  model_->SetFrequencyUnit(unit, 1, 0);
  SetModifiedFlag(true);
  RecalcAll();
  return 1;
}

int VCOLibWBDoc::OnPastePhaseNoiseTable(LibraryClipboard& clipboard) {
  std::string text;
  if (!clipboard.GetText(text)) return 0;
  std::vector<double> values;
  std::string message;
  if (!CheckPastedTable(text, PastedTableKind::kPhaseNoise, values, message)) {
    if (!message.empty()) Prompts().Message(message);
    return 0;
  }
  Vector<double> table(static_cast<int>(values.size()));
  for (int i = 0; i < table.n; ++i) table[i] = values[static_cast<std::size_t>(i)];
  if (model_->GetPhaseNoiseKind() != VCO_ELObject::PN_TABLE) return 1;
  model_->SetPhaseNoiseTable(table);
  SetModifiedFlag(true);
  RecalcAll();
  return 1;
}

namespace {

void ApplyRows(VCO_ELObject& model, ELTable& table, int which, int changeRows, int rows, int dataOption) {
  if (!changeRows) {
    table.NotifyOwner();
    return;
  }
  // Resizing is needed for a new row count or a chosen data option; 10 rows requested for a table
  // of 10 with option 0 only notifies the owner.
  if (rows != table.GetRows() || dataOption != 0)
    model.ResizeTable(which, rows, dataOption);
  else
    table.NotifyOwner();
}

}  // namespace

void VCOLibWBDoc::ApplyTuningTableProperties(int unit, int headingOnly, int changeRows, int rows,
                                             int dataOption) {
  model_->SetFrequencyUnit(unit, 1, headingOnly);
  ApplyRows(*model_, model_->TuningTable(), 1, changeRows, rows, dataOption);
  SetModifiedFlag(true);
  RecalcAll();
}

void VCOLibWBDoc::ApplyPhaseNoiseTableProperties(int changeRows, int rows, int dataOption) {
  ApplyRows(*model_, model_->PhaseNoiseTable(), 2, changeRows, rows, dataOption);
  SetModifiedFlag(true);
  RecalcAll();
}

void VCOLibWBDoc::InitDocument() { InitDocumentEditorForm(); }

CEdListView* VCOLibWBDoc::CreateTablePage(const char* name, int kind, const char* hint) {
  CEdListView* view = CreateListPage(name);
  if (!view) return nullptr;
  if (auto* sheet = dynamic_cast<LibraryTableSheet*>(view)) {
    sheet->SetSheetKind(kind);
    if (hint) sheet->SetHintText(hint);
  }
  // Both tables start with three columns; LoadCurrentModel later fits the noise list to the
  // model's own number of noise columns.
  const int widths[] = {14, 20, 20};
  view->SetColumns(3, widths, widths, 3, 0);
  // As the parameter list: grid lines, tree lines and the frames of editable cells.
  view->SetListStyle(0x0C, 0);
  view->SetListStyle(0x11, 0);
  if (kind == 0)
    model_->AttachTuningTableView(view);
  else
    model_->AttachPhaseNoiseTableView(view);
  return view;
}

void VCOLibWBDoc::CreatePages(char commandLetter, const std::string& commandModel) {
  // graphs_ also marks the pages as made: once BuildGraphs has set it, a further call goes
  // straight to the base class and adds no second set.
  if (!graphs_) {
    tuningView_ = CreateTablePage("Tuning Table", 0, kTuningTableHint);
    noiseView_ = CreateTablePage("Phase Noise Table", 1, nullptr);
    BuildGraphs();
  }
  LibraryWBDoc::CreatePages(commandLetter, commandModel);
}

void VCOLibWBDoc::FlushEdits() {
  for (CEdListView* view : {GetParameterListView(), noiseView_, tuningView_})
    if (view) view->TakeFocusFromEditor();
}

// The model is detached from the views before the pointers are dropped. FlushEdits and
// LoadCurrentModel test for null, so both may still run afterwards.
void VCOLibWBDoc::DetachTableViews() {
  model_->AttachTuningTableView(nullptr);
  model_->AttachPhaseNoiseTableView(nullptr);
  tuningView_ = nullptr;
  noiseView_ = nullptr;
}

CYADoc* VCOLibWBDoc::BuildGraphs() {
  graphs_ = AddSheet("Graphs");
  if (!graphs_) return nullptr;
  YADrawOptions options;
  options.docDelegate = &graphs_->GetDelegate();
  struct Plot {
    const char* path;
    const char* title;
    int helpId;
    DrawRect frame;
  };
  // The two VCO frames are stacked: the first runs from 0 down to -700 and the second from there
  // to -1400. Reference mode has no tuning law and so gets the phase noise plot alone.
  const Plot vco[] = {{"VCO.PhaseNoise", "VCO Phase Noise", 20700, {100, 0, 900, -700}},
                      {"VCO.TuningLaw", "VCO Freq vs Volts", 20701, {100, -700, 900, -1400}}};
  const Plot ref[] = {{"REF.PhaseNoise", "Reference Phase Noise", 20700, {100, 0, 900, -700}}};
  const Plot* plots = mode_ == kVCOMode ? vco : ref;
  const int count = mode_ == kVCOMode ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    auto* plot = new PlotDocContext(options, plots[i].path, plots[i].title, plots[i].helpId);
    plot->SetFrameRect(plots[i].frame);
    graphs_->AddObject(plot);
  }
  SetInitialising(false);
  graphs_->AttachObjects();
  // Cleared last, so that adding and attaching the plots does not leave the new sheet marked as
  // modified.
  graphs_->SetModifiedFlag(false);
  return graphs_;
}
