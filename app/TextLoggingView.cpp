// The message window: text written through its stream, help per line, the pane's sizing and its properties.
#include "app/TextLoggingView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/MessageWindowProperties.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/RecalcMessageTexts.h"
#include "platform/core/CodePage.h"
#include "platform/core/HelpSink.h"
#include "platform/gui/PopupMenus.h"
#include "platform/gui/ProjectFonts.h"

// The splitter's rows as the sizing sees them.
class TextLoggingView::Rows : public SplitterRows {
 public:
  explicit Rows(QSplitter* splitter) : splitter_(splitter) {}
  int RowHeight(int row) const override {
    const QList<int> sizes = splitter_->sizes();
    // A row the splitter does not have reports height 0.
    return row >= 0 && row < sizes.size() ? sizes[row] : 0;
  }
  void SetRowHeights(int row, int height, int rowAbove, int heightAbove) override {
    QList<int> sizes = splitter_->sizes();
    // Both rows are checked before either is changed, so a bad index leaves the layout alone.
    if (row < 0 || row >= sizes.size() || rowAbove < 0 || rowAbove >= sizes.size()) return;
    sizes[row] = height;
    sizes[rowAbove] = heightAbove;
    // QSplitter takes the sizes of all rows at once, so the rows not named here are passed back as
    // they were read.
    splitter_->setSizes(sizes);
  }
  int ClientHeight() const override { return splitter_->contentsRect().height(); }

 private:
  QSplitter* splitter_;
};

// Text written to log_ goes through buffer_ and its callback to Append. The stream is built on the
// address of buffer_, so buffer_ must stay declared before log_ in the class.
TextLoggingView::TextLoggingView(QWidget* parent)
    : QPlainTextEdit(parent),
      buffer_([this](const std::string& text) { Append(text); }),
      log_(&buffer_),
      font_(platform::gui::SansFont()) {
  setReadOnly(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setFont(font_);
  // The pane's height is the sizing's own, down to nothing; the extra line it
  // adds to the text covers the frame and the margin.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  document()->setDocumentMargin(2);
  setBackgroundVisible(false);
  QPalette colours = palette();
  // This setColor overload sets every colour group, so the background keeps its active colour when
  // the window is inactive or disabled.
  colours.setColor(QPalette::Base, colours.color(QPalette::Active, QPalette::Base));
  setPalette(colours);
  // The caret stays where the last message ended, so F1 finds its line.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// The workbook is told to drop its pointer to this window. It is held here as a plain pointer, so
// an attached workbook has to outlive the view.
TextLoggingView::~TextLoggingView() {
  if (workbook_) workbook_->SetMessageWindow(nullptr);
}

void TextLoggingView::OnInitialUpdate(CYAWorkbookDoc& workbook) {
  workbook_ = &workbook;
  workbook.SetMessageWindow(this);
}

void TextLoggingView::Append(const std::string& text) {
  // The user may have moved the caret or selected text, and insertPlainText would write there or
  // replace the selection. Moving to the end first makes this an append, and leaves the caret
  // after the new text, where WriteHelpMessage expects it.
  moveCursor(QTextCursor::End);
  // The engine's texts are in the program's single-byte code page.
  QString shown;
  shown.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text)
    shown += QChar(static_cast<char32_t>(platform::FromCodePage(static_cast<unsigned char>(c))));
  insertPlainText(shown);
  ensureCursorVisible();
}

void TextLoggingView::WriteHelpMessage(const char* prefix, int stringId, const char* suffix) {
  const char* text = RecalcMessageText(stringId);
  // Prefix, text and suffix may each be null, and a null character pointer must not be streamed.
  if (prefix) log_ << prefix;
  if (text) log_ << text;
  if (suffix) log_ << suffix;
  log_.flush();
  // Once the table is full, messages are still written but get no entry, so their lines have no
  // help id and IsHelpIdLogged does not find them.
  if (helpCount_ < kMaxRememberedMessages)
    help_[static_cast<std::size_t>(helpCount_++)] = {textCursor().blockNumber(),
                                                     stringId + kHelpContextOffset};
  log_ << '\n';
  log_.flush();
}

void TextLoggingView::WriteLine(const std::string& line) {
  log_ << line << '\n';
  log_.flush();
}

void TextLoggingView::Clear() {
  // Text still waiting in the stream is flushed first, so that it is erased with the rest instead
  // of turning up in the cleared window.
  log_.flush();
  clear();
  // Old entries stay in the array, but searches stop at helpCount_, so resetting it forgets them.
  helpCount_ = 0;
}

bool TextLoggingView::IsHelpIdLogged(int stringId) const {
  for (int i = 0; i < helpCount_; ++i)
    if (help_[static_cast<std::size_t>(i)].helpId == stringId + kHelpContextOffset) return true;
  return false;
}

bool TextLoggingView::IsEmpty() const {
  const QTextDocument* text = document();
  // A block's length includes its separator, hence the minus 1: "x" has length 2, leaving 1, and
  // counts as empty, while "ok" leaves 2 and does not.
  return text->isEmpty() || (text->blockCount() == 1 && text->firstBlock().length() - 1 < 2);
}

int TextLoggingView::LineCount() const { return document()->blockCount(); }

int TextLoggingView::HelpIdOfLine(int line) const {
  for (int i = 0; i < helpCount_; ++i)
    if (help_[static_cast<std::size_t>(i)].line == line) return help_[static_cast<std::size_t>(i)].helpId;
  return 0;
}

int TextLoggingView::HelpIdAt(const QPoint& viewportPoint) const {
  const QTextCursor at = cursorForPosition(viewportPoint);
  const int id = HelpIdOfLine(at.blockNumber());
  return id != 0 ? id : kDefaultHelpId;
}

int TextLoggingView::HelpHitTest(const QPoint& globalPos) const {
  return HelpIdAt(viewport()->mapFromGlobal(globalPos));
}

void TextLoggingView::SetSplitterRow(QSplitter* splitter, int row) {
  // The view filters the events of one splitter at a time, so it leaves the previous one before
  // joining the next. A null splitter detaches the pane.
  if (splitter_) splitter_->removeEventFilter(this);
  splitter_ = splitter;
  if (splitter_) splitter_->installEventFilter(this);
  // This assignment destroys the previous Rows object, so pane_ must be given the new pointer
  // straight afterwards.
  rows_ = splitter ? std::make_unique<Rows>(splitter) : nullptr;
  pane_.SetRow(rows_.get(), row);
}

// Measures the height of a line from the laid-out text and remembers it until SetLogFont resets
// it. With fewer than two screen lines there is nothing to measure, and the font's line spacing is
// returned without being stored, so a later call can still measure.
int TextLoggingView::LineHeight() {
  if (lineHeight_ > 0) return lineHeight_;
  const QTextDocument* text = document();
  const QTextBlock first = text->firstBlock();
  // Two screen lines apart: within a first message that wraps, else from it to the next message.
  double distance = 0;
  if (const QTextLayout* layout = first.layout(); layout && layout->lineCount() > 1)
    distance = layout->lineAt(1).y() - layout->lineAt(0).y();
  else if (text->blockCount() > 1)
    distance = blockBoundingGeometry(first.next()).top() - blockBoundingGeometry(first).top();
  // Whole pixels upward, so that fractional line heights at a scale factor still fit their lines.
  const int measured = static_cast<int>(std::ceil(distance - 1e-6));
  if (measured > 0) return lineHeight_ = measured;
  return QFontMetrics(font_).lineSpacing();
}

// Adds up the wrapped lines of each block. A block without a finished layout counts as one line,
// so messages wrapped to 2 and 1 lines plus the empty last block give 4.
int TextLoggingView::ScreenLineCount() const {
  int lines = 0;
  for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next())
    lines += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
  return lines;
}

bool TextLoggingView::Grow() { return pane_.Grow(LineHeight(), ScreenLineCount()); }

bool TextLoggingView::Collapse(int height) { return pane_.Collapse(height); }

void TextLoggingView::AutoShow() {
  // A splitter not shown yet has no height to take a third of: the pane grows once it has.
  if (splitter_ && !splitter_->isVisible()) {
    // The request is only noted here; eventFilter carries it out after the splitter is shown or
    // resized.
    autoShowOwed_ = true;
    return;
  }
  autoShowOwed_ = false;
  pane_.AutoShow(IsEmpty(), LineHeight(), ScreenLineCount());
}

bool TextLoggingView::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && autoShowOwed_ &&
      watched == splitter_) {
    // After the splitter has laid its rows out at the new size.
    QTimer::singleShot(0, this, [this] {
      if (autoShowOwed_) AutoShow();
    });
  }
  // The event is only observed; passing it to the base class leaves the splitter's own handling in
  // place.
  return QPlainTextEdit::eventFilter(watched, event);
}

void TextLoggingView::SetLogFont(const QFont& font) {
  font_ = font;
  setFont(font_);
  // The remembered height belongs to the old font, so the next LineHeight call has to measure
  // again.
  lineHeight_ = 0;
}

void TextLoggingView::RunProperties(const std::function<void(QDialog&)>& hook) {
  MessageWindowProperties dialog(Settings(), font_, this);
  if (hook) hook(dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  // This refers to a result held by the dialog, so it is used only while the dialog exists. A
  // cancelled dialog has already returned and changes nothing.
  const MessageWindowSettings& chosen = dialog.Result();
  pane_.SetLines(chosen.lines);
  showForMs_ = chosen.showForMs;
  if (dialog.FontChanged()) SetLogFont(dialog.ChosenFont());
  // The old auto show setting is needed here, so SetAutoShow comes after it. The pane collapses
  // only when the setting goes from off to on.
  if (!pane_.GetAutoShow() && chosen.autoShow) pane_.Collapse(0);
  pane_.SetAutoShow(chosen.autoShow);
}

void TextLoggingView::OpenContextMenu(const QPoint& viewportPoint, platform::MenuHost* host) {
  // Stored before the menu opens, because OnCommand uses it to enable and to run "Message Help".
  // Unlike HelpIdAt, this keeps 0 for a line without a topic, which disables the item.
  menuHelpId_ = HelpIdOfLine(cursorForPosition(viewportPoint).blockNumber());
  platform::PopupMenu menu;
  menu.AddItem(kCommandMessageHelp, "Message Help");
  menu.AddSeparator();
  menu.AddItem(kCommandHide, "Hide");
  menu.AddItem(kCommandProperties, "Properties");
  const QPoint global = viewport()->mapToGlobal(viewportPoint);
  platform::gui::WidgetMenuHost desktop(this);
  (host ? host : &desktop)->TrackPopupMenu(menu, global.x(), global.y(), this);
}

// Serves two passes: with UpdateState it only sets the state of an item, otherwise it carries the
// command out. Its own commands return 1 in both passes, even when there was nothing to do, and
// other ids return 0.
int TextLoggingView::OnCommand(unsigned id, int code, platform::CommandState* state, void*) {
  const bool update = code == platform::CommandCode::UpdateState;
  switch (id) {
    case kCommandMessageHelp:
      if (update) {
        if (state) state->Enable(menuHelpId_ != 0);
      } else if (menuHelpId_ != 0) {
        platform::CurrentHelpSink().ShowHelp(menuHelpId_);
      }
      return 1;
    case kCommandHide:
      if (!update && pane_.PaneHeight() > 0) pane_.Collapse(0);
      return 1;
    case kCommandProperties:
      if (!update) RunProperties();
      return 1;
    default:
      return 0;
  }
}

void TextLoggingView::ShowHelpForCaret() {
  const int id = HelpIdOfLine(textCursor().blockNumber());
  // A caret line with no remembered message opens the window's own topic.
  platform::CurrentHelpSink().ShowHelp(id != 0 ? id : kDefaultHelpId);
}

bool TextLoggingView::event(QEvent* event) {
  // F1 asks for the help of the caret's line before any window-wide help key sees it.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    event->accept();
    return true;
  }
  return QPlainTextEdit::event(event);
}

void TextLoggingView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpForCaret();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TextLoggingView::contextMenuEvent(QContextMenuEvent* event) {
  OpenContextMenu(event->pos(), nullptr);
  event->accept();
}
