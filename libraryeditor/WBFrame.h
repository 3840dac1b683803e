// WBFrame: the library editor's main window: menu, toolbar, model bar, status bar and the model's pages.
#pragma once

#include <QMainWindow>
#include <map>
#include <string>

#include "libraryeditor/FramePrinting.h"
#include "libraryeditor/LibraryTextPage.h"

class CYAWorkbookView;
class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QSplitter;
class QTextEdit;
class TextLoggingView;
class CEdListViewWidget;
class QToolBar;
class VCOLibWBDoc;

namespace kestrane {
class CYAApp;
}
namespace platform {
class FileChooser;
}

class WBFrame : public QMainWindow, private LibraryTextPage {
 public:
  // Command ids of the menus and the model bar.
  enum Command {
    kFileNew = 57600,
    kFileOpen = 57601,
    kFileSave = 57603,
    kFileSaveAs = 57604,
    kFileMru = 57616,
    kFilePrintSetup = 57606,
    kFilePrint = 57607,
    kFilePrintPreview = 57609,
    kEditCopy = 57634,
    kEditCut = 57635,
    kEditPaste = 57637,
    kContextHelp = 57669,
    kAppExit = 57665,
    kAppAbout = 57664,
    kHelpTopics = 57667,
    kViewToolbar = 59392,
    kViewStatusBar = 59393,
    kNewModel = 3423,
    kDeleteModel = 3424,
    kInsertCopy = 3425,
    kEditInfo = 3426,
    kModelCombo = 3427,
    kNextModel = 33031,
    kPrevModel = 33032,
    kStartModel = 33033,
    kEndModel = 33034,
    kFileHeader = 33040,
    kGraphRanges = 33063,
    kCopyTuningTable = 33041,
    kPasteTuningTable = 33042,
    kTuningTableProperties = 33043,
    kCopyPhaseNoiseTable = 33061,
    kPastePhaseNoiseTable = 33062,
    kPhaseNoiseTableProperties = 33060,
    kAutoRecalc = 32804,
    kManualRecalc = 32805,
    kRecalcAll = 32806,
    kUndoModelChanges = 33066,
    kUsingEditor = 33068,
  };

  WBFrame(kestrane::CYAApp& app, VCOLibWBDoc& document, QWidget* parent = nullptr);
  ~WBFrame() override;

  // Opens a library as the document; false (after the document's message) when it cannot be read.
  bool OpenLibrary(const std::string& path);
  // A new, empty library.
  void NewLibrary();
  // Saves to `path`, or with an empty path to the document's own (asking for a name after File New).
  bool Save(const std::string& path);

  bool IsCommandEnabled(int id) const;
  void ExecuteCommand(int id);
  QAction* Action(int id) const;
  QComboBox* ModelCombo() const { return combo_; }
  QToolBar* ModelBar() const { return modelBar_; }
  QToolBar* Toolbar() const { return toolbar_; }
  // The model's pages behind their tabs: "Text", the two tables and "Graphs".
  CYAWorkbookView* Pages() const { return pages_; }
  // The "Text" page's editor; null until the pages exist.
  QTextEdit* TextEdit() const;
  // The pop-ups of the table pages; each is offered while its page is in front.
  QMenu* TuningTableMenu() const { return tuningMenu_; }
  QMenu* PhaseNoiseTableMenu() const { return noiseMenu_; }
  TextLoggingView* MessageWindow() const { return messages_; }
  static constexpr int kMessagePaneHeight = 50;
  CEdListViewWidget* ParameterList() const { return list_; }
  // The title bar text: the document's title, then the program's name.
  QString TitleText() const;

  // Print, print preview and print setup; tests answer their dialogs through it.
  FramePrinting& Printing() { return printing_; }
  // What Print prints: the parameter list while it has the focus, else the page in front.
  QWidget* PrintView() const;

  // The open and save dialogs (not owned); tests set their own, null takes the desktop's again.
  void SetFileChooser(platform::FileChooser* chooser);

  // Puts the model bar in the tool bar's dock area, right of (or below) it.
  void DockModelBarBeside();

  // Shows the document's state: combo, commands and title.
  void Refresh();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The message window starts 50 pixels high, once the frame has its size; then it keeps its own rule.
  void resizeEvent(QResizeEvent* event) override;

 private:
  // LibraryTextPage
  void SetPageText(const std::string& text) override;
  std::string PageText() const override;
  bool IsPageModified() const override;
  void SetPageModified(bool modified) override;

  QAction* AddAction(QMenu* menu, int id, const char* text);
  void BuildMenus();
  void BuildModelBar();
  // Asks to save a modified library; false when the user cancels.
  bool SaveModified();
  void ShowAbout();
  void OnComboActivated(int index);
  void UpdateRecentFiles();
  // The workbook view's initial update, which builds the pages once a library is read.
  void CreatePages();
  void UpdateTableMenus();
  // Cut, copy and paste act on the text box with the focus.
  void UpdateEditCommands();
  void EditFocused(int id);

  kestrane::CYAApp& app_;
  VCOLibWBDoc& doc_;
  std::map<int, QAction*> actions_;
  QToolBar* toolbar_ = nullptr;
  QToolBar* modelBar_ = nullptr;
  QComboBox* combo_ = nullptr;
  CYAWorkbookView* pages_ = nullptr;
  QMenu* tuningMenu_ = nullptr;
  QMenu* noiseMenu_ = nullptr;
  QSplitter* outer_ = nullptr;
  QSplitter* inner_ = nullptr;
  CEdListViewWidget* list_ = nullptr;
  TextLoggingView* messages_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  bool refreshing_ = false;
  bool messagePaneSized_ = false;
  platform::FileChooser* chooser_ = nullptr;
  FramePrinting printing_;
};
