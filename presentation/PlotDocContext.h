// The drawing object that stands a plot on a worksheet: a frame holding a plot document, stored with the
// sheet.
#pragma once

#include <cstdint>
#include <string>

#include "schematic/YADrawRectangle.h"

class PlotDocument;

class PlotDocContext : public YADrawRectangle {
 public:
  static constexpr short kPlotTypeCode = 5;
  static constexpr std::int16_t kRecordVersion = 2;
  // The old layout's rectangle tag: no rectangle version, no control string.
  static constexpr std::int16_t kOldRectangleTag = 5;
  // The handle that drags the plot's marker.
  static constexpr int kMarkerHandle = 21;

  // The factory's: no plot document until the record is read.
  explicit PlotDocContext(DocDelegate* doc = nullptr);
  // A worksheet builder's (with a path, title and help id) or the drawing
  // tool's (none); options.docDelegate must be set.
  PlotDocContext(const YADrawOptions& options, const std::string& path, const std::string& title, int helpId);
  ~PlotDocContext() override;

  void AttachDocDelegate(DocDelegate* delegate) override;
  int GetKind() const override { return 2; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  int GetTypeCode() const override { return kPlotTypeCode; }
  int GetHelpId() const override;
  int FinishCreation(ViewDelegate*) override { return 1; }
  void Draw(platform::DrawContext& dc, bool erase) override;
  void DrawOutline(platform::DrawContext& dc) override;
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  bool BeginInPlaceEdit(ViewDelegate&) override { return false; }
  bool IsInsideRect(const DrawRect& r) const override;
  DrawObject* Clone(bool editCopy) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;
  void DiscardEditFrom(const DrawObject& edited, DocDelegate* doc) override;
  bool HitTest(DrawPoint p, int tolerance) const override;
  void BeginDrag(int handle, DrawPoint* p) override;
  void DragHandle(int handle, DrawPoint* p, ViewDelegate* view) override;
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  // Tracks the plot's menu at the point (screen coordinates) over the view.
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  YAContextMenuHandler* CreateContextMenuHandler(ViewDelegate* view) override;
  void RecalcBounds() override;

  // Called by the plot document for its marker commands and repaints.
  void ClearViewSelection();
  void ReselectInView();
  void InvalidateView();
  void InvalidateSelf();

  bool IsPlotShown() const;

  DocDelegate* docDelegate = nullptr;
  PlotDocument* plotDoc = nullptr;
  bool ownsPlotDoc = false;
  std::int32_t reserved = 0;
  DrawRect dragStart;
  std::string resultPath;
  std::string plotTitle;

 private:
  PlotDocContext(const PlotDocContext& other);
  void MakePlotDocument(int helpId);
  ViewDelegate* View() const;
};

// Adds the plot object's makers: type code 5 to the drawing-object factory, the plot tool to the drawing
// tools.
void RegisterPlotObjectMakers();
