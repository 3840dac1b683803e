// The editor's menus, toolbar, model bar and pages, and the file commands they carry out.
#include "libraryeditor/WBFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QWhatsThis>
#include <algorithm>

#include "app/CEdListViewWidget.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "app/TextLoggingView.h"
#include "controls/DialogTuningTablePaste.h"
#include "controls/DialogTuningTableProps.h"
#include "controls/YARichEditView.h"
#include "libraryeditor/CYAApp.h"
#include "libraryeditor/DialogPNoiseTableProps.h"
#include "libraryeditor/KestraneVCOProperties.h"
#include "libraryeditor/TableSheetView.h"
#include "libraryeditor/VCOLibWBDoc.h"
#include "platform/core/EventGuard.h"
#include "platform/core/FileChooser.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/ProjectFonts.h"
#include "presentation/YARichEditDoc.h"

namespace {

// The label and its pattern are split by a bar, and another bar closes the pair. Opening, Save As
// and the first save of an unnamed library share it.
constexpr const char* kFilter = "Library Files(*.lib)|*.lib|";

// The system clipboard as plain text.
class QtClipboard : public LibraryClipboard {
 public:
  void SetText(const std::string& text) override {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  }
  // When the clipboard holds no text the answer is false and `text` keeps the value the caller
  // gave it.
  bool GetText(std::string& text) override {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return false;
    text = QGuiApplication::clipboard()->text().toStdString();
    return true;
  }
};

// The clipboard object is made on the first call and lasts until the program ends, so the
// document's commands can be handed a plain reference to it.
LibraryClipboard& DesktopClipboard() {
  static QtClipboard clipboard;
  return clipboard;
}

// The paste dialog asks in which unit the pasted frequencies are given.
class PasteDialogAsker : public TuningPasteAsker {
 public:
  explicit PasteDialogAsker(QWidget* parent) : parent_(parent) {}
  // `unit` carries the proposed unit in and the chosen one out. A cancelled dialog answers false
  // and leaves `unit` as it was.
  bool AskUnit(const std::vector<double>& values, int& unit) override {
    DialogTuningTablePaste dialog(parent_);
    Vector<double> pasted(static_cast<int>(values.size()));
    for (int i = 0; i < pasted.n; ++i) pasted[i] = values[static_cast<std::size_t>(i)];
    dialog.Choices().pastedValues = pasted;
    dialog.Choices().SetUnit(unit);
    if (dialog.exec() != QDialog::Accepted) return false;
    unit = dialog.Choices().unitIndex;
    return true;
  }

 private:
  QWidget* parent_;
};

// One chooser serves as the default for the constructor and for SetFileChooser. It is made on
// first use and outlives the frame that points at it.
platform::gui::DesktopFileChooser& DesktopChooser() {
  static platform::gui::DesktopFileChooser chooser;
  return chooser;
}

}  // namespace

// The bars are built before the pages because the observers and Refresh look up their commands in
// actions_ and switch the two table menus. Refresh runs last, since it touches the combo, the
// parameter list and the title together.
WBFrame::WBFrame(kestrane::CYAApp& app, VCOLibWBDoc& document, QWidget* parent)
    : QMainWindow(parent), app_(app), doc_(document), chooser_(&DesktopChooser()) {
  BuildMenus();
  BuildModelBar();
  // The parameter list left of the pages, the message window below both: it starts small and grows
  // with its lines.
  outer_ = new QSplitter(Qt::Vertical, this);
  inner_ = new QSplitter(Qt::Horizontal, outer_);
  list_ = new CEdListViewWidget(inner_);
  const int widths[] = {14, 20};
  list_->SetColumns(2, widths, widths, 2, 0);
  pages_ = new CYAWorkbookView(&doc_, inner_);
  // The sheets are drawn by worksheet views under the editor's rules; the tables are lists with a hint.
  CYAWorkbookView::SetSheetViewMaker([this](CYADoc* sheet, QWidget* parent) -> QWidget* {
    // The maker reads pages_ through the frame at the time a sheet is drawn, so it must not run
    // before the assignment above. It also holds `this`, which is why the destructor withdraws it.
    auto* view = new CYAView(*sheet, parent);
    view->SetLibraryEditorRules(true);
    view->SetWorkbookView(pages_);
    view->OnInitialUpdate();
    return view;
  });
  CYAWorkbookView::SetListViewMaker(
      [](CYADesktopWorkbookDoc*, QWidget* parent) -> QWidget* { return new TableSheetView(parent); });
  // Another page in front can change which table menu applies and what printing or cutting would
  // act on, so both are worked out again.
  pages_->SetActiveViewObserver([this](QWidget*) {
    UpdateTableMenus();
    UpdateEditCommands();
  });
  inner_->addWidget(list_);
  inner_->addWidget(pages_);
  inner_->setStretchFactor(1, 1);
  inner_->setSizes({list_->GetPaneWidth(), 1000});
  list_->setMinimumWidth(list_->GetPaneWidth() / 2);
  pages_->setMinimumWidth(150);
  outer_->addWidget(inner_);
  messages_ = new TextLoggingView(outer_);
  outer_->addWidget(messages_);
  outer_->setStretchFactor(0, 1);
  messages_->SetSplitterRow(outer_, 1);
  outer_->setCollapsible(1, true);
  // The message window has no height yet. The first resize that leaves enough room gives it
  // kMessagePaneHeight, see resizeEvent.
  outer_->setSizes({1000, 0});
  // The message window attaches last, once a library is read (CreatePages): the workbook then builds
  // its pages around the library's models.
  pages_->OnInitialUpdate();
  list_->OnInitialUpdate(&doc_);
  setCentralWidget(outer_);
  statusBar()->showMessage(QStringLiteral("Ready"));
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* pane = new QLabel(QString::fromUtf8(indicator), this);
    pane->setEnabled(false);
    statusBar()->addPermanentWidget(pane);
  }
  // From here on the document reaches the text page through this frame, and its change notices run
  // Refresh. Both links are taken back in the destructor.
  doc_.SetTextPage(this);
  doc_.SetChangeObserver([this] { Refresh(); });
  // Cut, copy, paste and print follow the focus, the selection and the clipboard.
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateEditCommands(); });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateEditCommands(); });
  // Wide enough for the tool bar and the model bar in one row, so that neither folds its buttons away.
  const int bars = toolbar_->sizeHint().width() + modelBar_->sizeHint().width() + 16;
  // With size hints of 520 and 410, `bars` is 946 and the frame opens 946 wide; when the sum stays
  // below 900, the width is 900.
  resize(std::max(900, bars), 640);
  Refresh();
}

// Signals are cut first because their handlers read the focus and pages_. The document then drops
// its pointers while the widgets they name still exist, and the pages go after that. The other
// widgets are left to their Qt parents.
WBFrame::~WBFrame() {
  // The focus moves while the windows go; the frame no longer follows it.
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
  // The document outlives its windows.
  doc_.ModelObject().AttachView(nullptr, 0);
  doc_.DetachTableViews();
  doc_.SetParameterListView(nullptr);
  doc_.SetMessageWindow(nullptr);
  doc_.SetChangeObserver(nullptr);
  doc_.SetTextPage(nullptr);
  // The pages go now, while the makers that made them still stand.
  delete pages_;
  // PrintView and UpdateTableMenus test this pointer, so it must not keep the address of the
  // deleted pages.
  pages_ = nullptr;
  // The makers belong to the class, not to this workbook view, and the sheet maker holds the
  // frame's address; left in place it would outlive the frame.
  CYAWorkbookView::SetSheetViewMaker(nullptr);
  CYAWorkbookView::SetListViewMaker(nullptr);
}

// The first library, opened or new, gets the pages built. For later ones IsInitialised is already
// true and the call returns at once, so the text signals below are not connected twice.
void WBFrame::CreatePages() {
  if (doc_.IsInitialised()) return;
  messages_->OnInitialUpdate(doc_);
  // The report page gets its view when the workbook builds its pages, so the text is asked for
  // after the message window is attached and not before.
  QTextEdit* text = TextEdit();
  if (!text) return;
  // The model's text in the system's fixed-pitch font, one line a statement.
  text->setFont(platform::gui::FixedFont());
  text->setAcceptRichText(false);
  text->setLineWrapMode(QTextEdit::NoWrap);
  // Cleared before the connection below is made, so that preparing the page does not count as an
  // edit.
  text->document()->setModified(false);
  connect(text, &QTextEdit::selectionChanged, this, [this] { UpdateEditCommands(); });
  connect(text->document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
    // SetPageText and SetPageModified raise refreshing_ around their own changes. Without this
    // test, loading a model's text could mark the library as modified.
    if (refreshing_) return;
    // The signal comes when the flag flips, not with every key. A flip back to unmodified, as
    // after undoing the typing, refreshes the frame but leaves the document's own flag alone.
    if (changed) doc_.SetModifiedFlag(1);
    Refresh();
  });
  pages_->SelectTab("Text");
  Refresh();
}

// Null as long as the report page or its rich-text view does not exist, so callers have to test
// the result.
QTextEdit* WBFrame::TextEdit() const {
  YARichEditDoc* page = doc_.GetReportPage();
  return page ? dynamic_cast<YARichEditView*>(page->GetView()) : nullptr;
}

QWidget* WBFrame::PrintView() const {
  QWidget* focus = QApplication::focusWidget();
  // An editor opened inside the parameter list has the focus in place of the list itself;
  // isAncestorOf makes it count as the list too.
  if (focus && (focus == list_ || list_->isAncestorOf(focus))) return list_;
  return pages_ ? pages_->ActivePageView() : nullptr;
}

// The cast of a null or unrelated focus widget gives null, so without a focused text field the
// command does nothing.
void WBFrame::EditFocused(int id) {
  QWidget* focus = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    if (id == kEditCut) line->cut();
    if (id == kEditCopy) line->copy();
    if (id == kEditPaste) line->paste();
  } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
    if (id == kEditCut) text->cut();
    if (id == kEditCopy) text->copy();
    if (id == kEditPaste) text->paste();
  }
}

// Handles just the commands that depend on focus, selection or clipboard. A full Refresh here
// would also refill the model combo and the recent files whenever the focus moves. The lookup with
// `at` throws for a missing command, so the menus and tool bar must have been built.
void WBFrame::UpdateEditCommands() {
  for (int id : {kEditCut, kEditCopy, kEditPaste, kFilePrint, kFilePrintPreview})
    actions_.at(id)->setEnabled(IsCommandEnabled(id));
}

void WBFrame::UpdateTableMenus() {
  const auto* view = pages_ ? dynamic_cast<const YAScrollView*>(pages_->ActivePageView()) : nullptr;
  // Index 0 brings up the tuning table menu and 1 the phase noise menu. A page that is no
  // YAScrollView gives -1, which hides both.
  const int kind = view ? view->GetViewMenuIndex() : -1;
  tuningMenu_->menuAction()->setVisible(kind == 0);
  noiseMenu_->menuAction()->setVisible(kind == 1);
}

// Null goes back to the desktop chooser. The frame keeps a bare pointer and does not delete it, so
// a chooser passed in must live as long as it is set here.
void WBFrame::SetFileChooser(platform::FileChooser* chooser) {
  chooser_ = chooser ? chooser : &DesktopChooser();
}

// With a menu the action is added to it; without one it belongs to the frame and waits for a tool
// bar to take it. Either way it is stored under its id, which is how Refresh enables it and the
// tool bars find it. Adding the same id twice would leave the earlier action out of the map.
QAction* WBFrame::AddAction(QMenu* menu, int id, const char* text) {
  QAction* a = menu ? menu->addAction(QString::fromUtf8(text)) : new QAction(QString::fromUtf8(text), this);
  connect(a, &QAction::triggered, this,
          [this, id] { platform::RunGuarded([this, id] { ExecuteCommand(id); }, platform::kCommandFailed); });
  actions_[id] = a;
  return a;
}

void WBFrame::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  // The part after the tab is what the menu displays as the key; setShortcut is what makes the key
  // work.
  AddAction(file, kFileNew, "&New\tCtrl+N")->setShortcut(QKeySequence::New);
  AddAction(file, kFileOpen, "&Open...\tCtrl+O")->setShortcut(QKeySequence::Open);
  AddAction(file, kFileSave, "&Save\tCtrl+S")->setShortcut(QKeySequence::Save);
  AddAction(file, kFileSaveAs, "Save &As...");
  file->addSeparator();
  AddAction(file, kFilePrint, "&Print...\tCtrl+P")->setShortcut(QKeySequence::Print);
  AddAction(file, kFilePrintPreview, "Print Pre&view");
  AddAction(file, kFilePrintSetup, "P&rint Setup...");
  file->addSeparator();
  // UpdateRecentFiles fills this menu. Its entries are not kept in actions_, so the enabling in
  // Refresh passes them by.
  recentMenu_ = file->addMenu(QStringLiteral("Recent File"));
  file->addSeparator();
  AddAction(file, kAppExit, "E&xit");
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  AddAction(edit, kUndoModelChanges, "Undo Changes to this model");
  AddAction(edit, kFileHeader, "File Header");
  AddAction(edit, kGraphRanges, "Graph Ranges");
  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  // These two have no case in ExecuteCommand. Their `toggled` signals, connected at the end of
  // this method, show and hide the bars.
  QAction* toolbar = AddAction(view, kViewToolbar, "&Toolbar");
  QAction* status = AddAction(view, kViewStatusBar, "&Status Bar");
  toolbar->setCheckable(true);
  status->setCheckable(true);
  toolbar->setChecked(true);
  status->setChecked(true);
  tuningMenu_ = menuBar()->addMenu(QStringLiteral("Tuning Table"));
  AddAction(tuningMenu_, kCopyTuningTable, "Copy to Spreadsheet");
  AddAction(tuningMenu_, kPasteTuningTable, "Paste From Spreadsheet");
  AddAction(tuningMenu_, kTuningTableProperties, "Properties");
  noiseMenu_ = menuBar()->addMenu(QStringLiteral("Phase Noise Table"));
  AddAction(noiseMenu_, kCopyPhaseNoiseTable, "Copy to Spreadsheet");
  AddAction(noiseMenu_, kPastePhaseNoiseTable, "Paste From Spreadsheet");
  AddAction(noiseMenu_, kPhaseNoiseTableProperties, "Properties");
  // Offered only while the page of that table is in front.
  tuningMenu_->menuAction()->setVisible(false);
  noiseMenu_->menuAction()->setVisible(false);
  QMenu* recalc = menuBar()->addMenu(QStringLiteral("&Recalc"));
  // Qt flips the check mark on a click before the command runs; Refresh then sets it to what the
  // document reports, so the document has the last word.
  AddAction(recalc, kAutoRecalc, "&AutoRecalc")->setCheckable(true);
  AddAction(recalc, kManualRecalc, "&Manual Recalc\tF9")->setShortcut(QKeySequence(Qt::Key_F9));
  AddAction(recalc, kRecalcAll, "&Recalc All\tCtrl+F9")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
  QMenu* nav = menuBar()->addMenu(QStringLiteral("&Navigation"));
  // The editor's only accelerators step between models.
  AddAction(nav, kNextModel, "Next Model")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
  AddAction(nav, kPrevModel, "Prev Model")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
  AddAction(nav, kStartModel, "Start");
  AddAction(nav, kEndModel, "End");
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  AddAction(help, kHelpTopics, "&Help Topics");
  AddAction(help, kUsingEditor, "Using the Library Editor");
  AddAction(help, kAppAbout, "&About Library Editor");

  toolbar_ = addToolBar(QStringLiteral("Toolbar"));
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  QStyle* s = style();
  // The tool bar's own commands, which no menu carries.
  AddAction(nullptr, kEditCut, "Cut")->setToolTip(QStringLiteral("Cut"));
  AddAction(nullptr, kEditCopy, "Copy")->setToolTip(QStringLiteral("Copy"));
  AddAction(nullptr, kEditPaste, "Paste")->setToolTip(QStringLiteral("Paste"));
  AddAction(nullptr, kContextHelp, "Help")->setToolTip(QStringLiteral("Help"));
  struct Button {
    int id;  // 0 for a gap
    QStyle::StandardPixmap standard;
    const char* picture;  // the program's own picture, when it has one
  };
  const Button buttons[] = {{kFileNew, QStyle::SP_FileIcon, "new"},
                            {kFileOpen, QStyle::SP_DialogOpenButton, "open"},
                            {kFileSave, QStyle::SP_DialogSaveButton, "save"},
                            {0, QStyle::SP_CustomBase, nullptr},
                            {kUndoModelChanges, QStyle::SP_BrowserReload, nullptr},
                            {kEditCut, QStyle::SP_CustomBase, "cut"},
                            {kEditCopy, QStyle::SP_CustomBase, "copy"},
                            {kEditPaste, QStyle::SP_CustomBase, "paste"},
                            {0, QStyle::SP_CustomBase, nullptr},
                            {kFilePrint, QStyle::SP_CustomBase, "print"},
                            {kHelpTopics, QStyle::SP_DialogHelpButton, nullptr},
                            {kContextHelp, QStyle::SP_CustomBase, "contexthelp"},
                            {0, QStyle::SP_CustomBase, nullptr},
                            {kStartModel, QStyle::SP_MediaSkipBackward, nullptr},
                            {kPrevModel, QStyle::SP_MediaSeekBackward, nullptr},
                            {kNextModel, QStyle::SP_MediaSeekForward, nullptr},
                            {kEndModel, QStyle::SP_MediaSkipForward, nullptr}};
  for (const Button& b : buttons) {
    if (b.id == 0) {
      toolbar_->addSeparator();
      continue;
    }
    // The lookup throws for an id that was not added, so a button's command must be created above
    // before it is named in the table.
    QAction* a = actions_.at(b.id);
    // A picture name such as "open" becomes ":/icons/toolbar/open.svg". Without a name the style's
    // standard icon is taken, so SP_CustomBase stands in rows where that icon is not asked for.
    a->setIcon(b.picture ? QIcon(QStringLiteral(":/icons/toolbar/%1.svg").arg(QLatin1String(b.picture)))
                         : s->standardIcon(b.standard));
    toolbar_->addAction(a);
  }
  connect(toolbar, &QAction::toggled, toolbar_, &QWidget::setVisible);
  // A tool bar dragged to another side takes the model bar with it.
  connect(toolbar_, &QToolBar::topLevelChanged, this, [this](bool floating) {
    // The signal comes with true when the bar is pulled loose and with false when it docks. While
    // it floats there is no new side for the model bar to follow.
    if (!floating) DockModelBarBeside();
  });
  connect(status, &QAction::toggled, statusBar(), &QWidget::setVisible);
}

void WBFrame::DockModelBarBeside() {
  const Qt::ToolBarArea area = toolBarArea(toolbar_);
  // When both bars are already on one side nothing is moved, which keeps the arrangement the user
  // gave them there.
  if (toolBarArea(modelBar_) == area) return;
  removeToolBar(modelBar_);
  addToolBar(area, modelBar_);
  // removeToolBar hides the bar, and adding it again does not bring it back into view.
  modelBar_->show();
}

// Must run after BuildMenus: the bar added second to the same area lands to the right of the
// first.
void WBFrame::BuildModelBar() {
  // The model bar sits in the toolbar's row, just right of it.
  modelBar_ = addToolBar(QStringLiteral("Model"));
  modelBar_->setObjectName(QStringLiteral("modelBar"));
  modelBar_->addWidget(new QLabel(QStringLiteral(" Model "), modelBar_));
  combo_ = new QComboBox(modelBar_);
  combo_->setFixedWidth(platform::gui::DialogUnits(font()).X(84));
  combo_->setToolTip(QStringLiteral("Select Model"));
  modelBar_->addWidget(combo_);
  // `activated` comes from a choice made by the user and not from setCurrentIndex, so Refresh can
  // fill and set the combo without switching models.
  connect(combo_, QOverload<int>::of(&QComboBox::activated), this, &WBFrame::OnComboActivated);
  const std::pair<int, const char*> buttons[] = {
      {kEditInfo, "Edit Info"}, {kNewModel, "New"}, {kDeleteModel, "Delete"}, {kInsertCopy, "Insert Copy"}};
  const char* tips[] = {"Edit model name etc.", "Create new model", "Delete Model", "Insert Copy of Model"};
  const char* prompts[] = {"Edit Model Name, manufacturer, web URL etc.", "Create New Model", "Delete Model",
                           "Insert Copy of Model"};
  int i = 0;
  // The three arrays are read with the same index, so their rows must stay in step. The index
  // advances at the tool tip, which therefore has to come after the status tip.
  for (const auto& [id, text] : buttons) {
    QAction* a = AddAction(nullptr, id, text);
    a->setStatusTip(QString::fromUtf8(prompts[i]));
    a->setToolTip(QString::fromUtf8(tips[i++]));
    modelBar_->addAction(a);
  }
  combo_->setStatusTip(QStringLiteral("Select Model"));
}

// Unlike the `at` lookups elsewhere, an unknown id is answered with null.
QAction* WBFrame::Action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

// A changed library titled "osc" in a program named "App" reads "osc* - App"; an unchanged one
// without a title reads "Untitled - App".
QString WBFrame::TitleText() const {
  const std::string title = doc_.Title().empty() ? "Untitled" : doc_.Title();
  return QString::fromStdString(title + (doc_.IsModified() ? "*" : "") + " - " + app_.ApplicationName());
}

// Brings combo, parameter list, text page, commands, title and menus in line with the document,
// and can be called at any time once the constructor has built them.
void WBFrame::Refresh() {
  refreshing_ = true;
  ::ModelCombo& model = doc_.Combo();
  combo_->clear();
  for (int i = 0; i < model.Count(); ++i) combo_->addItem(QString::fromStdString(model.Text(i)));
  combo_->setCurrentIndex(model.Selection());
  refreshing_ = false;
  // The parameter list edits a model the object holds; a model kept as text is edited on its page.
  const bool object = doc_.IsModelObjectInUse() && doc_.CurrentModel();
  // Compares the view wanted with the view attached, so the list is attached or released, and laid
  // out again, just when that changes and not on every refresh.
  if (object != (doc_.ModelObject().GetView() != nullptr)) {
    doc_.ModelObject().AttachView(object ? list_ : nullptr, 0);
    list_->RecalcLayout();
  }
  list_->setEnabled(object);
  // The list and the text page take turns: a model held by the object is edited in the list and
  // its text is read-only; otherwise the text is open and the list is disabled.
  if (QTextEdit* text = TextEdit()) text->setReadOnly(object);
  for (auto& [id, action] : actions_) action->setEnabled(IsCommandEnabled(id));
  actions_.at(kAutoRecalc)->setChecked(doc_.IsAutoRecalcChecked());
  setWindowTitle(TitleText());
  UpdateRecentFiles();
  UpdateTableMenus();
}

// Answers for both the look of a command and its execution, since ExecuteCommand asks here again.
// Commands without a case are enabled.
bool WBFrame::IsCommandEnabled(int id) const {
  switch (id) {
    case kNextModel:
    case kEndModel:
      return (doc_.Navigation() & LibraryWBDoc::kHasNext) != 0;
    case kPrevModel:
    case kStartModel:
      return (doc_.Navigation() & LibraryWBDoc::kHasPrevious) != 0;
    case kUndoModelChanges:
      return doc_.IsModelEdited() != 0 && doc_.CurrentModel() != nullptr;
    // The tables belong to a model the object holds.
    case kCopyTuningTable:
    case kTuningTableProperties:
    case kCopyPhaseNoiseTable:
    case kPhaseNoiseTableProperties:
    case kPastePhaseNoiseTable:
      return doc_.IsModelObjectInUse() && doc_.CurrentModel();
    case kPasteTuningTable:
      return doc_.IsModelObjectInUse() && doc_.CurrentModel() && doc_.CanPasteTuningTable();
    case kFilePrint:
    case kFilePrintPreview:
      return FramePrinting::CanPrint(PrintView());
    case kEditCut:
    case kEditCopy:
    case kEditPaste: {
      QWidget* focus = QApplication::focusWidget();
      auto* line = qobject_cast<QLineEdit*>(focus);
      auto* text = qobject_cast<QTextEdit*>(focus);
      const bool writable = (line && !line->isReadOnly()) || (text && !text->isReadOnly());
      // Paste needs a field that takes input and text on the clipboard, but no selection.
      if (id == kEditPaste)
        return writable && QGuiApplication::clipboard()->mimeData() &&
               QGuiApplication::clipboard()->mimeData()->hasText();
      // Copy works from a read-only field, cut does not: with text selected on a read-only page,
      // `selected` is true and `writable` false, so copy is enabled and cut is not.
      const bool selected = (line && line->hasSelectedText()) || (text && text->textCursor().hasSelection());
      return selected && (id == kEditCopy || writable);
    }
    default:
      return true;
  }
}

void WBFrame::ExecuteCommand(int id) {
  // The state may have changed since the actions were last updated, so it is checked once more
  // before anything runs.
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case kFileNew:
      // SaveModified answers false on cancel or a failed save, and the current library then stays
      // open.
      if (SaveModified()) NewLibrary();
      break;
    case kFileOpen: {
      if (!SaveModified()) break;
      platform::FileChoice choice;
      choice.open = true;
      choice.initialName = app_.GetPath(kestrane::CYAApp::kLibraryFolder) + "*.lib";
      choice.filter = kFilter;
      std::string path;
      if (chooser_->Choose(choice, &path)) OpenLibrary(path);
      break;
    }
    case kFileSave:
      // An empty path stands for the library's present name; Save asks for one if it is needed.
      Save({});
      break;
    case kFileSaveAs: {
      platform::FileChoice choice;
      choice.open = false;
      // The name chosen may be that of a new file.
      choice.mustExist = false;
      choice.defaultExtension = "lib";
      choice.initialName = doc_.PathName();
      choice.filter = kFilter;
      std::string path;
      if (chooser_->Choose(choice, &path)) Save(path);
      break;
    }
    case kAppExit:
      close();
      break;
    case kAppAbout:
      ShowAbout();
      break;
    case kHelpTopics:
      platform::CurrentHelpSink().ShowHelp(0);
      break;
    case kContextHelp:
      QWhatsThis::enterWhatsThisMode();
      break;
    case kFilePrint: {
      std::string message;
      // A print that fails without a message ends quietly.
      if (!printing_.Print(this, PrintView(), &message) && !message.empty())
        platform::ShowMessageBox(message);
      break;
    }
    case kFilePrintPreview:
      printing_.Preview(this, PrintView());
      break;
    case kFilePrintSetup:
      printing_.Setup(this);
      break;
    case kEditCut:
    case kEditCopy:
    case kEditPaste:
      EditFocused(id);
      break;
    case kUsingEditor:
      platform::CurrentHelpSink().ShowHelpKeyword(kestrane::CYAApp::kHelpKeyword);
      break;
    case kNewModel:
      doc_.OnNewModel();
      break;
    case kDeleteModel:
      doc_.OnDeleteModel();
      break;
    case kInsertCopy:
      doc_.OnInsertCopy();
      break;
    case kEditInfo:
      doc_.OnEditInfo();
      break;
    case kNextModel:
      doc_.StepModel(LibraryWBDoc::kStepNext);
      break;
    case kPrevModel:
      doc_.StepModel(LibraryWBDoc::kStepPrevious);
      break;
    case kStartModel:
      doc_.StepModel(LibraryWBDoc::kStepStart);
      break;
    case kEndModel:
      doc_.StepModel(LibraryWBDoc::kStepEnd);
      break;
    case kFileHeader:
      doc_.OnFileHeader();
      break;
    case kUndoModelChanges:
      doc_.OnUndoModelChanges();
      break;
    case kAutoRecalc:
      doc_.OnAutoRecalc();
      break;
    case kManualRecalc:
      doc_.OnManualRecalc();
      break;
    case kRecalcAll:
      doc_.OnRecalcAll();
      break;
    case kCopyTuningTable:
      doc_.OnCopyTuningTable(DesktopClipboard());
      break;
    case kCopyPhaseNoiseTable:
      doc_.OnCopyPhaseNoiseTable(DesktopClipboard());
      break;
    case kPasteTuningTable: {
      // The asker lives on the stack and serves just this call. It gives the unit dialog the frame
      // as its parent.
      PasteDialogAsker asker(this);
      doc_.OnPasteTuningTable(DesktopClipboard(), asker);
      break;
    }
    case kPastePhaseNoiseTable:
      doc_.OnPastePhaseNoiseTable(DesktopClipboard());
      break;
    case kTuningTableProperties: {
      DialogTuningTableProps dialog(this);
      VCO_ELObject& m = doc_.ModelObject();
      // The dialog opens with the table's present unit and row count, so accepting it untouched
      // proposes the current values. Nothing reaches the document unless it is accepted.
      dialog.Choices().unitIndex = m.GetFrequencyUnitIndex();
      dialog.Choices().numberOfRows = m.TuningTable().GetRows();
      if (dialog.exec() == QDialog::Accepted) {
        const TuningTableProps& c = dialog.Choices();
        doc_.ApplyTuningTableProperties(c.unitIndex, c.headingOnly, c.changeRows, c.numberOfRows,
                                        c.resizeMode);
      }
      break;
    }
    case kPhaseNoiseTableProperties: {
      DialogPNoiseTableProps dialog(this);
      dialog.rowCount = doc_.ModelObject().PhaseNoiseTable().GetRows();
      if (dialog.exec() == QDialog::Accepted)
        doc_.ApplyPhaseNoiseTableProperties(dialog.changeRows, dialog.rowCount, dialog.dataOption);
      break;
    }
    case kGraphRanges: {
      KestraneVCOProperties dialog(doc_.ModelObject().GraphRanges(), this);
      // The edited ranges are read from the dialog and go through the document, which happens on
      // acceptance alone.
      if (dialog.exec() == QDialog::Accepted) doc_.OnGraphRanges(dialog.Ranges());
      break;
    }
    default:
      break;
  }
  // Reached after cancelled dialogs too, because steps before the cancel, such as saving the old
  // library, may already have changed what is shown.
  Refresh();
}

void WBFrame::OnComboActivated(int index) {
  // Ignores calls while Refresh is refilling the combo, and an index below zero, which names no
  // row.
  if (refreshing_ || index < 0) return;
  doc_.OnModelSelected(combo_->itemText(index).toStdString());
  Refresh();
}

// The caller has to offer saving first, as this replaces the library unasked. The pages are made
// after the read because they are built around its models, and the path enters the recent list
// before Refresh so that the menu shows it at once. A failed read leaves the recent list alone but
// still refreshes.
bool WBFrame::OpenLibrary(const std::string& path) {
  if (!doc_.OnOpenDocument(path)) {
    Refresh();
    return false;
  }
  CreatePages();
  app_.AddToRecentFileList(path);
  Refresh();
  return true;
}

// Nothing is added to the recent files, since the library has no file until it is saved. As with
// OpenLibrary, unsaved changes must be dealt with beforehand.
void WBFrame::NewLibrary() {
  doc_.NewLibrary(app_.GetPath(kestrane::CYAApp::kLibraryFolder), "Untitled");
  CreatePages();
  Refresh();
}

// A given path is used as it is. An empty one means the document's own path, and the chooser
// appears only if the document still needs a name. Cancelling the chooser answers false, the same
// as a failed write, and a file enters the recent list only after it was written.
bool WBFrame::Save(const std::string& path) {
  std::string target = path.empty() ? doc_.PathName() : path;
  if (path.empty() && doc_.SaveNeedsName()) {
    platform::FileChoice choice;
    choice.open = false;
    choice.mustExist = false;
    choice.defaultExtension = "lib";
    choice.initialName = doc_.PathName();
    choice.filter = kFilter;
    if (!chooser_->Choose(choice, &target)) return false;
  }
  const bool saved = doc_.OnSaveDocument(target) != 0;
  if (saved) app_.AddToRecentFileList(target);
  Refresh();
  return saved;
}

// True means the caller may go on and discard the library: it was unmodified, was saved, or the
// user chose No. Choosing Yes passes on the result of Save, so a cancelled file chooser or a
// failed write stops the caller just as Cancel does.
bool WBFrame::SaveModified() {
  if (!doc_.IsModified()) return true;
  platform::MessageBox box;
  box.text = "Save changes to " + (doc_.Title().empty() ? std::string("Untitled") : doc_.Title()) + "?";
  box.buttons = platform::MessageButtons::YesNoCancel;
  switch (platform::ShowMessageBox(box)) {
    case platform::MessageAnswer::Yes:
      return Save({});
    case platform::MessageAnswer::No:
      return true;
    default:
      return false;
  }
}

void WBFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const int height = outer_->height();
  // Acts once, at the first size with room for the pane, so that later resizes keep the division
  // the user has set.
  if (messagePaneSized_ || height <= kMessagePaneHeight) return;
  messagePaneSized_ = true;
  // If the pane height were 100 and the splitter 600 high, the parts would become 500 and 100. A
  // message window that is already at least that tall is left alone.
  if (outer_->sizes().value(1) < kMessagePaneHeight) outer_->setSizes({height - kMessagePaneHeight, kMessagePaneHeight});
}

// Ignoring the event keeps the window open, which happens when the user cancels or the save does
// not succeed.
void WBFrame::closeEvent(QCloseEvent* event) {
  if (SaveModified())
    event->accept();
  else
    event->ignore();
}

void WBFrame::ShowAbout() {
  platform::MessageBox box;
  box.caption = app_.IsReferenceMode() ? "Tarvis Reference Library Editor" : "Tarvis VCO Library Editor";
  box.text = kestrane::CYAApp::kVersionLine;
  platform::ShowMessageBox(box);
}

void WBFrame::UpdateRecentFiles() {
  // The entries are made anew each time, so numbers and order follow the program's current list.
  // With no files the submenu is disabled.
  recentMenu_->clear();
  const auto& files = app_.RecentFiles();
  recentMenu_->setEnabled(!files.empty());
  int n = 0;
  for (const std::string& f : files) {
    QAction* a = recentMenu_->addAction(
        QStringLiteral("&%1 %2").arg(++n).arg(QString::fromStdString(kestrane::CYAApp::RecentMenuText(f))));
    // The path is captured as a copy because opening the library changes the list it came from.
    // Unsaved changes are offered for saving first, as with the Open command.
    connect(a, &QAction::triggered, this, [this, f] {
      if (SaveModified()) OpenLibrary(f);
    });
  }
}

// Replaces the page's text as the document's doing, not the user's: refreshing_ silences the
// modification handler, and the text counts as unmodified afterwards. Before the pages exist the
// call has no effect.
void WBFrame::SetPageText(const std::string& text) {
  QTextEdit* edit = TextEdit();
  if (!edit) return;
  refreshing_ = true;
  edit->setPlainText(QString::fromStdString(text));
  edit->document()->setModified(false);
  refreshing_ = false;
}

// Text ending in ".endmodel" gets one line break added, text that already ends in a break is
// returned unchanged, and an empty or absent page gives an empty string.
std::string WBFrame::PageText() const {
  QTextEdit* edit = TextEdit();
  std::string text = edit ? edit->toPlainText().toStdString() : std::string();
  // A model block ends with the line break after its ".endmodel".
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

// Without a text page there is nothing modified.
bool WBFrame::IsPageModified() const {
  QTextEdit* edit = TextEdit();
  return edit && edit->document()->isModified();
}

// Sets the page's flag alone. With refreshing_ raised, setting it to true neither marks the
// library as modified nor refreshes the frame, so a caller that wants either must do it
// separately.
void WBFrame::SetPageModified(bool modified) {
  QTextEdit* edit = TextEdit();
  if (!edit) return;
  refreshing_ = true;
  edit->document()->setModified(modified);
  refreshing_ = false;
}
