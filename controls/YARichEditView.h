// The Qt view of a rich-text page: read-only unless the page says otherwise, with its Edit menu and printing.
#pragma once

#include <QMarginsF>
#include <QPointer>
#include <QTextEdit>

#include "controls/RichPagePixels.h"
#include "platform/core/Commands.h"
#include "platform/gui/PopupMenus.h"
#include "presentation/YARichEditDoc.h"

class QAbstractTextDocumentLayout;
class QPagedPaintDevice;
class QScrollBar;
class QTextDocument;

// Puts the page model into a text document: one block a paragraph, one
// fragment a run; tab stops are converted from twips at `dpi`.
void FillTextDocument(const RichTextDocument& content, QTextDocument& document, double dpi);
// Brings a text document filled from `shown` to `content` by rewriting only the paragraphs that differ;
// false, with nothing changed, when the two differ in their paragraph count or colours (fill it afresh).
bool UpdateTextDocument(const RichTextDocument& shown, const RichTextDocument& content,
                        QTextDocument& document, double dpi);

class YARichEditView : public QTextEdit, public RichTextPageView, public platform::CommandTarget {
 public:
  // The view shows the document from the start and becomes the one the document scrolls.
  explicit YARichEditView(YARichEditDoc& document, QWidget* parent = nullptr);
  ~YARichEditView() override;

  YARichEditDoc& Document() const { return document_; }

  // A read-only page of a workbook (its report) takes new content when it is next shown, drawn or used:
  // writing the report again after every recalculation lays out nothing until the page is looked at.
  void SetDeferredWhileHidden(bool deferred) { deferredWhileHidden_ = deferred; }
  void ContentChanged() override;
  void ScrollToFirstLine() override;
  // Counted in paragraphs: the report writes one paragraph a line.
  int GetFirstVisibleLine() override;
  void ScrollLines(int lines) override;
  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;

  // The owner may attach a bar of its own for horizontal scrolling; the view has none.
  void SetScrollBarCtrl(QScrollBar* bar);
  QScrollBar* GetScrollBarCtrl(Qt::Orientation bar) const {
    return bar == Qt::Horizontal ? hScrollBar_ : nullptr;
  }

  // Half an inch on every side, in points.
  static QMarginsF PrintMargins();
  // Lays the page out on the device's pages within the print margins.
  void Print(QPagedPaintDevice& device);

  // The host of the context menu (tests choose an item through its runner).
  platform::gui::WidgetMenuHost& MenuHost() { return menuHost_; }

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Puts the page's content into the text document.
  void ShowContent();
  // Content that came since the page was last drawn, put in keeping where the page was scrolled to since.
  void TakeDeferredContent();
  // The layout whose changes tell the kept pixels what to draw again.
  void WatchLayout();
  // Kept pixels show the page only as it is drawn without a cursor, a selection or an edit.
  bool ShowsKeptPixels() const;
  // The page's `area` (viewport coordinates), drawn as the control draws it.
  void DrawPage(QPainter& painter, const QRect& area) const;
  QPoint ScrollOffset() const;

  YARichEditDoc& document_;
  RichTextDocument shown_;  // what the text document was last filled from
  double shownDpi_ = 0;
  bool deferredWhileHidden_ = false;
  bool contentDeferred_ = false;
  // The viewport's background is filled here rather than before every paint, where the kept pixels would
  // only cover it again.
  bool fillsBackground_ = false;
  bool reportsOwnChanges_ = false;  // while rewriting paragraphs in place
  RichPagePixels pixels_;
  QPointer<QAbstractTextDocumentLayout> watched_;
  platform::gui::WidgetMenuHost menuHost_{this};
  QScrollBar* hScrollBar_ = nullptr;  // not owned
};
