// Recording fakes for the text-face tests: a view, a parameter owner and a list row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dataflow/ELStringView.h"
#include "dataflow/EdListRow.h"
#include "dataflow/YAStringSource.h"
#include "dataflow/YAUpdateSource.h"

// A view that keeps what it was given and what it was asked.
class RecordingView : public ELStringView {
 public:
  explicit RecordingView(int releasedWithCells = 1) : releasedWithCells(releasedWithCells) {}

  void SetSource(YAStringSource* source, int tag) override {
    ELStringView::SetSource(source, tag);
    sourceCalls.push_back({source, tag});
  }
  int IsReleasedWithCells() override { return releasedWithCells; }
  void SetText(const std::string& text) override { texts.push_back(text); }
  void GetText(std::string* out) override { *out = typed; }
  void ShowMessage(const ViewMessage& message, int) override { messages.push_back(message); }
  void ClearMessage() override { ++clears; }
  void Refresh() override { ++refreshes; }
  void SetTextColor(std::uint32_t colour) override { colours.push_back(colour); }
  void Redraw() override { ++redraws; }
  void Show(int show) override { shown.push_back(show); }

  // The user's commit as the view makes it: the active-edit bit around CheckUpdate.
  int Commit(const std::string& text) {
    typed = text;
    SetFlags(GetFlags() | kActiveEdit);
    const int r = GetSource() ? GetSource()->CheckUpdate(GetTag()) : 0;
    SetFlags(GetFlags() & ~kActiveEdit);
    return r;
  }
  const std::string& LastText() const {
    static const std::string none;
    return texts.empty() ? none : texts.back();
  }

  struct SourceCall {
    YAStringSource* source;
    int tag;
  };
  int releasedWithCells;
  std::string typed;
  std::vector<SourceCall> sourceCalls;
  std::vector<std::string> texts;
  std::vector<ViewMessage> messages;
  std::vector<std::uint32_t> colours;
  std::vector<int> shown;
  int clears = 0;
  int refreshes = 0;
  int redraws = 0;
};

// An owner that answers as told and logs the calls it gets.
class RecordingOwner : public YAUpdateSource {
 public:
  int CheckUpdate(int id) override {
    log.push_back("CheckUpdate " + std::to_string(id));
    if (onCheck) onCheck();
    return accept;
  }
  int Notify(int id, int code, int arg) override {
    log.push_back("Notify " + std::to_string(id) + " " + std::to_string(code) + " " + std::to_string(arg));
    return handleNotify;
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& entry : log) n += entry.rfind(prefix, 0) == 0;
    return n;
  }

  int accept = 1;
  int handleNotify = 0;
  std::function<void()> onCheck;
  std::vector<std::string> log;
};

// A row that records the cells it was asked to redraw.
class RecordingRow : public EdListRow {
 public:
  void RedrawCell(EdListSubItem* cell) override { redrawn.push_back(cell); }
  std::vector<EdListSubItem*> redrawn;
};
