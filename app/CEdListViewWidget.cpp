// Qt events of the parameter list turned into calls of the headless list, and its painting, editors and tips.
#include "app/CEdListViewWidget.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>
#include <QToolTip>
#include <QWheelEvent>
#include <numeric>

#include "app/CYAApp.h"
#include "app/CYADesktopWorkbookDoc.h"
#include "controls/CComboInListView.h"
#include "controls/CListEditCtrl.h"
#include "controls/IconCell.h"
#include "dataflow/EdListRow.h"
#include "platform/gui/InfoTip.h"
#include "platform/gui/Printing.h"
#include "platform/gui/QPainterDrawContext.h"
#include "platform/gui/VirtualKey.h"

namespace {

// The row images, in the order the components number them.
constexpr const char* kRowImages[] = {"row-folder", "row-chip",      "row-vco",
                                      "row-filter", "row-reference", "row-analysis"};

// Virtual-key codes of the keys that type a number, which Qt names by character.
int NumberKey(const QKeyEvent& e) {
  // Qt gives a digit the same key value on both blocks, so the modifier picks the code: 5 is 48 +
  // 5 = 53 on the main row and 96 + 5 = 101 on the keypad. A result of 0 means the key is not one
  // of these.
  const bool keypad = e.modifiers() & Qt::KeypadModifier;
  if (e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9) return (keypad ? 96 : '0') + (e.key() - Qt::Key_0);
  if (e.key() == Qt::Key_Minus) return keypad ? 109 : 189;
  if (e.key() == Qt::Key_Period) return keypad ? 110 : 190;
  return 0;
}

}  // namespace

CEdListViewWidget::CEdListViewWidget(QWidget* parent) : YAScrollView(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
  // not hide a tip when the pointer merely moves.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  setFrameShape(QFrame::NoFrame);
  const QFontMetrics m(font());
  SetScrollBarWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // changeEvent repeats this sum when the font changes, so the two must be altered together.
  SetFontMetrics(m.averageCharWidth(), m.height() + 5);
  LoadImages();
}

CEdListViewWidget::~CEdListViewWidget() {
  // An editor still open goes first, committing nothing.
  if (editing_) editing_->ForgetOwner();
  // Deleted here because Qt would otherwise destroy this child only in the QWidget destructor,
  // when the members its callbacks use are already gone. Deleting null does nothing.
  delete editor_.data();
  RemoveAllRows();
}

void CEdListViewWidget::OnInitialUpdate(CYADesktopWorkbookDoc* document) {
  workbook_ = document;
  if (document) document->SetParameterListView(this);
}

void CEdListViewWidget::SetContextMenuHandler(YAContextMenuHandler* handler) {
  YAScrollView::SetContextMenuHandler(handler);
}

// Both bases are told, not just the scroll view that SetContextMenuHandler passed the handler to.
void CEdListViewWidget::ForgetContextMenuHandler(YAContextMenuHandler* handler) {
  YAScrollView::ForgetContextMenuHandler(handler);
  CEdListView::ForgetContextMenuHandler(handler);
}

void CEdListViewWidget::SetTabVisible(int visible) {
  CEdListView::SetTabVisible(visible);
  YAScrollView::SetTabVisible(visible);
}

// Print and help commands return 1 for every code but act only on Execute; 0 leaves any other
// command to the caller.
int CEdListViewWidget::OnViewCommand(unsigned id, int code, platform::CommandState*, void*) {
  switch (id) {
    case kCommandPrint:
    case kCommandPrintDirect:
    case kCommandPrintPreview:
      break;
    case kCommandHelp:
      if (code == platform::CommandCode::Execute && IsEnabled()) ShowCurrentHelp();
      return 1;
    default:
      return 0;
  }
  if (code != platform::CommandCode::Execute) return 1;
  CYAApp* app = GetApp();
  // Without an application object the list makes its own printer at the first print and keeps it
  // for later ones.
  if (!app && !printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrinter& printer = app ? app->Printer() : *printer_;
  if (id == kCommandPrintPreview)
    platform::gui::ShowPrintPreview(this, printer, Pages());
  else if (id == kCommandPrintDirect)
    platform::gui::PrintPages(printer, Pages());
  else
    platform::gui::PrintWithDialog(this, printer, Pages());
  return 1;
}

void CEdListViewWidget::LoadImages() {
  const double ratio = devicePixelRatioF();
  rowImages_ = std::make_unique<platform::gui::ImageList>(kRowImageSize, ratio);
  for (const char* name : kRowImages)
    rowImages_->Add(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
  stateImages_ = std::make_unique<platform::gui::ImageList>(ParameterIcons(12, ratio));
}

// The kind of open editor is found by cast: at most one of TextEditor and ChoiceEditor is
// non-null, and both are null when nothing is being edited.
CListEditCtrl* CEdListViewWidget::TextEditor() const { return dynamic_cast<CListEditCtrl*>(editor_.data()); }

CComboInListView* CEdListViewWidget::ChoiceEditor() const {
  return dynamic_cast<CComboInListView*>(editor_.data());
}

QString CEdListViewWidget::InfoTipText() const {
  return tip_ && tip_->isVisible() ? tip_->Text() : QString();
}

// List positions count from the top of the content, widget positions from the top of the visible
// part. With the list scrolled down by 40, list y 50 is widget y 10, and ToList adds the offset
// back.
QRect CEdListViewWidget::ToWidget(const EdListRect& r) const {
  return QRect(r.left - GetScrollX(), r.top - GetScrollY(), r.Width(), r.Height());
}

QPoint CEdListViewWidget::ToList(const QPoint& p) const { return p + QPoint(GetScrollX(), GetScrollY()); }

EdListPaintStyle CEdListViewWidget::PaintStyle() const {
  EdListPaintStyle s;
  const QPalette& p = palette();
  s.window = platform::gui::FromQColor(p.color(QPalette::Base));
  s.windowText = platform::gui::FromQColor(p.color(QPalette::Text));
  s.font.family = font().family().toStdString();
  s.font.height = QFontMetricsF(font()).height();
  s.rowImages = rowImages_.get();
  s.stateImages = stateImages_.get();
  // The larger width counts: columns 320 wide in a viewport of 500 give 500, columns 700 wide give
  // 700.
  s.clientWidth = std::max(viewport()->width(), GetTotalWidth());
  return s;
}

// Leaves the mapping to the caller, as CEdListPages::DrawPage sets its own for paper; fromY and
// toY are list units.
void CEdListViewWidget::PaintRows(platform::DrawContext& dc, int fromY, int toY, bool withCursor) {
  EdListPaintStyle s = PaintStyle();
  s.showCursor = withCursor;
  s.fromY = fromY;
  s.toY = toY;
  PaintEdList(dc, *this, s);
}

void CEdListViewWidget::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  platform::gui::QPainterDrawContext dc(painter);
  SetEdListMapping(dc, GetScrollX(), GetScrollY(), viewport()->width(), viewport()->height());
  EdListPaintStyle s = PaintStyle();
  // An open editor holds the keyboard focus in place of the list, so it counts as focus here and
  // the cursor stays visible during an edit.
  s.showCursor = HasFocus() || editor_;
  PaintEdList(dc, *this, s);
}

void CEdListViewWidget::Invalidate() {
  CEdListView::Invalidate();
  viewport()->update();
}

void CEdListViewWidget::InvalidateListRect(const EdListRect& r) {
  CEdListView::InvalidateListRect(r);
  // One pixel wider on each side, so that anything drawn on the rectangle's edge is repainted too.
  viewport()->update(ToWidget(r).adjusted(-1, -1, 1, 1));
}

void CEdListViewWidget::OnLaidOut() { SyncScrollBars(); }

void CEdListViewWidget::SyncScrollBars() {
  // Setting ranges and values can make Qt call scrollContentsBy, which would feed half-updated bar
  // positions back into ScrollTo. The flag stops that, and also keeps OnScrolled from starting a
  // second sync.
  syncing_ = true;
  // A list in a pane of its own scrolls across with its own bar; behind the tab strip it uses the strip's.
  setHorizontalScrollBarPolicy(GetScrollBarCtrl(Qt::Horizontal) ? Qt::ScrollBarAlwaysOff
                                                                : Qt::ScrollBarAsNeeded);
  horizontalScrollBar()->setRange(0, std::max(0, GetLayoutWidth() - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  // The range is what does not fit: a layout 900 high in a viewport of 600 scrolls from 0 to 300,
  // and one that fits gets 0 to 0.
  verticalScrollBar()->setRange(0, std::max(0, GetLayoutHeight() - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(GetRowHeight());
  // Values follow the ranges because a scroll bar clamps its value to the range it has at that
  // moment.
  horizontalScrollBar()->setValue(GetScrollX());
  verticalScrollBar()->setValue(GetScrollY());
  syncing_ = false;
}

void CEdListViewWidget::OnScrolled() {
  if (!syncing_) SyncScrollBars();
  if (editor_) {
    // The editor stays over its cell.
    if (EdListSubItem* cell = editing_ ? static_cast<EdListSubItem*>(editing_->Owner()) : nullptr)
      editor_->move(ToWidget(cell->GetRect()).topLeft());
  }
  viewport()->update();
}

void CEdListViewWidget::scrollContentsBy(int, int) {
  // Only movements of the bars by the user or by Qt go on to the list; those made in
  // SyncScrollBars came from the list itself.
  if (syncing_) return;
  ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CEdListViewWidget::resizeEvent(QResizeEvent* event) {
  YAScrollView::resizeEvent(event);
  SetClientSize(viewport()->width(), viewport()->height());
  SyncScrollBars();
}

// Acts only when the parent is a splitter that holds this list.
void CEdListViewWidget::FitPaneWidth() {
  auto* splitter = qobject_cast<QSplitter*>(parentWidget());
  if (!splitter) return;
  const int index = splitter->indexOf(this);
  if (index < 0) return;
  setMinimumWidth(GetPaneWidth() / 2);
  QList<int> sizes = splitter->sizes();
  const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
  // Panes of 300 and 900 with a wanted width of 400 become 400 and 800; several other panes share
  // the rest equally. The test keeps the division from meeting zero and the rest from being zero
  // or negative.
  if (sizes.size() > 1 && total > GetPaneWidth()) {
    const int rest = total - GetPaneWidth();
    for (int i = 0; i < sizes.size(); ++i) sizes[i] = i == index ? GetPaneWidth() : rest / (sizes.size() - 1);
    splitter->setSizes(sizes);
  }
}

int CEdListViewWidget::HelpHitTest(const QPoint& globalPos) const {
  const QPoint p = ToList(viewport()->mapFromGlobal(globalPos));
  return CEdListView::HelpHitTest(p.x(), p.y());
}

// Both kinds of editor are attached here, and the two arguments must be the same object seen
// through its two types. The callbacks are set before the editor is shown and focused, so that a
// key or focus change arriving at once finds them.
void CEdListViewWidget::Hook(InPlaceEditing& editing, QWidget* editor) {
  editor_ = editor;
  editing_ = &editing;
  QPointer<QWidget> self(editor);
  editing.returnFocus = [this] { TakeFocusFromEditor(); };
  editing.passKey = [this](int key) { KeyDown(key); };
  editing.closed = [this, self] {
    // The editor that reports closing may no longer be the current one, for instance after
    // OnCellDeleted has let go of it. Clearing without this test would drop an editor opened
    // since.
    if (editor_ == self) {
      editor_ = nullptr;
      editing_ = nullptr;
    }
    viewport()->update();
  };
  editor->show();
  editor->setFocus(Qt::OtherFocusReason);
}

bool CEdListViewWidget::OpenTextEditor(ELStringSubItem* cell, const EdListRect& rect, const std::string& text,
                                       unsigned format) {
  // Only one editor is open at a time; if the present one refuses to close, the new one is not
  // made.
  if (editor_ && !TakeFocusFromEditor()) return false;
  auto* edit = new CListEditCtrl(text, cell, &font(), viewport());
  const unsigned h = format & EdListAlign::HorizontalMask;
  edit->setAlignment((h == EdListAlign::Centre  ? Qt::AlignHCenter
                      : h == EdListAlign::Right ? Qt::AlignRight
                                                : Qt::AlignLeft) |
                     Qt::AlignVCenter);
  edit->setGeometry(ToWidget(rect));
  // Read before the focus moves: the list forgets the key when it loses the focus.
  const QString typed = GetPendingKey() != 0 ? pendingText_ : QString();
  pendingText_.clear();
  Hook(*edit, edit);
  // The key press that started the edit went to the list, so its text is handed on: typing 5 on a
  // cell begins the edit with 5.
  if (!typed.isEmpty()) edit->TypeFirst(typed);
  return true;
}

bool CEdListViewWidget::OpenChoiceEditor(ELStringSubItem* cell, const EdListRect& rect,
                                         const std::vector<std::string>& options, int current, bool editable,
                                         const std::string& text, int dropRows) {
  if (editor_ && !TakeFocusFromEditor()) return false;
  auto* box = new CComboInListView(options, current, cell, &font(), viewport(), editable, text);
  box->setMaxVisibleItems(std::max(1, dropRows));
  const QRect r = ToWidget(rect);
  // The box keeps the cell's place and width but may be taller: a row of 18 with a size hint of 24
  // gives a height of 24.
  box->setGeometry(r.x(), r.y(), r.width(), std::max(r.height(), box->sizeHint().height()));
  Hook(*box, box);
  // A fixed choice drops its list at once; an editable box stays closed so that the user can type.
  if (!editable) box->showPopup();
  return true;
}

void CEdListViewWidget::OnCellDeleted(ELStringSubItem* cell) {
  if (!editor_ || !editing_ || editing_->Owner() != cell) return;
  if (auto* edit = TextEditor())
    edit->OwnerGone();
  else if (auto* box = ChoiceEditor())
    box->OwnerGone();
  // The editor may be inside its own commit: it goes once that has returned.
  editor_->hide();
  editor_->deleteLater();
  // Cleared now although the widget lives until the event loop deletes it, so the list can open
  // another editor in the meantime.
  editor_ = nullptr;
  editing_ = nullptr;
}

bool CEdListViewWidget::TakeFocusFromEditor() {
  if (!editor_) return true;
  // FinishEdit can lead to the closed callback, which clears editor_, so a guarded copy is kept
  // for giving the focus back.
  QPointer<QWidget> editor = editor_;
  bool closed = true;
  if (auto* edit = TextEditor())
    closed = edit->FinishEdit();
  else if (auto* box = ChoiceEditor())
    closed = box->FinishEdit();
  // A refused close returns the focus to the editor, and false tells the caller to go no further.
  if (!closed) {
    if (editor) editor->setFocus(Qt::OtherFocusReason);
    return false;
  }
  setFocus(Qt::OtherFocusReason);
  // Called directly because setFocus sends no focus event when the list already has the focus.
  // When an event does come, focusInEvent calls it as well, so FocusGained must bear being called
  // twice.
  FocusGained();
  return true;
}

void CEdListViewWidget::TakeFocus() {
  setFocus(Qt::MouseFocusReason);
  FocusGained();
}

void CEdListViewWidget::ShowInfoTip(const EdListRect& rect, const std::string& title, const std::string& text,
                                    int autoHide) {
  // The base call has to come before GetTipText, which is asked below for the text to display.
  CEdListView::ShowInfoTip(rect, title, text, autoHide);
  if (!tip_) tip_ = std::make_unique<platform::gui::InfoTip>(this);
  const QRect r = ToWidget(rect);
  tip_->ShowAt(QString::fromStdString(GetTipText()),
               viewport()->mapToGlobal(QPoint(r.center().x(), r.top())));
  tipAutoHide_ = autoHide != 0;
  // Qt can send a move event when the pointer has not really moved, such as when a window appears
  // under it. mouseMoveEvent compares with this position, so the tip is not hidden at once.
  tipMouse_ = QCursor::pos();
}

void CEdListViewWidget::HideInfoTip() {
  CEdListView::HideInfoTip();
  tip_.reset();
}

bool CEdListViewWidget::event(QEvent* event) {
  // Keys that move or edit are the list's own where the window has them as accelerators.
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead of
    // firing the shortcut, so Enter and the number keys reach keyPressEvent.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || NumberKey(*key) != 0) {
      event->accept();
      return true;
    }
  }
  return YAScrollView::event(event);
}

bool CEdListViewWidget::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && IsEnabled()) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint p = ToList(help->pos());
    EdListRect tool;
    const int id = ToolHitTest(p.x(), p.y(), &tool);
    const std::string text = id ? GetToolText(id) : std::string();
    // No tool under the pointer, or a tool without text, takes down a tip still on show.
    if (text.empty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QString shown = QString::fromStdString(text);
      shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      // Given the tool's rectangle, Qt hides the tip when the pointer leaves it.
      QToolTip::showText(help->globalPos(), shown, viewport(), ToWidget(tool));
    }
    return true;
  }
  return YAScrollView::viewportEvent(event);
}

void CEdListViewWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = ToList(event->position().toPoint());
  if (event->button() == Qt::LeftButton)
    LButtonDown(p.x(), p.y());
  else if (event->button() == Qt::RightButton)
    RButtonDown(p.x(), p.y(), event->globalPosition().toPoint().x(), event->globalPosition().toPoint().y());
  event->accept();
}

void CEdListViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = ToList(event->position().toPoint());
  if (event->button() == Qt::LeftButton) LButtonDblClk(p.x(), p.y());
  event->accept();
}

void CEdListViewWidget::mouseMoveEvent(QMouseEvent* event) {
  if (tip_ && tipAutoHide_ && QCursor::pos() != tipMouse_) HideInfoTip();
  YAScrollView::mouseMoveEvent(event);
}

void CEdListViewWidget::wheelEvent(QWheelEvent* event) {
  const QPoint p = ToList(event->position().toPoint());
  // A zero result ends the event here; otherwise the scroll area handles the turn.
  if (!Wheel(p.x(), p.y(), event->angleDelta().y())) {
    event->accept();
    return;
  }
  YAScrollView::wheelEvent(event);
}

void CEdListViewWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (IsEnabled()) ShowCurrentHelp();
    event->accept();
    return;
  }
  int key = NumberKey(*event);
  // Asked second because it gets only Qt's key value, which cannot tell the keypad from the main
  // row.
  if (key == 0) key = platform::gui::ToVirtualKey(event->key());
  // Held only while KeyDown runs, so that OpenTextEditor can pass the character to an editor this
  // key opens. Clearing it afterwards keeps it out of an edit started later by the mouse.
  pendingText_ = event->text();
  const bool handled = key != 0 && KeyDown(key);
  pendingText_.clear();
  if (handled)
    event->accept();
  else
    YAScrollView::keyPressEvent(event);
}

void CEdListViewWidget::focusInEvent(QFocusEvent* event) {
  YAScrollView::focusInEvent(event);
  FocusGained();
}

void CEdListViewWidget::focusOutEvent(QFocusEvent* event) {
  YAScrollView::focusOutEvent(event);
  FocusLost();
}

void CEdListViewWidget::changeEvent(QEvent* event) {
  YAScrollView::changeEvent(event);
  // The list lays out its rows from measured font sizes, so a new font has to be measured again.
  if (event->type() == QEvent::FontChange) {
    const QFontMetrics m(font());
    SetFontMetrics(m.averageCharWidth(), m.height() + 5);
  }
}
