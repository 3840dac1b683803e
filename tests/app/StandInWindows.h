// Stand-in windows of a workbook: the workbook view recording its tabs, posts and visibility, a sheet view,
// the parameter list and the message window, attached in the child frame's order.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CYADesktopWorkbookDoc.h"
#include "app/WorkbookViewLink.h"
#include "dataflow/CEdListView.h"
#include "dataflow/YATextMessageLog.h"

namespace apptest {

class StandInSheetView : public SheetViewLink {
 public:
  ViewDelegate* GetSheetViewDelegate() override { return nullptr; }
  void ShowSheetTab(bool) override {}
  void SetSheetHelpId(int) override {}
  void SheetSizeChanged() override {}
};

// Records each tab as the window would show it.
class StandInWorkbookView : public WorkbookViewLink {
 public:
  struct Tab {
    std::string name;
    const void* page;
  };
  SheetViewLink* CreateSheetView(const char* name, CYADoc* sheet) override {
    sheets.push_back(std::make_unique<StandInSheetView>());
    tabs.push_back({name, sheet});
    selected = name;
    return sheets.back().get();
  }
  CEdListView* CreateListView(const char* name, CYADesktopWorkbookDoc* workbook) override {
    lists.push_back(std::make_unique<CEdListView>());
    tabs.push_back({name, lists.back().get()});
    // The new list attaches itself on its initial update, as the parameter list does.
    workbook->SetParameterListView(lists.back().get());
    return lists.back().get();
  }
  bool CreateRichView(const char* name, YARichEditDoc* page, int append) override {
    if (append)
      tabs.push_back({name, page});
    else
      tabs.insert(tabs.begin(), {name, page});
    selected = name;
    return true;
  }
  int SelectTab(const char* name) override {
    for (const Tab& t : tabs)
      if (t.name == name) {
        selected = name;
        return 1;
      }
    return 0;
  }
  int RemoveSheetTab(SheetViewLink*) override { return removeSucceeds; }
  int RemovePageViews(YARichEditDoc* page) override {
    const auto before = tabs.size();
    std::erase_if(tabs, [page](const Tab& t) { return t.page == page; });
    return before != tabs.size();
  }
  int SetSheetTabVisible(SheetViewLink*, int, int) override { return 1; }
  int SetTabVisible(const char* name, int visible, int) override {
    hidden.erase(name);
    if (!visible) hidden.insert(name);
    return 1;
  }
  int RenameTab(const char* name, const char* newName) override {
    for (Tab& t : tabs)
      if (t.name == name) {
        t.name = newName;
        return 1;
      }
    return 0;
  }
  std::string GetActiveTabName() const override { return selected; }
  int AttachSheetAction(const char*, int) override { return 1; }
  int PostToView(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    posts.push_back({message, wParam, lParam});
    return 1;
  }
  void ShowWorkbookWindow(bool show) override { shown.push_back(show); }

  std::vector<std::string> TabNames() const {
    std::vector<std::string> names;
    for (const Tab& t : tabs) names.push_back(t.name);
    return names;
  }

  std::vector<Tab> tabs;
  std::vector<std::unique_ptr<StandInSheetView>> sheets;
  std::vector<std::unique_ptr<CEdListView>> lists;
  std::string selected;
  std::vector<bool> shown;
  int removeSucceeds = 1;
  std::set<std::string> hidden;
  struct Post {
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  std::vector<Post> posts;
};

// Stand-ins do not detach themselves: each test makes them before the workbook, so they outlive it.
struct Windows {
  StandInWorkbookView view;
  CEdListView list;
  YATextMessageLog log;
  // The child frame's order: workbook view (which then refreshes its sheets), list, message window.
  void Attach(CYADesktopWorkbookDoc& doc) {
    doc.SetWorkbookView(&view);
    doc.RefreshSheetViews();
    doc.SetParameterListView(&list);
    doc.SetMessageWindow(&log);
  }
};

}  // namespace apptest
