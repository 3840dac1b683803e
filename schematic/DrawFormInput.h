// The form mode of a window that shows drawing objects: text boxes are fields that become current on a
// click, are walked with the arrow keys, show hover highlights, step their values with the wheel and
// open their in-place editors. Edit mode is the edit controller's; a window hands one or the other its
// events.
#pragma once

#include <vector>

#include "schematic/DrawGeometry.h"
#include "schematic/DrawObject.h"

class ViewDelegate;
class YAUpdateSource;

// The container the fields stand in: a stand-alone drawing or a worksheet.
class DrawFormContainer {
 public:
  virtual ~DrawFormContainer() = default;
  virtual DrawObject* HitTest(DrawPoint p, int tolerance, DrawObject* after) = 0;
  virtual int CollectObjects(std::vector<DrawObject*>& out, int code, void* argument) = 0;
  // The nearest field in an arrow key's direction (0 left, 1 down, 2 up, 3 right); none by default.
  virtual DrawObject* FindNeighbour(int /*direction*/, const DrawObject* /*from*/) { return nullptr; }
};

// What form mode needs of its window besides the view delegate.
class DrawFormWindow {
 public:
  virtual ~DrawFormWindow() = default;
  virtual ViewDelegate& View() = 0;
  // Before a click, a wheel turn, a right click or an arrow key: when an in-place editor has the focus
  // the window takes it back; false when the editor keeps it (it refused its text), and the event is
  // dropped.
  virtual bool TakeFocusFromEditor() = 0;
  virtual void HideInfoTip() {}
};

class DrawFormInput {
 public:
  // The commands of form fields; integer arguments travel as the pointer's value.
  static constexpr int kFieldKey = TextBoxCommand::kKey;  // a key while the field is current
  static constexpr int kField = TextBoxCommand::kField;   // 0 leave, 1 become current, 2 reachable
  static constexpr int kHover = TextBoxCommand::kHover;   // 0 off, 1 on, 2 does it react to hovering
  // Virtual-key codes it acts on.
  static constexpr int kTab = 9;
  static constexpr int kReturn = 13;
  static constexpr int kPageUp = 33;
  static constexpr int kPageDown = 34;
  static constexpr int kLeft = 37;
  static constexpr int kUp = 38;
  static constexpr int kRight = 39;
  static constexpr int kDown = 40;

  explicit DrawFormInput(DrawFormWindow& window) : window_(window) {}
  DrawFormInput(const DrawFormInput&) = delete;
  DrawFormInput& operator=(const DrawFormInput&) = delete;

  void SetContainer(DrawFormContainer* container);
  // On: the hover list is collected (the window has left its edit state first). Off: the current
  // field is released, every hover object told 0, the list emptied.
  void SetFormMode(bool on);
  bool FormMode() const { return on_; }
  void SetEditOnSelect(bool on) { editOnSelect_ = on; }
  // Told of the current field (Notify (0, 2, source index)) and of Tab (Notify (0, 1, 0)).
  void SetListener(YAUpdateSource* listener) { listener_ = listener; }
  // The hit tolerance of clicks and wheel turns, logical units.
  void SetHitTolerance(int tolerance) { tolerance_ = tolerance; }
  void CollectHoverObjects();
  const std::vector<DrawObject*>& HoverObjects() const { return hover_; }

  DrawObject* CurrentField() const { return current_; }
  // Only an object that accepts (command 120 with 1) becomes the current field; it is repainted, the
  // listener learns its source index, and with edit-on-select a text view opens its editor at once.
  void SetCurrentField(DrawObject* object);
  void ClearCurrentField();
  bool EditCurrentField();
  // The key that opened an editor, for the editor to be given; taken once.
  int TakePendingKey();
  int PendingKey() const { return pendingKey_; }
  // An object is going: the form forgets it.
  void Forget(const DrawObject* object);

  // Events at logical points.
  void LeftDown(DrawPoint p);
  void DoubleClick();
  void MouseMove(DrawPoint p);
  void RightDown() { window_.TakeFocusFromEditor(); }
  // Positive forward.
  void Wheel(DrawPoint p, int delta);
  // True when the key was used and the window's own handling should not run.
  bool KeyDown(int key);

 private:
  int Command(DrawObject* object, int code, int argument) const;

  DrawFormWindow& window_;
  DrawFormContainer* container_ = nullptr;
  bool on_ = false;
  bool editOnSelect_ = false;
  YAUpdateSource* listener_ = nullptr;
  DrawObject* current_ = nullptr;
  std::vector<DrawObject*> hover_;
  DrawPoint press_;
  int tolerance_ = 2;
  int pendingKey_ = 0;
};
