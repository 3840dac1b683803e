// YADrawingWindow: a child window that shows one stand-alone drawing, as a small drawing editor or as a
// form whose text boxes are fields; double-buffered, with grid, snapping, tool tips and information tips.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "app/DrawingHostInput.h"
#include "app/InPlaceBoxEditors.h"
#include "dataflow/YAContextMenuHandler.h"
#include "platform/core/Commands.h"
#include "platform/core/FeedbackOverlay.h"
#include "platform/gui/PopupMenus.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawEditController.h"
#include "schematic/DrawFormInput.h"
#include "schematic/YADrawOptions.h"

class YADrawing;
class YADrawingWindow;
class YAUpdateSource;

namespace platform::gui {
class FeedbackLayer;
class InfoTip;
}  // namespace platform::gui

// The window's face for the drawing's objects, and the host of its text boxes' in-place editors.
class YADwgWinViewDelegate : public ViewDelegate, public InPlaceBoxEditors {
 public:
  explicit YADwgWinViewDelegate(YADrawingWindow& window);
  void RefreshLayout() override;
  // The object is repainted at the next paint.
  void DrawObjectNow(DrawObject& object) override { InvalidateObject(object); }
  int CanEditObjects() override { return 1; }
  void PrepareDC(platform::DrawContext& dc) override;
  bool WithClientContext(const std::function<void(platform::DrawContext&)>& draw) override;
  void InvalidateRect(const DrawRect* deviceRect, bool erase) override;
  void InvalidateAll() override;
  DocDelegate* GetDocDelegate() override;
  bool SupportsSelection() override { return true; }
  void CancelSelection() override;
  void SelectObject(DrawObject* object) override;
  bool SupportsFieldEditing() override { return true; }
  void SetContextMenuHandler(YAContextMenuHandler* handler) override;
  int IsFormHost() override { return 1; }
  platform::MenuHost* GetMenuHost() override;
  void ShowInfoTip(const DrawRect& logical, const std::string& title, const std::string& text,
                   int flag) override;
  void HideInfoTip() override;

 private:
  YADrawingWindow& window_;
};

class YADrawingWindow : public QWidget,
                        public YAContextMenuHost,
                        public platform::CommandTarget,
                        private DrawFormWindow {
 public:
  static constexpr int kMinPixelsPerInch = 110;
  static constexpr int kUnitsPerInch = 254;
  static constexpr int kToolTipMaxWidth = 300;
  static constexpr std::size_t kToolTipChars = 512;
  // The one item of the window's own context menu: the standard copy, which the window does not handle.
  static constexpr unsigned kCopy = DrawingHostInput::kCopy;
  static constexpr platform::Colour kGridColour = 0x000080;  // RGB(128, 0, 0)

  explicit YADrawingWindow(QWidget* parent = nullptr);
  ~YADrawingWindow() override;

  // Not owned: the owner keeps the drawing as long as the window shows it.
  void SetDrawing(YADrawing* drawing);
  YADrawing* Drawing() const { return drawing_; }
  void SetListener(YAUpdateSource* listener) { form_.SetListener(listener); }
  // On: any edit state is left as Escape leaves it, and the fields collected.
  void SetFormMode(bool on);
  bool FormMode() const { return form_.FormMode(); }
  void SetEditOnSelect(bool on) { form_.SetEditOnSelect(on); }
  void CollectHoverObjects() { form_.CollectHoverObjects(); }
  // The text view of that value source becomes the current field; false when there is none.
  bool BeginEditField(int sourceIndex);
  // The drawing's extent in pixels; false without a drawing.
  bool GetDrawingSize(QSize* out);
  // Centres the drawing's extent in the window.
  void Recentre();
  void SetToolTipsOn(bool on) { toolTipsOn_ = on; }
  // The visible grid, logical units.
  void SetGridShown(bool on);
  bool GridShown() const { return gridShown_; }
  void SetGridSpacing(int x, int y);
  DrawSize GridSpacing() const { return grid_; }
  // One pixel in the grid colour at every grid point of the clip, from one spacing before it.
  void DrawGrid(platform::DrawContext& dc, const platform::LogicalRect& clip) const;

  // The mapping of PrepareDC: 0.1 mm units, y up, the screen's pixels per inch raised to 110, the
  // centring origin; `shift` is where the context's device pixel (0, 0) lies in the window.
  void PrepareContext(platform::DrawContext& dc, QPoint shift = QPoint(0, 0)) const;
  QPoint Origin() const { return origin_; }
  QPoint ToDevice(DrawPoint logical) const;

  DrawEditController& Edit() { return edit_; }
  DrawFormInput& Form() { return form_; }
  YASelectManager& Selection() { return edit_.Manager(); }
  DrawTool& Tool() { return edit_.Tool(); }
  YADrawOptions& DrawOptions() { return options_; }
  YADwgWinViewDelegate& Delegate() { return delegate_; }
  platform::FeedbackOverlay& Feedback() { return edit_.Feedback(); }
  DrawPoint ToLogical(const QPoint& device) const;
  platform::gui::FeedbackLayer* FeedbackLayerWidget() const { return layer_; }
  platform::gui::InfoTip* InfoTipWidget() const { return infoTip_.get(); }
  // The menus of the window and of its objects' handlers (tests choose items through its runner).
  platform::gui::WidgetMenuHost& MenuHost() { return menuHost_; }

  // YAContextMenuHost: the handler is not owned.
  void SetContextMenuHandler(YAContextMenuHandler* handler) override;
  void ForgetContextMenuHandler(YAContextMenuHandler* handler) override;
  YAContextMenuHandler* GetContextMenuHandler() const { return handler_; }
  // Commands go to the current handler; the window has none of its own.
  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;

  void ShowInfoTip(const DrawRect& logical, const std::string& title, const std::string& text, int flag);
  void CloseInfoTip();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  // DrawFormWindow
  ViewDelegate& View() override { return delegate_; }
  bool TakeFocusFromEditor() override { return input_.TakeFocusFromEditor(); }
  void HideInfoTip() override { CloseInfoTip(); }

  void ShowToolTip(const QPoint& pos, const QPoint& globalPos);
  double PixelsPerInchX() const;
  double PixelsPerInchY() const;

  YADwgWinViewDelegate delegate_{*this};
  YADrawing* drawing_ = nullptr;  // not owned
  YADrawOptions options_;
  DrawEditController edit_{delegate_};
  DrawFormInput form_{*this};
  std::unique_ptr<DrawFormContainer> fields_;
  bool gridShown_ = false;
  DrawSize grid_{50, 50};
  platform::gui::FeedbackLayer* layer_ = nullptr;
  QPoint origin_;
  YAContextMenuHandler* handler_ = nullptr;  // not owned
  std::unique_ptr<platform::gui::InfoTip> infoTip_;
  bool toolTipsOn_ = true;
  platform::gui::WidgetMenuHost menuHost_{this};
  DrawingHostInput input_{edit_,
                          form_,
                          {.window = this,
                           .surface = this,
                           .toLogical = [this](const QPoint& p) { return ToLogical(p); },
                           .menus = &menuHost_,
                           .target = this,
                           .focusEvenWithoutEditor = false,
                           .forgetPendingKeyOnFocusLost = true}};
};
