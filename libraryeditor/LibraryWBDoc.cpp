// The library file form as the editor reads and writes it, and the commands on its models.
#include "libraryeditor/LibraryWBDoc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "dataflow/YARecalcManager.h"
#include "foundation/Exceptions.h"
#include "library/LibraryBlockIndex.h"
#include "library/LibraryFileErrorDlg.h"
#include "library/LibraryHost.h"
#include "library/YALibraryParser.h"
#include "libraryeditor/CYAApp.h"
#include "platform/core/ReadFile.h"
#include "platform/core/SaveFile.h"
#include "presentation/YARichEditDoc.h"

namespace {

// Reads a library file into a header and a list of model blocks, writes it back, and runs the
// commands that select, add, copy, rename and delete models. Each entry owns its model and the
// text that follows it, while current_ only points into that list and must be cleared before its
// model is freed. Moving to another model goes through SelectModel, which stores the edits of the
// old one first and stays there if that fails. Saving normalises the texts, checks that the result
// can be read again and only then touches the file.
std::string LineMessage(const char* format, int line) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, line);
  return buf;
}

// The parser's position travels in the exception, so it must be taken before the parser moves on.
[[noreturn]] void Fail(const YALibraryParser& parser, const char* format, int line) {
  throw BadSyntax(parser.GetPosition(), LineMessage(format, line).c_str(), "");
}

bool HoldsMoreThanLineEnds(const std::string& text) {
  return text.find_first_not_of('\n') != std::string::npos;
}

// Expects text without carriage returns, as NormaliseText leaves it; an existing "\r\n" would
// become "\r\r\n".
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string FileTitle(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

std::string ModelNameProblem(const std::string& name) {
  // A name of blanks and tabs alone counts as empty.
  if (name.find_first_not_of(" \t") == std::string::npos) return "Please enter a model name.";
  if (name.find_first_of("\"\r\n") != std::string::npos || name.find('\0') != std::string::npos)
    return "A model name cannot hold a double quote or a line break.";
  return {};
}

LibraryWBDoc::LibraryWBDoc(LibraryDocPrompts* prompts) : prompts_(prompts) {
  // The rich-text page of the editor shows the model's text.
  SetReportPageName("Text");
}
LibraryWBDoc::~LibraryWBDoc() = default;

YARichEditDoc* LibraryWBDoc::MakeRichPage() {
  auto* page = new YARichEditDoc;
  page->readOnly = 0;
  return page;
}

void LibraryWBDoc::NormaliseText(std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '\r') s += c;
  // Each pass halves a run of line ends, rounding up: four become two, then one, but five become
  // three, then two. Longer runs are therefore shortened and not always reduced to one.
  for (int pass = 0; pass < 2; ++pass) {
    std::string t;
    t.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\n' && i + 1 < s.size() && s[i + 1] == '\n') {
        t += '\n';
        ++i;
      } else {
        t += s[i];
      }
    }
    s.swap(t);
  }
  text.swap(s);
}

LibraryModel* LibraryWBDoc::ModelAt(int index) const {
  return index >= 0 && index < ModelCount() ? models_[static_cast<std::size_t>(index)].model.get() : nullptr;
}

LibraryModel* LibraryWBDoc::FindModel(const std::string& name) const {
  for (const Entry& e : models_)
    if (e.model->name == name) return e.model.get();
  return nullptr;
}

// The exception is by pointer, so a model can keep its own name while another model of that name
// still counts.
int LibraryWBDoc::IsNameTaken(const std::string& name, const LibraryModel* except) const {
  for (const Entry& e : models_)
    if (e.model.get() != except && e.model->name == name) return 1;
  return 0;
}

void LibraryWBDoc::CollectOtherNames(std::vector<std::string>& list, const LibraryModel* except) const {
  list.clear();
  for (const Entry& e : models_)
    if (e.model.get() != except) list.push_back(e.model->name);
}

void LibraryWBDoc::AppendModel(std::unique_ptr<LibraryModel> model, std::string after) {
  models_.push_back(Entry{std::move(model), std::move(after)});
}

// Erasing the entry frees the model, so a caller that removes the current one must reset current_
// itself.
void LibraryWBDoc::RemoveModel(LibraryModel* model) {
  for (auto it = models_.begin(); it != models_.end(); ++it) {
    if (it->model.get() == model) {
      models_.erase(it);
      return;
    }
  }
}

void LibraryWBDoc::FreeModelName(std::string& name) const {
  // Every alternative is tried until one is free: two models of one name could not be told apart.
  const std::string read = name;
  for (int i = 1; FindModel(name); ++i) name = read + " (" + std::to_string(i) + ")";
}

void LibraryWBDoc::ReportReadError(const std::string& path, const std::string& text, int position) {
  LibraryFileErrorDlg dialog;
  dialog.fileName = path;
  dialog.errorText = text;
  if (dialog.DoModal() == LibraryFileErrorDlg::kEditFile)
    GetLibraryHost().OpenTextEditorAtLine(path, position);
}

int LibraryWBDoc::ReadLibraryFile(const std::string& path) {
  std::string bytes;
  // A folder or a device is refused here: reading one would throw.
  if (!platform::ReadFileBytes(path, bytes)) {
    prompts_->Message("Unable to open file " + path);
    return 0;
  }
  // Read into a list of its own: a library that fails to read leaves the one shown untouched.
  std::vector<Entry> read;
  std::string header;
  // Looks only at the models read so far from this file, as models_ still holds the previous
  // library.
  auto taken = [&read](const std::string& n) {
    for (const Entry& e : read)
      if (e.model->name == n) return true;
    return false;
  };
  try {
    std::istringstream in(bytes);
    YALibraryParser parser(&in, nullptr);
    // At the end of the text the parser stands before a last line without a line break: what follows
    // the last model, or the whole text where no model follows, runs to the end of the bytes.
    const auto position = [&](int kind) {
      return kind == YALibraryParser::END ? static_cast<int>(bytes.size()) : parser.GetPosition();
    };
    int kind = parser.SkipToContent();
    // The header is all that stands before the first .model, or the whole file when there is none.
    header = bytes.substr(0, static_cast<std::size_t>(position(kind)));
    while (kind != YALibraryParser::END) {
      const int start = parser.GetPosition();
      if (!parser.IsControl("model")) Fail(parser, "Line %d: .model expected", parser.GetLine());
      // The line is noted before the next token is read, since the parser may by then be on a
      // later line.
      const int modelLine = parser.GetLine();
      if (parser.NextToken() != YALibraryParser::NAME) Fail(parser, "Line %d: missing model name", modelLine);
      std::string name = parser.GetTokenText();
      const std::string asRead = name;
      // Repeated names get a number: three models called bf1 become "bf1", "bf1 (1)" and "bf1
      // (2)".
      for (int i = 1; taken(name); ++i) name = asRead + " (" + std::to_string(i) + ")";
      if (parser.NextToken() != YALibraryParser::CR)
        Fail(parser, "Line %d: <cr> expected following .model modelname", parser.GetLine());
      parser.NextToken();
      // Whatever SkipToContent passes over is the body of the model; the next content it stops at
      // has to be .endmodel.
      parser.SkipToContent();
      if (!parser.IsControl("endmodel")) Fail(parser, "Line %d: .endmodel expected", parser.GetLine());
      const int endLine = parser.GetLine();
      if (parser.NextToken() != YALibraryParser::CR)
        Fail(parser, "Line %d: <cr> expected following .endmodel", endLine);
      parser.NextToken();
      // The block ends after the line end of .endmodel. Text from here to the next model goes into
      // the entry's `after`, so no bytes between blocks are lost.
      const int end = parser.GetPosition();
      kind = parser.SkipToContent();
      const int next = position(kind);
      auto model = std::make_unique<LibraryModel>();
      model->name = name;
      model->text = bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
      read.push_back(Entry{std::move(model), bytes.substr(static_cast<std::size_t>(end),
                                                          static_cast<std::size_t>(next - end))});
    }
  } catch (const BadSyntax& e) {
    ReportReadError(path, e.message, e.position);
    return 0;
  }
  // current_ points into the old list, which after the swap is freed with `read` on return. From
  // here on nothing can fail, so the new library replaces the old as a whole.
  current_ = nullptr;
  combo_.Clear();
  models_.swap(read);
  header_.swap(header);
  return 1;
}

namespace {

bool IsReadOnly(std::filesystem::perms p) {
  using std::filesystem::perms;
  // Counts as read-only only when owner, group and others all lack write permission.
  return (p & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

int LineAt(const std::string& text, std::size_t position) {
  position = std::min(position, text.size());
  return 1 + static_cast<int>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

}  // namespace

// Works in two stages: the walk finds the blocks, then each model's text goes to CheckModelText.
// The first problem ends the check. `blocks` is set once the walk succeeds, even if a model is
// refused afterwards.
std::string LibraryWBDoc::CheckLibraryText(const std::string& text, int* blocks) {
  struct Block {
    int start, end;
  };
  std::vector<Block> found;
  try {
    std::istringstream in(text);
    YALibraryParser parser(&in, nullptr);
    WalkLibraryBlocks(parser, "model", "endmodel", [&found](const std::string&, int start, int end) {
      found.push_back({start, end});
    });
  } catch (const BadSyntax& e) {
    return e.message + (e.detail.empty() ? std::string() : " " + e.detail);
  }
  if (blocks) *blocks = static_cast<int>(found.size());
  for (const Block& b : found) {
    const std::string model =
        text.substr(static_cast<std::size_t>(b.start), static_cast<std::size_t>(b.end - b.start));
    int position = -1;
    const std::string problem = CheckModelText(model, position);
    if (problem.empty()) continue;
    const std::size_t at =
        static_cast<std::size_t>(b.start) + static_cast<std::size_t>(position < 0 ? 0 : position);
    return LineMessage("Line %d: ", LineAt(text, at)) + problem;
  }
  return {};
}

int LibraryWBDoc::WriteLibraryFile(const std::string& path) {
  NormaliseText(header_);
  // A header read as "h\n\n" is normalised to "h\n" and gets its blank line back here, so repeated
  // saves do not make it grow.
  std::string out = header_ + "\n";
  for (Entry& e : models_) {
    NormaliseText(e.model->text);
    out += e.model->text;
    NormaliseText(e.after);
    // Comments and blocks between models stay; bare blank lines become the one blank line after a model.
    out += HoldsMoreThanLineEnds(e.after) ? e.after : std::string("\n");
  }
  // A library the main program cannot read is not written: the user keeps the file as it was.
  if (const std::string problem = CheckLibraryText(out); !problem.empty()) {
    prompts_->Message("The library was not saved, as it could not be read again:\n" + problem);
    return 0;
  }
  // A read-only file the user chose to save over keeps its permissions, its read-only mark among them.
  namespace fs = std::filesystem;
  std::error_code ec;
  // The permissions are taken before write access is added, as they are what gets restored below.
  const fs::file_status before = fs::status(path, ec);
  const bool existed = !ec && fs::is_regular_file(before);
  if (existed && IsReadOnly(before.permissions()))
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  const platform::SaveResult saved = platform::SaveFileAtomically(path, WithCrLf(out));
  // Runs before the result is tested, so the old permissions return after a failed save too.
  if (existed) fs::permissions(path, before.permissions(), fs::perm_options::replace, ec);
  if (!saved) {
    prompts_->Message("Error: Unable to open \"" + path + "\" for writing");
    return 0;
  }
  SetModifiedFlag(0);
  return 1;
}

void LibraryWBDoc::SetPathName(const std::string& path) {
  pathName_ = path;
  SetTitle(FileTitle(path));
}

void LibraryWBDoc::RecalcAll() { OnRecalcAll(); }

void LibraryWBDoc::DeleteContents() {
  header_.clear();
  // Cleared before the models, so that it never points to a freed one.
  current_ = nullptr;
  models_.clear();
  combo_.Clear();
  navigation_ = 0;
  modelObjectInUse_ = 0;
  modelEdited_ = 0;
}

bool LibraryWBDoc::OnNewDocument() {
  const kestrane::CYAApp* app = kestrane::CYAApp::Running();
  return NewLibrary(app ? app->GetPath(kestrane::CYAApp::kLibraryFolder) : std::string(), "Untitled");
}

bool LibraryWBDoc::NewLibrary(const std::string& defaultFolder, const std::string& title) {
  if (!CYADesktopWorkbookDoc::OnNewDocument()) return false;
  DeleteContents();
  CYAWorkbookDoc::SetModifiedFlag(false);
  newFile_ = true;
  SetTitle(title);
  // Set directly, because SetPathName would replace the title with the file name and its
  // extension.
  pathName_ = (std::filesystem::path(defaultFolder) / (title + ".lib")).string();
  newModelCounter_ = 0;
  // With an empty name SelectModel shows no model, but it still recalculates, so the sheets do not
  // keep the former model's results.
  if (pagesCreated_) SelectModel("");
  OnInitialised();
  return true;
}

bool LibraryWBDoc::OnOpenDocument(const std::string& path) {
  // Reading comes first: when it fails, the title, path and flags of the open library are still as
  // they were.
  if (!ReadLibraryFile(path)) return false;
  CYADesktopWorkbookDoc::OnOpenDocument(path);
  newFile_ = false;
  SetPathName(path);
  CYAWorkbookDoc::SetModifiedFlag(false);
  modelEdited_ = 0;
  if (pagesCreated_) {
    const std::string selected = RefreshModelList(nullptr);
    SelectModel(selected);
  }
  return true;
}

int LibraryWBDoc::OnSaveDocument(const std::string& path) {
  FlushEdits();
  // Edits on the sheets must reach the model before writing, as WriteLibraryFile takes its text
  // from the list. If they cannot be stored, nothing is saved.
  if (modelEdited_ && !StoreCurrentModel()) return 0;
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.find("LIBBACKUP", 1) != std::string::npos && !prompts_->Confirm(kBackupQuestion, "", false))
    return 0;
  // A read-only file (a shipped library among them) is replaced only when the user says so.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::is_regular_file(status) && IsReadOnly(status.permissions()) &&
      !prompts_->Confirm(path + kReadOnlyQuestion, "", true))
    return 0;
  // The edits are in the model by now, so a failed write marks only the document as modified and
  // not the model.
  modelEdited_ = 0;
  if (!WriteLibraryFile(path)) {
    CYAWorkbookDoc::SetModifiedFlag(true);
    return 0;
  }
  newFile_ = false;
  SetPathName(path);
  return 1;
}

void LibraryWBDoc::CreatePages() {
  char letter = 0;
  std::string model;
  if (kestrane::CYAApp* app = kestrane::CYAApp::Running()) app->TakeCommandLineModel(letter, model);
  CreatePages(letter, model);
}

void LibraryWBDoc::CreatePages(char commandLetter, const std::string& commandModel) {
  // Set even for an empty library, so that a later open or new command selects a model itself.
  pagesCreated_ = true;
  if (models_.empty()) {
    OnInitialised();
    return;
  }
  // With any other letter the name is ignored and the list picks its own selection.
  const bool named = commandLetter == 'm' || commandLetter == 'r';
  const std::string selected = RefreshModelList(named ? &commandModel : nullptr);
  SelectModel(selected);
}

std::string LibraryWBDoc::RefreshModelList(const std::string* name) {
  if (!hasModelBar_) return {};
  if (models_.empty()) {
    combo_.Clear();
    UpdateNavigation();
    return {};
  }
  // The selection and its neighbours are read before the combo is cleared, as they cannot be
  // recovered afterwards.
  const int i = combo_.Selection();
  const std::string selected = combo_.SelectedText();
  const std::string previous = i > 0 ? combo_.Text(i - 1) : std::string();
  const std::string next = i >= 0 && i + 1 < combo_.Count() ? combo_.Text(i + 1) : std::string();
  combo_.Clear();
  for (const Entry& e : models_) combo_.Add(e.model->name);
  if (name) {
    combo_.SetSelection(combo_.FindPrefix(*name));
  } else {
    // Without a name the old selection is kept if it still exists, else the next, the previous or
    // the first model is taken. If B of A, B, C has gone, C is selected.
    int at = selected.empty() ? -1 : combo_.FindExact(selected);
    if (at < 0 && !next.empty()) at = combo_.FindExact(next);
    if (at < 0 && !previous.empty()) at = combo_.FindExact(previous);
    if (at < 0) at = 0;
    combo_.SetSelection(at);
  }
  UpdateNavigation();
  return combo_.SelectedText();
}

void LibraryWBDoc::UpdateNavigation() {
  navigation_ = 0;
  const int i = combo_.Selection();
  const int n = combo_.Count();
  // Of three models, the first gives kHasNext (2), the middle one both bits (3) and the last
  // kHasPrevious (1). No selection gives 0.
  if (i > 0) navigation_ |= kHasPrevious;
  if (i >= 0 && i < n - 1) navigation_ |= kHasNext;
}

void LibraryWBDoc::SelectModel(const std::string& name) {
  if (current_) {
    // A model shown only as text has its edits on the text page, so the flag is fetched from there
    // before it decides about storing.
    if (!modelObjectInUse_) modelEdited_ = TextPageModified();
    if (current_->name == name) {
      UpdateNavigation();
      return;
    }
    FlushEdits();
    // Returning here leaves current_ on the old model. Callers compare it with the model they
    // asked for to notice the refusal.
    if (modelEdited_ && !StoreCurrentModel()) return;
  }
  const bool wasModified = IsModified();
  navigation_ = 0;
  modelObjectInUse_ = 0;
  current_ = nullptr;
  if (!name.empty()) {
    UpdateNavigation();
    current_ = FindModel(name);
  }
  YARecalcManager* manager = GetRecalcManager();
  const int autoRecalc = manager ? manager->autoRecalc : 0;
  // Automatic recalculation is off while the model loads, so it does not run on half-loaded
  // values; the one RecalcAll below covers them all.
  if (manager) manager->autoRecalc = 0;
  if (current_) LoadCurrentModel();
  RecalcAll();
  if (manager) manager->autoRecalc = autoRecalc;
  OnInitialised();
  modelEdited_ = GetInitialEditedState();
  // Loading a model never counts as a change.
  CYAWorkbookDoc::SetModifiedFlag(wasModified);
}

void LibraryWBDoc::StepModel(int step) {
  if (models_.empty() || !ValidateCurrentModel()) return;
  const int n = combo_.Count();
  if (n == 0) return;
  const int i = combo_.Selection();
  int target = 0;
  // Start and end are the codes 100 and 101, so they must be handled before a step is added to the
  // index.
  if (step == kStepStart) {
    target = 0;
  } else if (step == kStepEnd) {
    target = n - 1;
  } else {
    // The target is clamped: a step back from index 0 stays at 0, and with no selection (-1) a
    // step forward gives 0.
    target = i + step;
    if (target < 0) target = 0;
    if (target > n - 1) target = n - 1;
  }
  combo_.SetSelection(target);
  SelectModel(combo_.Text(target));
  // A model that could not be stored stays shown; the combo goes back to it.
  if (current_ && CompareNoCase(current_->name, combo_.SelectedText()) != 0) {
    combo_.SetSelection(combo_.FindExact(current_->name));
    UpdateNavigation();
  }
}

void LibraryWBDoc::OnModelSelected(const std::string& text) {
  if (ValidateCurrentModel()) {
    combo_.SetSelection(combo_.FindExact(text));
    SelectModel(text);
    // Success ends here. Otherwise validation or storing was refused, and the combo is put back on
    // the model still shown.
    if (!current_ || current_->name == text) return;
  }
  if (current_) combo_.SetSelection(combo_.FindExact(current_->name));
  UpdateNavigation();
}

std::string LibraryWBDoc::MakeNewModelName() {
  for (int tries = 0; tries < 20; ++tries) {
    // The counter goes on from the last name given out, so the first name is "model001" and names
    // in use are passed over.
    ++newModelCounter_;
    char buf[32];
    std::snprintf(buf, sizeof buf, "model%03d", newModelCounter_);
    if (!FindModel(buf)) return buf;
  }
  return "new model name";
}

int LibraryWBDoc::EditModelName(LibraryModel* model) {
  std::vector<std::string> others;
  CollectOtherNames(others, model);
  std::string name = model->name;
  if (!prompts_->EditName("Edit Model Name", name, kDuplicateNameMessage, others)) return 0;
  model->name = name;
  return 1;
}

void LibraryWBDoc::OnNewModel() {
  if (!ValidateCurrentModel()) return;
  auto model = std::make_unique<LibraryModel>();
  model->name = MakeNewModelName();
  // The model joins the list only after its name is accepted, so a cancel needs no removal.
  // Stepping the counter back offers the same number next time.
  if (!EditModelName(model.get())) {
    --newModelCounter_;
    return;
  }
  const std::string name = model->name;
  AppendModel(std::move(model));
  RefreshModelList(&name);
  SelectModel(name);
  SetModifiedFlag(1);
}

void LibraryWBDoc::OnDeleteModel() {
  if (!hasModelBar_ || !current_) return;
  if (!prompts_->Confirm("Are you sure you want to delete model: " + current_->name, "Confirm Delete", true))
    return;
  DeleteCurrentModel(nullptr);
  SetModifiedFlag(1);
}

void LibraryWBDoc::DeleteCurrentModel(const std::string* name) {
  std::string show;
  if (name) {
    show = *name;
  } else {
    // The neighbour is chosen while the combo still lists the model: the next one, or the previous
    // one when the last is deleted. The only model leaves the name empty.
    const int i = combo_.Selection();
    if (i >= 0 && i + 1 < combo_.Count())
      show = combo_.Text(i + 1);
    else if (i > 0)
      show = combo_.Text(i - 1);
  }
  if (current_) RemoveModel(current_);
  // Must be null before SelectModel, which would otherwise read the freed model and try to store
  // it.
  current_ = nullptr;
  const std::string selected = RefreshModelList(&show);
  SelectModel(selected);
}

void LibraryWBDoc::OnInsertCopy() {
  if (!current_ || !ValidateCurrentModel()) return;
  // Kept by value, as current_ moves to the copy and the original must be found again after a
  // cancel.
  const std::string remembered = current_->name;
  const std::string copyName = MakeNewModelName();
  std::unique_ptr<LibraryModel> copy(current_->Copy(copyName.c_str()));
  LibraryModel* added = copy.get();
  AppendModel(std::move(copy));
  RefreshModelList(&copyName);
  SelectModel(copyName);
  // The raw pointer stays valid after the move into the list, so it shows whether the selection
  // really reached the copy.
  if (current_ != added) {
    // The model copied from could not be stored: the copy goes, the original stays shown.
    RemoveModel(added);
    --newModelCounter_;
    RefreshModelList(&remembered);
    return;
  }
  if (EditModelInfo(added)) {
    const std::string name = added->name;
    RefreshModelList(&name);
    SetModifiedFlag(1);
    return;
  }
  // On cancel the copy is the current model; it is removed without being stored and the original
  // is selected by name.
  DeleteCurrentModel(&remembered);
  --newModelCounter_;
}

void LibraryWBDoc::OnEditInfo() {
  if (!current_ || !EditModelInfo(current_)) return;
  const std::string name = current_->name;
  RefreshModelList(&name);
  SetModifiedFlag(1);
}

void LibraryWBDoc::OnFileHeader() {
  std::string text = header_;
  auto withoutCr = [](std::string t) {
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    return t;
  };
  // Carriage returns are left out of the comparison, so a header that differs only in its line
  // endings does not count as changed.
  if (!prompts_->EditText("Edit File Header", text) || withoutCr(text) == withoutCr(header_)) return;
  header_ = text;
  // A changed header is a change to the file, though not to the model shown.
  CYAWorkbookDoc::SetModifiedFlag(true);
}

void LibraryWBDoc::OnUndoModelChanges() {
  if (!modelEdited_) return;
  // The model object still holds its last stored state, so loading it again discards the edits on
  // the sheets.
  LoadCurrentModel();
  modelEdited_ = 0;
  RecalcAllKeepingFlags();
}

void LibraryWBDoc::RecalcAllKeepingFlags() {
  const bool modified = IsModified();
  const int edited = modelEdited_;
  RecalcAll();
  // Recalculation may set the flags through the sheets, so both are put back to their values from
  // before.
  CYAWorkbookDoc::SetModifiedFlag(modified);
  modelEdited_ = edited;
}

void LibraryWBDoc::SetModifiedFlag(bool modified) {
  // Sets both flags alike. Code that changes the file but not the model shown calls the base
  // version directly, which leaves modelEdited_ alone.
  CYAWorkbookDoc::SetModifiedFlag(modified);
  modelEdited_ = modified ? 1 : 0;
}
