// The handle list, pick margins, cursor requests and group drag of a selection.
#include "schematic/YASelectManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawObject.h"

YASelectManager::~YASelectManager() = default;

void YASelectManager::Attach(ViewDelegate* host) {
  host_ = host;
  DeleteHandles();
}

void YASelectManager::ResetMargins() {
  large_ = {5, 5};
  small_ = {3, 3};
}

DrawSize YASelectManager::PixelsToLogical(DrawSize pixels) const {
  DrawSize out = pixels;
  if (host_)
    host_->WithClientContext([&](platform::DrawContext& dc) {
      out = {static_cast<int>(std::lround(pixels.cx * dc.UnitsPerPixel())),
             static_cast<int>(std::lround(pixels.cy * dc.UnitsPerPixelY()))};
    });
  return out;
}

SelectHandle* YASelectManager::AddHandle(SelectHandle* handle) {
  if (!handle) return nullptr;
  handle->UpdatePosition();
  handles_.emplace_back(handle);
  return handle;
}

SelectHandle* YASelectManager::AddHandleFirst(SelectHandle* handle) {
  if (!handle) return nullptr;
  handle->UpdatePosition();
  handles_.emplace(handles_.begin(), handle);
  return handle;
}

void YASelectManager::DeleteHandles() {
  active_ = nullptr;
  handles_.clear();
}

SelectHandle* YASelectManager::GetFirstHandle() const {
  return handles_.empty() ? nullptr : handles_.front().get();
}

SelectHandle* YASelectManager::NextHandle(const SelectHandle* handle) const {
  for (std::size_t i = 0; i + 1 < handles_.size(); ++i)
    if (handles_[i].get() == handle) return handles_[i + 1].get();
  return nullptr;
}

SelectHandle* YASelectManager::HandleHitTest(DrawPoint p) const {
  for (const auto& h : handles_)
    if (h->HitTest(p)) return h.get();
  return nullptr;
}

void YASelectManager::SetActiveHandle(SelectHandle* handle) {
  if (active_) active_->SetActive(false);
  active_ = handle;
  if (active_) active_->SetActive(true);
}

bool YASelectManager::SetCursorForPoint(DrawPoint p) {
  for (const auto& h : handles_)
    if (h->SetCursorIfHit(p)) return true;
  return false;
}

void YASelectManager::UpdateHandles() {
  for (const auto& h : handles_) h->UpdatePosition();
}

void YASelectManager::DrawHandles(const platform::DrawContext& dc, HandleMarks& marks) const {
  const int activeFlags = active_ ? active_->flags : 0;
  for (const auto& h : handles_) h->DrawNormal(dc, activeFlags, marks);
}

void YASelectManager::DrawAllMarks(const platform::DrawContext& dc, HandleMarks& marks) const {
  for (const auto& h : handles_) h->DrawMark(dc, marks);
}

void YASelectManager::DrawActiveMarks(const platform::DrawContext& dc, HandleMarks& marks) const {
  const int activeFlags = active_ ? active_->flags : 0;
  for (const auto& h : handles_) h->DrawIfActive(dc, activeFlags, marks);
}

void YASelectManager::ShowCursor(int index) const {
  if (cursorSink_) cursorSink_(index);
}

void YASelectManager::SetGroupCopies(std::vector<DrawObject*> copies) { copies_ = std::move(copies); }

void YASelectManager::MoveSelectionTo(DrawPoint p) {
  DrawSize offset{p.x - origin_.x, p.y - origin_.y};
  origin_ = p;
  for (DrawObject* copy : copies_) copy->MoveBy(&offset);
  selection_ = {selection_.left + offset.cx, selection_.top + offset.cy, selection_.right + offset.cx,
                selection_.bottom + offset.cy};
}
