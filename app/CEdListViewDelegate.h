// The parameter list as the host window of objects shown in it: repainting, its mapping, its menus and the
// message tip.
#pragma once

#include "schematic/DrawDelegates.h"

class CEdListViewWidget;

// Objects in the list edit fields in place (a form host); they are never selected.
class CEdListViewDelegate : public ViewDelegate {
 public:
  explicit CEdListViewDelegate(CEdListViewWidget& view) : view_(view) {}

  void RefreshLayout() override {}
  int CanEditObjects() override { return 1; }
  // The list's mapping: list units, y up, from the scroll position.
  void PrepareDC(platform::DrawContext& dc) override;
  // A context with the list's mapping; what is drawn there shows at the next paint.
  bool WithClientContext(const std::function<void(platform::DrawContext&)>& draw) override;
  void InvalidateRect(const DrawRect* deviceRect, bool erase) override;
  void InvalidateAll() override;
  DocDelegate* GetDocDelegate() override { return nullptr; }
  CYAWorkbookDoc* GetWorkbook() override;
  bool SupportsSelection() override { return false; }
  bool SupportsFieldEditing() override { return true; }
  void SetContextMenuHandler(YAContextMenuHandler* handler) override;
  int IsFormHost() override { return 1; }
  platform::MenuHost* GetMenuHost() override;
  void ShowInfoTip(const DrawRect& logical, const std::string& title, const std::string& text,
                   int flag) override;
  void HideInfoTip() override;

 private:
  CEdListViewWidget& view_;
};
