// LibraryWBDoc: one library file as a header text and model blocks; reading, writing and model commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CYADesktopWorkbookDoc.h"
#include "library/LibraryMaintenanceDialogs.h"
#include "library/LibraryModel.h"
#include "libraryeditor/ModelCombo.h"

// The questions and dialogs the document asks for; the editor's windows
// answer them, tests script them.
class LibraryDocPrompts {
 public:
  virtual ~LibraryDocPrompts() = default;
  // A question with OK and Cancel; true for OK.
  virtual bool Confirm(const std::string& text, const std::string& caption, bool warning) = 0;
  // The name dialog: `name` in and out; refuses a name of `others` with `duplicateMessage` (one %s).
  virtual bool EditName(const std::string& caption, std::string& name, const std::string& duplicateMessage,
                        const std::vector<std::string>& others) = 0;
  // The multi-line text dialog: `text` in and out.
  virtual bool EditText(const std::string& title, std::string& text) = 0;
  // A message with an OK button.
  virtual void Message(const std::string& text) = 0;
  // The model information dialog over its record; true for OK (the record then holds the entered texts).
  virtual bool EditInfo(LibraryModelEditInfoDialog& record) = 0;
};

// Why a name cannot stand on a ".model" line (empty, or holding a double quote or a line break); empty when
// it can.
std::string ModelNameProblem(const std::string& name);

// The library document is a workbook: its worksheets show the current model.
class LibraryWBDoc : public CYADesktopWorkbookDoc {
 public:
  static constexpr const char* kDuplicateNameMessage =
      "There is already a model called \"%s\", please choose another name";
  static constexpr const char* kBackupQuestion =
      "Library files in the \\libBackup directory ahould not be edited. "
      "See under Libraries in the Corvelle or Mirelka main menu. Press CANCEL to abort";

  static constexpr const char* kReadOnlyQuestion = " is read-only.\nDo you want to replace it?";

  // Navigation bits.
  static constexpr int kHasPrevious = 1;
  static constexpr int kHasNext = 2;

  enum Step { kStepPrevious = -1, kStepNext = 1, kStepStart = 100, kStepEnd = 101 };

  explicit LibraryWBDoc(LibraryDocPrompts* prompts);
  ~LibraryWBDoc() override;
  LibraryWBDoc(const LibraryWBDoc&) = delete;
  LibraryWBDoc& operator=(const LibraryWBDoc&) = delete;

  // What the kind of model decides; the bare document can read and write but not move between models.
  virtual int GetInitialEditedState() { return 0; }
  virtual int ValidateCurrentModel() { return 0; }
  virtual void FlushEdits() {}
  virtual int EditModelInfo(LibraryModel*) { return 0; }
  virtual int EditModelName(LibraryModel* model);
  virtual void LoadCurrentModel() {}
  virtual int StoreCurrentModel() { return 0; }
  virtual int ReadLibraryFile(const std::string& path);
  virtual int WriteLibraryFile(const std::string& path);
  // After every model load: the window shows the sheets only while a model is current.
  void OnInitialised() override {}
  // Recalculates everything.
  virtual void RecalcAll();
  // Whether the main program can read `text` as a library file: its blocks as its index walks them and,
  // through CheckModelText, every model as its reader takes it. Empty when it can, else the reader's
  // message with the line it stopped at. `blocks`, when given, receives the number of models.
  std::string CheckLibraryText(const std::string& text, int* blocks = nullptr);
  // Why the main program's reader refuses one model's text; empty when it takes it. `position` gets the
  // offset in `text` the reader stopped at, or -1.
  virtual std::string CheckModelText(const std::string& /*text*/, int& position) {
    position = -1;
    return {};
  }
  // Whether the text page holds edits of a model shown only as text.
  virtual int TextPageModified() const { return 0; }

  // The framework's document steps.
  void DeleteContents();
  // A new, empty library named after the title, in the editor's library folder.
  bool OnNewDocument() override;
  // The same in `defaultFolder`.
  bool NewLibrary(const std::string& defaultFolder, const std::string& title);
  bool OnOpenDocument(const std::string& path) override;
  int OnSaveDocument(const std::string& path);
  // True when Save must prompt for a name (a library made by File New).
  bool SaveNeedsName() const { return newFile_; }
  // Builds the first view of the document: the command-line model of the running editor or the first one.
  void CreatePages() override;
  // The same with the command letter ('m' or 'r' select the model) and model given.
  virtual void CreatePages(char commandLetter, const std::string& commandModel);
  bool PagesCreated() const { return pagesCreated_; }

  // Model list.
  LibraryModel* FindModel(const std::string& name) const;
  int IsNameTaken(const std::string& name, const LibraryModel* except) const;
  void CollectOtherNames(std::vector<std::string>& list, const LibraryModel* except) const;
  int ModelCount() const { return static_cast<int>(models_.size()); }
  LibraryModel* ModelAt(int index) const;
  LibraryModel* CurrentModel() const { return current_; }
  const std::string& HeaderText() const { return header_; }
  void SetHeaderText(const std::string& text) { header_ = text; }

  std::string RefreshModelList(const std::string* name);
  void UpdateNavigation();
  void SelectModel(const std::string& name);
  void StepModel(int step);
  // The user chose `text` in the combo.
  void OnModelSelected(const std::string& text);
  std::string MakeNewModelName();
  void OnNewModel();
  void OnDeleteModel();
  void DeleteCurrentModel(const std::string* name);
  void OnInsertCopy();
  void OnEditInfo();
  void OnFileHeader();
  void OnUndoModelChanges();
  void RecalcAllKeepingFlags();

  // Flags: the framework's modified flag and the model-edited flag together.
  void SetModifiedFlag(bool modified = true) override;
  int IsModelEdited() const { return modelEdited_; }
  void SetModelEdited(int edited) { modelEdited_ = edited; }
  int Navigation() const { return navigation_; }
  int IsModelObjectInUse() const { return modelObjectInUse_; }
  void SetModelObjectInUse(int inUse) { modelObjectInUse_ = inUse; }
  const std::string& Title() const { return GetTitle(); }
  const std::string& PathName() const { return pathName_; }
  void SetPathName(const std::string& path);

  ModelCombo& Combo() { return combo_; }
  LibraryDocPrompts& Prompts() { return *prompts_; }
  // Without a model bar the model commands do nothing; the editor's frame always has one.
  void SetHasModelBar(bool has) { hasModelBar_ = has; }

  // The normalisation of the writer: carriage returns removed, then "\n\n" replaced by "\n" twice.
  static void NormaliseText(std::string& text);

 protected:
  // The "Text" page is edited: a model kept as text is changed there.
  YARichEditDoc* MakeRichPage() override;

 private:
  struct Entry {
    std::unique_ptr<LibraryModel> model;
    std::string after;  // what stood between this block and the next, kept on writing
  };
  void AppendModel(std::unique_ptr<LibraryModel> model, std::string after = {});
  void RemoveModel(LibraryModel* model);
  void ReportReadError(const std::string& path, const std::string& text, int position);
  void FreeModelName(std::string& name) const;

  LibraryDocPrompts* prompts_;
  bool newFile_ = false;
  LibraryModel* current_ = nullptr;
  int modelObjectInUse_ = 0;
  int modelEdited_ = 0;
  int navigation_ = 0;
  std::string header_;
  std::vector<Entry> models_;
  int newModelCounter_ = 0;
  bool pagesCreated_ = false;
  bool hasModelBar_ = true;
  std::string pathName_;
  ModelCombo combo_;
};
