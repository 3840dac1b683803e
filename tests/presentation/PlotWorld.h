// A workbook with a "System" whose results a test fills by hand, a sheet container and a view that records.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YAMaskResult.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YAResultsSource.h"
#include "platform/core/RecordingDrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawObject.h"

// Results announced by name and built when a plot first looks them up.
class HandFilledSource : public YAResultsSource {
 public:
  explicit HandFilledSource(CYAWorkbookDoc* doc) : YAResultsSource("System", doc) {}
  ~HandFilledSource() override {
    for (auto& [code, r] : waiting_) delete r;
  }

  // A result reachable as "System.<name>"; filled by the test, never by this source.
  template <class R = YARealResult>
  R* Add(const char* name) {
    const int code = next_++;
    AddPlaceholder(name, code);
    auto* r = new R(name, this, code, 0, 0);
    r->computes = 0;
    waiting_[code] = r;
    return r;
  }

  // The result made once for a code is the one every later look-up finds.
  YAResult* CreateResult(int typeCode, int) override {
    if (auto made = made_.find(typeCode); made != made_.end()) return made->second;
    auto it = waiting_.find(typeCode);
    if (it == waiting_.end()) return nullptr;
    YAResult* r = it->second;
    waiting_.erase(it);
    made_[typeCode] = r;
    return KeepCreatedResult(r);
  }
  void Calculate(YARecalcManager*, int) override {}

 private:
  std::map<int, YAResult*> waiting_;
  std::map<int, YAResult*> made_;
  int next_ = 1;
};

// A curve over a linear or logarithmic range, computed.
inline void FillCurve(YARealResult* r, YARange* range, std::vector<double> values, std::uint32_t flags = 3) {
  r->SetXRange(range);
  r->values.Assign(static_cast<int>(values.size()), values.data());
  r->flags = flags;
  r->computed = 1;
}

// The view of a sheet: client contexts are recording ones with a fixed mapping.
class RecordingView : public ViewDelegate {
 public:
  void DrawObjectNow(DrawObject& o) override {
    platform::RecordingDrawContext dc;
    o.Draw(dc, false);
  }
  void LogicalToDevice(DrawRect&) override {}
  int CanEditObjects() override { return 1; }
  void PrepareDC(platform::DrawContext&) override {}
  bool WithClientContext(const std::function<void(platform::DrawContext&)>& draw) override {
    ++contexts;
    platform::RecordingDrawContext dc;
    draw(dc);
    return true;
  }
  void InvalidateRect(const DrawRect* r, bool) override { invalidated.push_back(r ? *r : DrawRect{}); }
  void InvalidateAll() override { ++invalidatedAll; }
  DocDelegate* GetDocDelegate() override { return doc; }
  void CancelSelection() override { ++selectionsEnded; }
  void SelectObject(DrawObject* o) override { selected = o; }

  DocDelegate* doc = nullptr;
  int contexts = 0;
  int invalidatedAll = 0;
  int selectionsEnded = 0;
  DrawObject* selected = nullptr;
  std::vector<DrawRect> invalidated;
};

// A worksheet's container in miniature: owns its objects.
class TestSheet : public DocDelegate {
 public:
  explicit TestSheet(CYAWorkbookDoc* workbook) : workbook_(workbook) {}
  ~TestSheet() override {
    for (DrawObject* o : objects) delete o;
  }
  void AddObject(DrawObject* o) override { objects.push_back(o); }
  void DeleteObject(DrawObject* o) override {
    DetachObject(o);
    delete o;
  }
  void DetachObject(DrawObject* o) override { std::erase(objects, o); }
  void SetModified() override { ++modified; }
  CYAWorkbookDoc* GetWorkbook() override { return workbook_; }
  ViewDelegate* GetViewDelegate() override { return view; }

  std::vector<DrawObject*> objects;
  ViewDelegate* view = nullptr;
  int modified = 0;

 private:
  CYAWorkbookDoc* workbook_;
};

// The workbook as plots see it, past its initialisation unless a test says otherwise.
struct PlotWorld {
  PlotWorld() {
    doc.SetInitialising(false);
    system = new HandFilledSource(&doc);
    doc.AddChild(system);
    sheet.view = &view;
    view.doc = &sheet;
  }

  CYAWorkbookDoc doc{"Workbook"};
  HandFilledSource* system = nullptr;
  RecordingView view;
  TestSheet sheet{&doc};
};
