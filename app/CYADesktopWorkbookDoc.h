// The workbook of one window: its worksheets and rich-text pages, the three windows that attach to it, its
// initialisation sequence with overridable steps, and its recalculation, message-window, tutorial and notes
// commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "foundation/Slist.h"
#include "platform/core/Commands.h"
#include "schematic/CYADoc.h"

class CEdListView;
class MessagePaneControl;
class WorkbookViewLink;
class YARichEditDoc;

namespace platform {
class Archive;
class FileChooser;
}  // namespace platform

// The design document and the library editor's documents derive from it and
// fill the overridable steps with their own pages.
class CYADesktopWorkbookDoc : public CYAWorkbookDoc, public platform::CommandTarget {
 public:
  static constexpr unsigned kCommandNewSheet = 32781;
  static constexpr unsigned kCommandMessageAutoShow = 32822;
  static constexpr unsigned kCommandMessageShow = 32823;
  static constexpr unsigned kCommandMessageHide = 32824;
  static constexpr unsigned kCommandMessageProperties = 32825;
  static constexpr unsigned kCommandNextTutorialPage = 32840;
  static constexpr unsigned kCommandPrevTutorialPage = 32841;
  static constexpr unsigned kCommandFirstTutorialPage = 32842;
  static constexpr unsigned kCommandAddNotes = 33025;
  static constexpr unsigned kCommandDeleteNotes = 33026;
  // The two messages posted to the workbook view and handed back to HandlePostedCommand.
  static constexpr unsigned kPostedRun = 32769;
  static constexpr unsigned kPostedSheetAction = 32770;
  // Longest tutorial page name of the list.
  static constexpr std::size_t kMaxTutorialName = 63;
  // Folder kind of the tutorial pages.
  static constexpr int kTutorialFolderKind = 10;

  CYADesktopWorkbookDoc();
  ~CYADesktopWorkbookDoc() override;

  // --- overridable steps, in their order of declaration ---
  // Posts to the workbook view's window; 0 without a view.
  virtual int PostToView(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  // The workbook view hands its two posted messages here.
  virtual void HandlePostedCommand(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  // A new worksheet view for every sheet, then a view of the report page when there is one.
  virtual void RefreshSheetViews();
  virtual void OnInitialised() {}
  // A subclass creates its worksheets and list pages here.
  virtual void CreatePages() {}
  // Only for a new document.
  virtual void CreateNewDocumentPages() {}
  // Sets the parameter list's grid, tree-line and editable-frame styles.
  virtual void PrepareViews();
  virtual void OnBeforePages() {}
  virtual void OnAfterAttach() {}
  virtual void OnAfterPageSelection() {}
  // Only for a new document.
  virtual void OnAfterReportPage() {}
  virtual void OnBeforeAttach() {}
  // After the tutorial moved to its next or previous page, or stayed at an end.
  virtual void OnTutorialPageChanged() {}
  // Runs once, when the last of the three windows attaches.
  virtual void InitDocument();

  // --- document ---
  int PostToWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    return PostToView(message, wParam, lParam);
  }
  // The subclass writes and reads the file.
  virtual void Serialize(platform::Archive&) {}
  virtual void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return title_; }
  virtual bool OnNewDocument();
  virtual bool OnOpenDocument(const std::string& path);
  // True when the workbook may close: always in tutorial mode, else after the
  // save prompt when the workbook or any worksheet was changed.
  virtual bool SaveModified();
  // Asks whether to save a changed workbook; true when it may close. The
  // framework's prompt and save come with the frames.
  virtual bool PromptSaveChanges() { return true; }
  // Every worksheet, in list order.
  void Broadcast(int code, int arg) override;

  // --- worksheets and pages ---
  CYADoc* AddSheet(const char* name);
  SheetViewLink* AddSheetView(CYADoc* sheet);
  YARichEditDoc* CreateRichPage(const char* name, int append, int tutorialPage);
  CEdListView* CreateListPage(const char* name);
  void CreateReportPage();
  void AddReportView(YARichEditDoc* page);
  void CreateTutorialPage();
  void LoadNotesPage();
  // False, nothing deleted, for a sheet the workbook or its view does not hold.
  bool DeleteSheet(CYADoc* sheet);
  CYADoc* FindSheetById(int id) const;
  // 1 when a sheet of that title (case-sensitive) was found.
  int ShowSheet(const char* title, int show);
  std::string GetActiveSheetName() const;
  int AttachSheetAction(const char* tabName, int code);
  const Slist<CYADoc>& Sheets() const { return sheets_; }
  int GetSheetCounter() const { return sheetCounter_; }
  // A read file sets it to the number of sheets read.
  void SetSheetCounter(int count) { sheetCounter_ = count; }
  YARichEditDoc* GetReportPage() const { return reportPage_; }
  void SetReportPageName(const std::string& name) { reportPageName_ = name; }
  YARichEditDoc* GetNotesPage() const { return notesPage_; }
  YARichEditDoc* GetTutorialPage() const { return tutorialPage_; }
  // The sheet being read or written by the subclass's file code.
  CYADoc* GetSerialisingSheet() const { return serialisingSheet_; }
  void SetSerialisingSheet(CYADoc* sheet) { serialisingSheet_ = sheet; }

  // --- the three windows ---
  // Each returns after recording the window; the call that completes the set
  // runs InitDocument.
  WorkbookViewLink* SetWorkbookView(WorkbookViewLink* view);
  void SetParameterListView(CEdListView* list);
  void SetMessageWindow(YAMessageLog* window) override;
  WorkbookViewLink* GetWorkbookView() const { return workbookView_; }
  CEdListView* GetParameterListView() const { return parameterList_; }
  YAMessageLog* GetMessageWindow() const { return messageWindow_; }
  bool IsInitialised() const { return !notInitialised_; }
  bool IsNewDocument() const { return newDocument_ != 0; }
  bool IsCreatingListPage() const { return listPageCreation_ != 0; }

  // --- tutorial ---
  void LoadTutorialList(const char* path);
  // Tutorial mode with these pages (a file's list, or the list as the user edited it), each checked as a
  // list file's words are, and the first page current.
  void SetTutorialList(const std::vector<std::string>& pages, const std::string& source);
  // Out of tutorial mode, the list emptied.
  void LeaveTutorialMode();
  bool LoadTutorialPage();
  void RewindTutorial();
  bool HasNextTutorialPage() const;
  bool HasPrevTutorialPage() const;
  void OnNextTutorialPage();
  void OnPrevTutorialPage();
  void OnFirstTutorialPage();
  bool IsTutorialMode() const { return tutorialMode_ != 0; }
  const std::vector<std::string>& TutorialList() const { return tutorialList_; }
  // -1 when no entry is current.
  int GetTutorialEntry() const { return tutorialEntry_; }

  // --- notes ---
  void OnAddNotes();
  void OnDeleteNotes();
  const std::string& GetNotesBytes() const { return notesBytes_; }
  // The file's notes, read by the subclass; shown by the initialisation.
  void SetNotesBytes(std::string bytes) { notesBytes_ = std::move(bytes); }
  // Tests choose the notes file here; null takes the desktop's dialog.
  void SetFileChooser(platform::FileChooser* chooser) { chooser_ = chooser; }

  // --- commands ---
  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;
  void OnNewSheet();

 protected:
  // The kind of rich-text page the workbook makes.
  virtual YARichEditDoc* MakeRichPage();
  // The library editor's shorter initialisation, for its documents' InitDocument: the
  // report page exists before CreatePages, and none of the other steps is called.
  void InitDocumentEditorForm();
  // For a subclass that runs its own initialisation sequence in place of InitDocument's.
  void MarkInitialised();

 private:
  MessagePaneControl* MessagePane() const;
  bool MaybeInitialise();
  // False, after a message naming the source, for a name that is not a page of the tutorial folder.
  bool AcceptTutorialPage(const std::string& page, const std::string& source) const;
  void OnDumpGraphCommand();

  Slist<CYADoc> sheets_;
  WorkbookViewLink* workbookView_ = nullptr;  // not owned
  CEdListView* parameterList_ = nullptr;      // not owned
  YAMessageLog* messageWindow_ = nullptr;     // not owned
  int listPageCreation_ = 0;
  int sheetCounter_ = 0;
  std::vector<std::unique_ptr<YARichEditDoc>> pages_;
  YARichEditDoc* reportPage_ = nullptr;
  std::string reportPageName_;
  int tutorialMode_ = 0;
  YARichEditDoc* tutorialPage_ = nullptr;
  std::vector<std::string> tutorialList_;
  int tutorialEntry_ = -1;
  std::string notesBytes_;
  YARichEditDoc* notesPage_ = nullptr;
  CYADoc* serialisingSheet_ = nullptr;
  int newDocument_ = 0;
  int notInitialised_ = 1;
  std::string title_;
  platform::FileChooser* chooser_ = nullptr;
};
