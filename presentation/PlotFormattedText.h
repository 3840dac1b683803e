// PlotFormattedText: the worksheet box that shows the lines of a formatted-text result and copies them as
// text.
#pragma once

#include <cstdint>
#include <string>

#include "dataflow/YADataUser.h"
#include "schematic/YADrawRectangle.h"

class CYAWorkbookDoc;
class YAFormattedTextResult;

class PlotFormattedText : public YADrawRectangle, public YADataUser {
 public:
  static constexpr short kTypeCode = 12;
  static constexpr std::int16_t kRecordVersion = 2;
  static constexpr std::int16_t kOldRectangleTag = 12;
  static constexpr int kMaxTabs = 10;
  static constexpr unsigned kMenu = 267;
  static constexpr unsigned kCopyCommand = 57634;

  // The factory's: empty until its record is read.
  PlotFormattedText() = default;
  // A worksheet builder's: pen and colour from the options, bound at once or
  // once the workbook has finished building its sheets.
  PlotFormattedText(const YADrawOptions& options, const std::string& path, const std::string& title,
                    int helpId);
  ~PlotFormattedText() override;

  // Registers with the result the path names; a path naming nothing, or
  // something else than formatted text, leaves the box empty.
  void Bind(CYAWorkbookDoc* workbook, const std::string& path);

  void AttachDocDelegate(DocDelegate* delegate) override;
  int GetKind() const override { return 2; }
  void Serialize(platform::Archive& ar) override;
  int GetTypeCode() const override { return kTypeCode; }
  void InvertColours() override { colour ^= 0xFF00FFu; }
  int FinishCreation(ViewDelegate*) override { return 1; }
  int GetHelpId() const override { return helpId; }
  int CanCopyAsText() const override { return 1; }
  // Every line followed by "\r\n"; empty without a result.
  std::string CopyAsText() const override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  void DrawOutline(platform::DrawContext& dc) override;
  bool BeginInPlaceEdit(ViewDelegate&) override { return false; }
  DrawObject* Clone(bool editCopy) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;
  void DiscardEditFrom(const DrawObject& edited, DocDelegate* doc) override;
  bool HitTest(DrawPoint p, int tolerance) const override;
  void BeginDrag(int handle, DrawPoint* p) override;
  void DragHandle(int handle, DrawPoint* p, ViewDelegate* view) override;
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  void RecalcBounds() override;

  // The result's lines changed: the box repaints.
  void Calculate(YARecalcManager* run, int force) override;

  DocDelegate* docDelegate = nullptr;         // not owned
  CYAWorkbookDoc* pendingWorkbook = nullptr;  // set while the workbook was initialising
  YAFormattedTextResult* textResult = nullptr;
  int helpId = 0;
  DrawRect dragStart;
  std::string resultPath;
  std::string boxTitle;
  int tabCount = 0;
  int tabStops[kMaxTabs] = {};

 private:
  PlotFormattedText(const PlotFormattedText& other);
  void BindOrWait(CYAWorkbookDoc* workbook);
  bool Unavailable() const;
};

// Adds the results text's maker (type code 12) to the drawing-object factory.
void RegisterResultsTextMaker();
