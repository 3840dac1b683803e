// HeadlessWorkbookView: a workbook's window where there is none (the tutorial design's maker, benchmarks):
// pages are made with nothing to show them and nothing is posted.
#pragma once

#include "app/CYADesktopWorkbookDoc.h"
#include "app/WorkbookViewLink.h"
#include "dataflow/CEdListView.h"
#include "dataflow/YATextMessageLog.h"

class HeadlessWorkbookView : public WorkbookViewLink {
 public:
  SheetViewLink* CreateSheetView(const char*, CYADoc*) override { return nullptr; }
  CEdListView* CreateListView(const char*, CYADesktopWorkbookDoc*) override { return nullptr; }
  bool CreateRichView(const char*, YARichEditDoc*, int) override { return true; }
  int SelectTab(const char*) override { return 0; }
  int RemoveSheetTab(SheetViewLink*) override { return 1; }
  int RemovePageViews(YARichEditDoc*) override { return 1; }
  int SetSheetTabVisible(SheetViewLink*, int, int) override { return 1; }
  int SetTabVisible(const char*, int, int) override { return 1; }
  std::string GetActiveTabName() const override { return {}; }
  int AttachSheetAction(const char*, int) override { return 0; }
  int PostToView(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  void ShowWorkbookWindow(bool) override {}
};

// The three windows a workbook waits for before it initialises, none of them shown. Made after the
// workbook, they go before it, as a window's views go before its document: the parameter list's rows
// with the components still there, and the workbook told that its view is gone.
struct HeadlessWorkbookWindows {
  HeadlessWorkbookWindows() = default;
  HeadlessWorkbookWindows(const HeadlessWorkbookWindows&) = delete;
  HeadlessWorkbookWindows& operator=(const HeadlessWorkbookWindows&) = delete;
  ~HeadlessWorkbookWindows() {
    if (workbook && workbook->GetWorkbookView() == &view) workbook->SetWorkbookView(nullptr);
  }
  // In the child frame's order; the last one runs the workbook's initialisation.
  void Attach(CYADesktopWorkbookDoc& doc) {
    workbook = &doc;
    doc.SetWorkbookView(&view);
    doc.RefreshSheetViews();
    doc.SetParameterListView(&list);
    doc.SetMessageWindow(&log);
  }
  HeadlessWorkbookView view;
  CEdListView list;
  YATextMessageLog log;
  CYADesktopWorkbookDoc* workbook = nullptr;
};
