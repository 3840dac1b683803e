// Fields, hovering, the wheel and the keys of form mode.
#include "schematic/DrawFormInput.h"

#include <algorithm>
#include <cstdint>

#include "dataflow/ELStringView.h"
#include "dataflow/YAStringSource.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawObject.h"

namespace {

// Going through intptr_t makes the integer as wide as a pointer before the cast. Nothing here
// dereferences the result.
void* IntArgument(int value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }

}  // namespace

// A null object answers 0, which callers read as a refusal or as a key not used.
int DrawFormInput::Command(DrawObject* object, int code, int argument) const {
  return object ? object->ApplyCommand(code, IntArgument(argument)) : 0;
}

// Form mode is switched off while the old container's objects are still listed, so they get their
// leave and hover-off commands. It stays off until SetFormMode(true) collects the new container's
// objects.
void DrawFormInput::SetContainer(DrawFormContainer* container) {
  if (on_) SetFormMode(false);
  container_ = container;
  current_ = nullptr;
  hover_.clear();
}

void DrawFormInput::SetFormMode(bool on) {
  if (on) {
    on_ = true;
    CollectHoverObjects();
    return;
  }
  ClearCurrentField();
  for (DrawObject* object : hover_) Command(object, kHover, 0);
  hover_.clear();
  on_ = false;
}

void DrawFormInput::CollectHoverObjects() {
  if (!on_) return;
  hover_.clear();
  if (container_) container_->CollectObjects(hover_, kHover, IntArgument(2));
}

// The previous field is not released here, so LeftDown and KeyDown call ClearCurrentField first.
// An object that refuses leaves current_ as it was.
void DrawFormInput::SetCurrentField(DrawObject* object) {
  if (!object || !Command(object, kField, 1)) return;
  current_ = object;
  window_.View().InvalidateObject(*object);
  const auto* view = dynamic_cast<ELStringView*>(object);
  if (listener_) listener_->Notify(0, 2, view ? view->GetSourceIndex() : -1);
  if (view && editOnSelect_) EditCurrentField();
}

void DrawFormInput::ClearCurrentField() {
  window_.HideInfoTip();
  // current_ is emptied before the leave command goes out, so the object is no longer current
  // while it handles it.
  DrawObject* was = current_;
  current_ = nullptr;
  if (was && Command(was, kField, 0)) window_.View().InvalidateObject(*was);
}

bool DrawFormInput::EditCurrentField() { return current_ && current_->BeginInPlaceEdit(window_.View()); }

int DrawFormInput::TakePendingKey() {
  const int key = pendingKey_;
  pendingKey_ = 0;
  return key;
}

// No command is sent to the object; its pointer is only compared.
void DrawFormInput::Forget(const DrawObject* object) {
  if (current_ == object) current_ = nullptr;
  std::erase(hover_, object);
}

void DrawFormInput::LeftDown(DrawPoint p) {
  if (!window_.TakeFocusFromEditor()) return;
  press_ = p;
  // A press on the current field keeps it, and a press elsewhere releases it even when nothing new
  // is hit.
  if (current_) {
    if (current_->HitTest(p, 1)) {
      if (editOnSelect_) EditCurrentField();
      return;
    }
    ClearCurrentField();
  }
  if (DrawObject* hit = container_ ? container_->HitTest(p, tolerance_, nullptr) : nullptr)
    SetCurrentField(hit);
}

void DrawFormInput::DoubleClick() {
  if (current_ && current_->HitTest(press_, 1)) EditCurrentField();
}

void DrawFormInput::MouseMove(DrawPoint p) {
  for (DrawObject* object : hover_) Command(object, kHover, object->HitTest(p, 1) ? 1 : 0);
}

void DrawFormInput::Wheel(DrawPoint p, int delta) {
  if (delta == 0 || !window_.TakeFocusFromEditor()) return;
  DrawObject* hit = container_ ? container_->HitTest(p, tolerance_, nullptr) : nullptr;
  auto* view = dynamic_cast<ELStringView*>(hit);
  // The wheel acts on the view under the pointer, current or not. Only the sign of delta counts,
  // so 120 and 240 both send one page-up.
  if (!view || !(view->GetFlags() & ELStringView::kEditable) || !view->GetSource()) return;
  view->GetSource()->Notify(1, 1, delta > 0 ? kPageUp : kPageDown);
}

bool DrawFormInput::KeyDown(int key) {
  const bool arrow = key == kLeft || key == kUp || key == kRight || key == kDown;
  if (arrow && !window_.TakeFocusFromEditor()) return true;
  if (current_) {
    // The field decides first: 1 edit, 2 edit and give the editor the key, 3 the key is used.
    switch (Command(current_, kFieldKey, key)) {
      case 1:
        EditCurrentField();
        return true;
      case 2:
        // The key is stored before the editor opens, so it is already there to be taken during
        // opening.
        pendingKey_ = key;
        EditCurrentField();
        return true;
      case 3:
        return true;
      default:
        break;
    }
  }
  if (key == kTab) {
    if (listener_) listener_->Notify(0, 1, 0);
    return false;  // the dialog moves the focus on
  }
  if (key == kReturn) {
    EditCurrentField();
    return true;
  }
  if (arrow) {
    // For example, Up (38) gives 2 and Right (39) falls through to 3, the numbering FindNeighbour
    // expects.
    const int direction = key == kLeft ? 0 : key == kDown ? 1 : key == kUp ? 2 : 3;
    if (DrawObject* next =
            container_ && current_ ? container_->FindNeighbour(direction, current_) : nullptr) {
      ClearCurrentField();
      SetCurrentField(next);
    }
    // An arrow counts as used even when there is no neighbour to go to.
    return true;
  }
  return false;
}
