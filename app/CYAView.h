// CYAView: the window of one worksheet inside the workbook view: its drawing objects at a zoom, selected,
// dragged and drawn new with tools, or filled in as form fields; the snap grid, the restricted-part
// watermark, printing, and the copied picture of a selection.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/CYAViewMapping.h"
#include "app/DrawingHostInput.h"
#include "app/InPlaceBoxEditors.h"
#include "app/YAScrollView.h"
#include "platform/core/Commands.h"
#include "platform/core/PageSource.h"
#include "platform/gui/PopupMenus.h"
#include "schematic/CYADoc.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawEditController.h"
#include "schematic/DrawFormInput.h"
#include "schematic/YADrawOptions.h"

class CYAView;

namespace platform {
class DrawContext;
}
namespace platform::gui {
class FeedbackLayer;
}

// The view's face for the sheet's objects, and the host of its text boxes' in-place editors.
class CYAViewDelegate : public ViewDelegate, public InPlaceBoxEditors {
 public:
  explicit CYAViewDelegate(CYAView& view);
  void RefreshLayout() override;
  // Qt paints only while painting: the object is repainted at the next paint.
  void DrawObjectNow(DrawObject& object) override;
  int CanEditObjects() override { return 1; }
  void PrepareDC(platform::DrawContext& dc) override;
  bool WithClientContext(const std::function<void(platform::DrawContext&)>& draw) override;
  // The view's mapping alone, without a painter: a recalculation invalidates its plots once a trace.
  void LogicalToDevice(DrawRect& r) override;
  void InvalidateRect(const DrawRect* deviceRect, bool erase) override;
  void InvalidateAll() override;
  DocDelegate* GetDocDelegate() override;
  CYAWorkbookDoc* GetWorkbook() override;
  bool SupportsSelection() override { return true; }
  void CancelSelection() override;
  void SelectObject(DrawObject* object) override;
  bool SupportsFieldEditing() override { return true; }
  void SetContextMenuHandler(YAContextMenuHandler* handler) override;
  platform::MenuHost* GetMenuHost() override;

 private:
  CYAView& view_;
};

class CYAView : public YAScrollView,
                public SheetViewLink,
                public platform::PageSource,
                private DrawFormWindow {
 public:
  // Commands of the view.
  static constexpr unsigned kZoom100 = 32779;
  static constexpr unsigned kZoom125 = 33095;
  static constexpr unsigned kZoom150 = 33096;
  static constexpr unsigned kZoom200 = 32780;
  static constexpr unsigned kZoom50 = 32778;
  static constexpr unsigned kZoomPrompt = 32854;
  static constexpr unsigned kRefreshObjects = 33069;
  static constexpr unsigned kHelp = 57670;
  static constexpr unsigned kPrint = 57607;
  static constexpr unsigned kPrintDirect = 57608;
  static constexpr unsigned kPrintPreview = 57609;
  static constexpr unsigned kGridProperties = 32855;
  static constexpr unsigned kDrawingOptions = 33021;
  static constexpr unsigned kSelectTool = 32773;
  static constexpr unsigned kGroup = 32800;
  static constexpr unsigned kApplyDrawingOptions = 33071;
  static constexpr unsigned kFormMode = 33101;
  static constexpr unsigned kCopy = DrawingHostInput::kCopy;
  static constexpr unsigned kWhatsThis = 33028;
  // The widest snap or grid spacing the grid command gives, units (100 m).
  static constexpr int kMaxGridUnits = 1000000;
  // The tool code a tool command chooses; 0 for any other command.
  static int ToolOfCommand(unsigned id);
  // The command that chooses a tool code; 0 for the select tool's code and codes no command chooses.
  static unsigned CommandOfTool(int tool);
  // The object commands: measure again after a zoom, refresh.
  static constexpr int kObjectRemeasure = 106;
  static constexpr int kObjectRefresh = 102;
  static constexpr const char* kWatermarkText = "RESTRICTED PART - CONFIDENTIAL";
  static constexpr int kWatermarkFontRole = 9;

  // The modes of working on the objects; selecting, dragging and placing come with the selection manager.
  enum Mode {
    kIdle = DrawEditController::kIdle,
    kRubberBand = DrawEditController::kRubberBand,
    kSelection = DrawEditController::kSelected,
    kDraggingHandle = DrawEditController::kDragging,
    kPlacing = DrawEditController::kToolArmed,
    kPlacingPoints = DrawEditController::kPlacing
  };

  explicit CYAView(CYADoc& sheet, QWidget* parent = nullptr);
  ~CYAView() override;

  CYADoc& Sheet() const { return sheet_; }
  CYAViewDelegate& Delegate() { return delegate_; }

  // Only the first call counts: scroll sizes, the drawing options bound to the sheet, and the sheet's view.
  void OnInitialUpdate() override;
  bool Updated() const { return updated_; }
  // The options new objects take.
  YADrawOptions& DrawOptions() { return drawOptions_; }
  // The library editor's sheets: no object measures again after a zoom, and
  // the minimum pixels per inch is always 110.
  void SetLibraryEditorRules(bool on);

  void SetZoom(int percent, bool refit);
  int Zoom() const { return mapping_.Zoom(); }
  const CYAViewMapping& Mapping() const { return mapping_; }
  void RefitScrollSizes();
  void SetFitMode(bool on);
  bool FitMode() const { return mapping_.FitMode(); }
  // The sheet's transform onto this window's pixels, scrolling left out.
  SheetTransform Transform() const;
  // What the view scrolls over and fits: the sheet's size, widened to take in every object on it with a
  // margin beyond its right and bottom edges (a stored design keeps no sheet size: its sheets open at
  // the default size, smaller than some sheets' objects reach).
  DrawSize ScrollExtent() const;

  void SetHelpId(int helpId) { helpId_ = helpId; }
  int HelpId() const { return helpId_; }
  // Shows or hides the view's tab through the workbook view, without selecting it; 0 without one.
  int SetTabVisible(int show);

  // Snapping and the grid; the grid dialog sets them.
  bool SnapOn() const { return edit_.IsSnapOn(); }
  void SetSnapOn(bool on) { edit_.SetSnapOn(on); }
  void SetSnapSpacing(int x, int y);
  DrawSize SnapSpacing() const { return edit_.GetSnapSpacing(); }
  bool GridShown() const { return gridShown_; }
  void SetGridShown(bool on);
  void SetGridSpacing(int x, int y);
  DrawSize GridSpacing() const { return {gridX_, gridY_}; }
  // The point on the grid while snapping is on, else as it is.
  DrawPoint SnapPoint(DrawPoint p) const;
  int GetMode() const { return edit_.GetState(); }

  // Selecting, dragging, drawing with a tool, and form mode.
  DrawEditController& Edit() { return edit_; }
  DrawFormInput& Form() { return form_; }
  YASelectManager& Selection() { return edit_.Manager(); }
  platform::FeedbackOverlay& Feedback() { return edit_.Feedback(); }
  // The selection (mode 3) as a picture on the clipboard, the text of a single selected object first
  // when it offers one.
  void CopySelection();

  // Device pixels of this window (scrolled) and logical units, both ways.
  DrawPoint DeviceToLogical(QPoint device) const;
  QPoint LogicalToDevicePoint(DrawPoint logical) const;

  // Draws what the sheet shows on any context whose mapping is set: the grid
  // when shown, the objects, the watermark of a restricted sheet.
  void DrawSheet(platform::DrawContext& dc, const platform::LogicalRect& clip, bool printing);
  // The picture of the part of the sheet inside `bounds` (logical units) on
  // the clipboard as SVG and PNG, `text` first when not empty; the bounds are
  // widened by one unit right and at the top as a selection's are.
  void CopyPicture(const DrawRect& bounds, const std::string& text = std::string());

  // The view's own commands, after the context-menu handler's.
  int OnViewCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;
  // platform::PageSource: the sheet at its zoom from the top left of the printable area.
  int PageCount() const override { return 1; }
  platform::PageSize GetPageSize() const override;
  void DrawPage(int page, platform::DrawContext& dc, const platform::LogicalRect& printable) override;

  // SheetViewLink
  ViewDelegate* GetSheetViewDelegate() override { return &delegate_; }
  void ShowSheetTab(bool visible) override { SetTabVisible(visible ? 1 : 0); }
  void SetSheetHelpId(int helpId) override { SetHelpId(helpId); }
  void SheetSizeChanged() override { RefitScrollSizes(); }

  // Sets the window's mapping on a context that draws on the viewport.
  void PrepareContext(platform::DrawContext& dc) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Tab belongs to the selection (it cycles through overlapping objects), not to the focus chain.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void ZoomTo(int percent);
  void PromptZoom();
  void EditGrid();
  void EditDrawingOptions();
  int OnToolCommand(int tool, bool update, platform::CommandState* state);
  // DrawFormWindow
  ViewDelegate& View() override { return delegate_; }
  bool TakeFocusFromEditor() override { return input_.TakeFocusFromEditor(); }
  void Print(unsigned how);
  platform::Font WatermarkFont() const;
  // The picture `draw` makes inside `bounds`, widened as CopyPicture says, on the clipboard with `text`.
  using PictureDrawing = std::function<void(platform::DrawContext&, const platform::LogicalRect&)>;
  void PutPictureOnClipboard(const DrawRect& bounds, const std::string& text,
                             const PictureDrawing& draw) const;

  CYADoc& sheet_;
  CYAViewDelegate delegate_{*this};
  CYAViewMapping mapping_;
  YADrawOptions drawOptions_;
  bool libraryEditor_ = false;
  int helpId_ = 0;
  bool gridShown_ = false;
  int gridX_ = 50, gridY_ = 50;
  bool updated_ = false;
  DrawEditController edit_{delegate_};
  DrawFormInput form_{*this};
  std::unique_ptr<DrawFormContainer> fields_;
  platform::gui::FeedbackLayer* layer_ = nullptr;
  DrawingHostInput input_{edit_,
                          form_,
                          {.window = this,
                           .surface = viewport(),
                           .toLogical = [this](const QPoint& p) { return DeviceToLogical(p); },
                           .menus = &MenuHost(),
                           .target = this,
                           .focusEvenWithoutEditor = true,
                           .forgetPendingKeyOnFocusLost = false}};
};
