// The list's host face for objects shown in it, answered by the list window.
#include "app/CEdListViewDelegate.h"

#include <QWidget>
#include <algorithm>

#include "app/CEdListViewWidget.h"
#include "platform/core/RecordingDrawContext.h"

// Connects objects hosted in the parameter list with its widget, which is held by reference and
// must outlive this object. Drawing outside a paint goes into a recording context and is followed
// by a viewport update, so the screen changes only at the next paint. Invalidation takes device
// pixels, while tips take logical units.
void CEdListViewDelegate::PrepareDC(platform::DrawContext& dc) {
  SetEdListMapping(dc, view_.GetScrollX(), view_.GetScrollY(), view_.GetClientWidth(),
                   view_.GetClientHeight());
}

bool CEdListViewDelegate::WithClientContext(const std::function<void(platform::DrawContext&)>& draw) {
  platform::RecordingDrawContext dc;
  PrepareDC(dc);
  draw(dc);
  view_.viewport()->update();
  return true;
}

void CEdListViewDelegate::InvalidateRect(const DrawRect* r, bool) {
  if (!r) {
    InvalidateAll();
    return;
  }
  const DrawRect n = r->Normalised();
  // The extra pixel takes in the far edges: left 10 and right 20 update 11 columns.
  view_.viewport()->update(QRect(n.left, n.top, n.Width() + 1, n.bottom - n.top + 1));
}

void CEdListViewDelegate::InvalidateAll() { view_.viewport()->update(); }

CYAWorkbookDoc* CEdListViewDelegate::GetWorkbook() { return view_.GetWorkbook(); }

void CEdListViewDelegate::SetContextMenuHandler(YAContextMenuHandler* handler) {
  view_.SetContextMenuHandler(handler);
}

platform::MenuHost* CEdListViewDelegate::GetMenuHost() { return view_.GetMenuHost(); }

void CEdListViewDelegate::ShowInfoTip(const DrawRect& logical, const std::string& title,
                                      const std::string& text, int flag) {
  // Logical rectangles of the list are list units with y negated.
  const DrawRect n = logical.Normalised();
  // Negating y swaps the edges, so top comes from bottom: logical -40 to -20 becomes list y 20 to
  // 40.
  view_.ShowInfoTip({n.left, -n.bottom, n.right, -n.top}, title, text, flag);
}

void CEdListViewDelegate::HideInfoTip() { view_.HideInfoTip(); }
