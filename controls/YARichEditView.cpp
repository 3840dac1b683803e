// Rendering the page model into the text control, the right-click Edit menu, scrolling and printing.
#include "controls/YARichEditView.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/CodePage.h"

namespace {

QString FromCodePage(const std::string& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (const char b : text) {
    // Inside a paragraph a line feed breaks the line; between blocks it would start a new paragraph.
    out += b == '\n' ? QChar(QChar::LineSeparator)
                     : QChar(static_cast<char16_t>(platform::FromCodePage(static_cast<unsigned char>(b))));
  }
  return out;
}

Qt::Alignment AlignmentOf(int alignment) {
  switch (alignment) {
    case RichTextParagraph::kCentre:
      return Qt::AlignHCenter;
    case RichTextParagraph::kRight:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

}  // namespace

namespace {

QTextBlockFormat BlockFormatOf(const RichTextParagraph& paragraph, double dpi) {
  QTextBlockFormat block;
  block.setAlignment(AlignmentOf(paragraph.alignment));
  QList<QTextOption::Tab> tabs;
  for (int twips : paragraph.tabStops)
    tabs.append(QTextOption::Tab(twips * dpi / 1440.0, QTextOption::LeftTab));
  block.setTabPositions(tabs);
  return block;
}

QTextCharFormat MarkFormatOf(const RichTextParagraph& paragraph) {
  QTextCharFormat mark;
  if (!paragraph.runs.empty()) mark.setFontPointSize(paragraph.runs.front().halfPoints / 2.0);
  return mark;
}

void InsertRuns(QTextCursor& cursor, const RichTextParagraph& paragraph, const RichTextDocument& content) {
  for (const RichTextRun& run : paragraph.runs) {
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontPointSize(run.halfPoints / 2.0);
    // Colour 0, and an index past the table, is the automatic colour: the palette's text.
    if (run.colour > 0 && static_cast<std::size_t>(run.colour) < content.colours.size()) {
      const std::uint32_t bgr = content.colours[static_cast<std::size_t>(run.colour)];
      format.setForeground(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    }
    cursor.insertText(FromCodePage(run.text), format);
  }
}

}  // namespace

void FillTextDocument(const RichTextDocument& content, QTextDocument& document, double dpi) {
  document.clear();
  QTextCursor cursor(&document);
  // One edit for the whole page: the view's layout runs once at its end, not once a run.
  cursor.beginEditBlock();
  bool first = true;
  for (const RichTextParagraph& paragraph : content.paragraphs) {
    if (first) {
      cursor.setBlockFormat(BlockFormatOf(paragraph, dpi));
      cursor.setBlockCharFormat(MarkFormatOf(paragraph));
    } else {
      cursor.insertBlock(BlockFormatOf(paragraph, dpi), MarkFormatOf(paragraph));
    }
    first = false;
    InsertRuns(cursor, paragraph, content);
  }
  cursor.endEditBlock();
}

namespace {

// Unchanged paragraphs between two changed ones that are laid out again with them rather than apart.
constexpr std::size_t kJoinedGap = 3;

}  // namespace

bool UpdateTextDocument(const RichTextDocument& shown, const RichTextDocument& content,
                        QTextDocument& document, double dpi) {
  const std::size_t count = content.paragraphs.size();
  if (count == 0 || shown.paragraphs.size() != count || shown.colours != content.colours ||
      static_cast<std::size_t>(document.blockCount()) != count)
    return false;
  const auto changed = [&](std::size_t i) { return !(content.paragraphs[i] == shown.paragraphs[i]); };
  QTextBlock block = document.begin();
  for (std::size_t i = 0; i < count; ++i, block = block.next()) {
    if (!changed(i)) continue;
    // One edit a run of changed paragraphs, so that only their blocks are laid out again. The layout then
    // walks the rest of the page once for the run, which costs more than laying out the few unchanged
    // paragraphs between two changed ones: a run spans such short gaps.
    std::size_t last = i;
    for (std::size_t k = i + 1; k < count && k <= last + kJoinedGap + 1; ++k)
      if (changed(k)) last = k;
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    for (;; ++i, block = block.next()) {
      if (changed(i)) {
        const RichTextParagraph& paragraph = content.paragraphs[i];
        const RichTextParagraph& was = shown.paragraphs[i];
        cursor.setPosition(block.position());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // A block's formats sit on the separator before it, where setting them would lay out the block
        // above too: set only when they change.
        if (paragraph.alignment != was.alignment || paragraph.tabStops != was.tabStops)
          cursor.setBlockFormat(BlockFormatOf(paragraph, dpi));
        if (MarkFormatOf(paragraph) != MarkFormatOf(was)) cursor.setBlockCharFormat(MarkFormatOf(paragraph));
        InsertRuns(cursor, paragraph, content);
        block = cursor.block();
      }
      if (i == last) break;
    }
    cursor.endEditBlock();
  }
  return true;
}

YARichEditView::YARichEditView(YARichEditDoc& document, QWidget* parent)
    : QTextEdit(parent), document_(document) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUndoRedoEnabled(false);
  if (document_.readOnly) {
    setReadOnly(true);
    // Read-only still lets the keyboard select and copy, as the menu does.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  if (viewport()->autoFillBackground()) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    fillsBackground_ = true;
  }
  WatchLayout();
  document_.SetView(this);
  ContentChanged();
  ScrollToFirstLine();
}

YARichEditView::~YARichEditView() {
  if (document_.GetView() == this) document_.SetView(nullptr);
}

void YARichEditView::ContentChanged() {
  if (deferredWhileHidden_ && document_.readOnly) {
    contentDeferred_ = true;
    if (isVisible()) viewport()->update();
    return;
  }
  contentDeferred_ = false;
  ShowContent();
}

void YARichEditView::TakeDeferredContent() {
  if (!contentDeferred_) return;
  contentDeferred_ = false;
  QScrollBar* bar = verticalScrollBar();
  const int scrolled = bar->value();
  ShowContent();
  bar->setValue(scrolled);
}

void YARichEditView::ShowContent() {
  const RichTextDocument& content = document_.Content();
  const double dpi = logicalDpiX();
  // A page the user cannot type into still holds what it was last given: a report written again after a
  // recalculation changes only the paragraphs whose figures moved.
  const bool inPlace = document_.readOnly && dpi == shownDpi_;
  // Where each paragraph to be rewritten stood: the layout reports the rows of whole runs of paragraphs
  // laid out again, but only those whose text changed, or what a change of height moves, are drawn anew.
  std::vector<std::pair<int, QRectF>> rewritten;
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  if (inPlace && shown_.paragraphs.size() == content.paragraphs.size()) {
    QTextBlock block = document()->begin();
    for (std::size_t i = 0; i < content.paragraphs.size() && block.isValid(); ++i, block = block.next())
      if (!(shown_.paragraphs[i] == content.paragraphs[i]))
        rewritten.emplace_back(static_cast<int>(i), layout->blockBoundingRect(block));
  }
  reportsOwnChanges_ = true;
  const bool updated = inPlace && UpdateTextDocument(shown_, content, *document(), dpi);
  reportsOwnChanges_ = false;
  if (!updated) {
    FillTextDocument(content, *document(), dpi);
  } else {
    for (const auto& [paragraph, was] : rewritten) {
      const QRectF now = layout->blockBoundingRect(document()->findBlockByNumber(paragraph));
      pixels_.DocumentChanged(was);
      pixels_.DocumentChanged(now);
      if (now.height() != was.height())
        pixels_.DocumentChanged(QRectF(0, std::min(was.top(), now.top()), 1, RichPagePixels::kToTheEnd));
    }
  }
  // A block's layout keeps its shaped glyphs: every repaint of a page would otherwise shape its text anew.
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    if (QTextLayout* layout = block.layout()) layout->setCacheEnabled(true);
  shown_ = content;
  shownDpi_ = dpi;
  // The view's own cursor is carried along by the text filled in at it and ends after the last line; left
  // there, the page would scroll to its end as it is next shown. A page written afresh reads from its top.
  setTextCursor(QTextCursor(document()));
}

void YARichEditView::ScrollToFirstLine() {
  verticalScrollBar()->setValue(verticalScrollBar()->minimum());
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void YARichEditView::showEvent(QShowEvent* event) {
  TakeDeferredContent();
  QTextEdit::showEvent(event);
}

namespace {

// What the user does to the page, and what asks where its text lies, works on its newest content.
bool UsesContent(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
    case QEvent::Resize:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool YARichEditView::event(QEvent* event) {
  if (UsesContent(event->type())) TakeDeferredContent();
  return QTextEdit::event(event);
}

bool YARichEditView::viewportEvent(QEvent* event) {
  if (UsesContent(event->type())) TakeDeferredContent();
  return QTextEdit::viewportEvent(event);
}

void YARichEditView::WatchLayout() {
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  if (layout == watched_) return;
  if (watched_) disconnect(watched_, nullptr, this, nullptr);
  watched_ = layout;
  pixels_.Forget();
  connect(layout, &QAbstractTextDocumentLayout::update, this, [this](const QRectF& area) {
    if (!reportsOwnChanges_) pixels_.DocumentChanged(area);
  });
  connect(layout, &QAbstractTextDocumentLayout::updateBlock, this, [this](const QTextBlock& block) {
    if (watched_) pixels_.DocumentChanged(watched_->blockBoundingRect(block));
  });
}

QPoint YARichEditView::ScrollOffset() const {
  const QScrollBar* h = horizontalScrollBar();
  return {isRightToLeft() ? h->maximum() - h->value() : h->value(), verticalScrollBar()->value()};
}

bool YARichEditView::ShowsKeptPixels() const {
  return fillsBackground_ && document_.readOnly && !hasFocus() && !textCursor().hasSelection() &&
         extraSelections().isEmpty() && lineWrapMode() != NoWrap &&
         (placeholderText().isEmpty() || !document()->isEmpty());
}

void YARichEditView::DrawPage(QPainter& painter, const QRect& area) const {
  const QPoint offset = ScrollOffset();
  painter.translate(-offset);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette = palette();
  const QRectF clip(area.translated(offset));
  painter.setClipRect(clip, Qt::IntersectClip);
  // The layout draws every line that touches the clip; a line that only meets its edge draws nothing
  // inside it. A layout unit (a 64th of a pixel) in from each edge leaves such lines out.
  context.clip = clip.adjusted(0, 1.0 / 64, 0, -1.0 / 64);
  document()->documentLayout()->draw(&painter, context);
}

void YARichEditView::paintEvent(QPaintEvent* event) {
  // Drawn while behind (into an image, a print preview) or after new content: with what it holds now.
  TakeDeferredContent();
  WatchLayout();
  const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
  if (ShowsKeptPixels()) {
    QPainter painter(viewport());
    const RichPagePixels::Look look{ScrollOffset(), palette().cacheKey(), isEnabled(),
                                    static_cast<int>(palette().currentColorGroup())};
    const auto draw = [this](QPainter& p, const QRegion& area) { DrawPage(p, area.boundingRect()); };
    if (pixels_.Paint(painter, viewport()->size(), look, background, draw)) return;
  }
  if (fillsBackground_) {
    QPainter painter(viewport());
    for (const QRect& r : event->region()) RichPagePixels::FillRows(painter, r, background);
  }
  QTextEdit::paintEvent(event);
}

int YARichEditView::GetFirstVisibleLine() {
  // A hit test at the top edge would pick the paragraph above a boundary that lies exactly there.
  const double top = verticalScrollBar()->value();
  const QAbstractTextDocumentLayout* layout = document()->documentLayout();
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    if (layout->blockBoundingRect(block).bottom() > top) return block.blockNumber();
  return std::max(0, document()->blockCount() - 1);
}

void YARichEditView::ScrollLines(int lines) {
  QScrollBar* bar = verticalScrollBar();
  const QTextBlock target = document()->findBlockByNumber(std::max(0, GetFirstVisibleLine() + lines));
  if (!target.isValid()) {
    bar->setValue(bar->maximum());
    return;
  }
  bar->setValue(static_cast<int>(std::ceil(document()->documentLayout()->blockBoundingRect(target).top())));
}

int YARichEditView::OnCommand(unsigned id, int code, platform::CommandState* state, void*) {
  if (id != YARichEditDoc::kSelectAllCommand && id != YARichEditDoc::kCopyCommand) return 0;
  TakeDeferredContent();
  if (code == platform::CommandCode::UpdateState) {
    if (state) {
      state->Enable(id == YARichEditDoc::kCopyCommand ? textCursor().hasSelection() : !document()->isEmpty());
    }
    return 1;
  }
  if (id == YARichEditDoc::kSelectAllCommand)
    selectAll();
  else
    copy();
  return 1;
}

void YARichEditView::SetScrollBarCtrl(QScrollBar* bar) {
  if (hScrollBar_) hScrollBar_->disconnect(this);
  hScrollBar_ = bar;
  if (!bar) return;
  // The view's own bar stays hidden but still scrolls; the owner's bar mirrors it.
  QScrollBar* own = horizontalScrollBar();
  bar->setRange(own->minimum(), own->maximum());
  bar->setPageStep(own->pageStep());
  bar->setValue(own->value());
  connect(own, &QScrollBar::rangeChanged, bar, &QScrollBar::setRange);
  connect(own, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
  connect(bar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
}

QMarginsF YARichEditView::PrintMargins() {
  const double points = YARichEditDoc::kPrintMarginTwips / 20.0;
  return QMarginsF(points, points, points, points);
}

void YARichEditView::Print(QPagedPaintDevice& device) {
  TakeDeferredContent();
  device.setPageMargins(PrintMargins(), QPageLayout::Point);
  document()->print(&device);
}

void YARichEditView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    QTextEdit::mousePressEvent(event);
    return;
  }
  event->accept();
  const std::vector<RichTextMenuCommand> commands = document_.ContextMenuCommands();
  if (commands.empty()) return;
  platform::PopupMenu menu;
  for (const RichTextMenuCommand& c : commands) menu.AddItem(static_cast<unsigned>(c.command), c.caption);
  const QPoint at = viewport()->mapToGlobal(event->position().toPoint());
  menuHost_.TrackPopupMenu(menu, at.x(), at.y(), this);
}

void YARichEditView::contextMenuEvent(QContextMenuEvent* event) {
  // The Edit menu opens on the right button's press; the control's own menu would offer editing.
  event->accept();
}
