// Headless stand-ins for the edit box's window and the drop-down's list, for the tests of their cores.
#pragma once

#include <string>
#include <vector>

#include "dataflow/ELDblEditCore.h"
#include "dataflow/ELModelEditCore.h"

// A single-line edit control: a text and a selection, typing replaces the selection.
class FakeEditWindow : public ELEditWindow {
 public:
  std::string GetWindowText() const override { return text; }
  void SetWindowText(const std::string& t) override {
    text = t;
    start = end = 0;
  }
  void GetSel(int* s, int* e) const override {
    *s = start;
    *e = end;
  }
  void SetSel(int s, int e) override {
    const int n = static_cast<int>(text.size());
    start = s < 0 ? n : std::min(s, n);
    end = e < 0 ? n : std::min(e, n);
  }
  void ReplaceSel(const std::string& t) override {
    text = text.substr(0, start) + t + text.substr(end);
    start = end = start + static_cast<int>(t.size());
  }
  void SetReadOnly(bool r) override { readOnly = r; }
  void Invalidate() override { ++invalidated; }
  void ShowTip(const std::string& t) override { tip = t; }
  void HideTip() override { tip.clear(); }
  void FocusAndSelectAll() override {
    ++refocused;
    SetSel(0, -1);
  }

  // The whole text selected, as a box shows it after gaining the focus.
  void SelectAll() { SetSel(0, -1); }

  std::string text;
  int start = 0;
  int end = 0;
  bool readOnly = false;
  int invalidated = 0;
  int refocused = 0;
  std::string tip;
};

class FakeChoiceWindow : public ELChoiceWindow {
 public:
  int Count() const override { return static_cast<int>(items.size()); }
  void AddString(const std::string& t) override { items.push_back(t); }
  std::string ItemText(int i) const override { return items[static_cast<std::size_t>(i)]; }
  int CurrentIndex() const override { return current; }
  void SetCurrentIndex(int i) override { current = i; }
  std::string WindowText() const override { return windowText; }
  void Enable(bool on) override { enabled = on; }
  void Invalidate() override { ++invalidated; }

  std::vector<std::string> items;
  int current = -1;
  std::string windowText;
  bool enabled = true;
  int invalidated = 0;
};
