// A numbered connection point of a schematic symbol, at which the loop schematic joins parts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "schematic/DrawObject.h"

// Takes part in selection and editing through the DrawObject overrides. YASelectManager works on a
// Clone: drags and the id dialog change the clone, and CopyStateFrom carries position and id back
// to the original. Code that sets the public position or halfSize directly must call RecalcBounds
// itself.
class YASchTerminal : public DrawObject {
 public:
  static constexpr short kTypeCode = 54;

  // The "Edit Terminal ID" dialog: edits the id, true on OK.
  using IdDialog = std::function<bool(int& id)>;
  static IdDialog SetIdDialog(IdDialog dialog);

  YASchTerminal() { RecalcBounds(); }
  YASchTerminal(DrawPoint position, int id);

  int GetTypeCode() const override { return kTypeCode; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  // The 2 is YASelectManager's kDiscardNew bit, so a cancelled or absent dialog removes the
  // terminal just drawn.
  int FinishCreation(ViewDelegate* view) override { return EditProperties(view) ? 1 : 2; }
  int EditProperties(ViewDelegate* view) override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  void DrawOutline(platform::DrawContext& dc) override { Draw(dc, false); }
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  DrawObject* Clone(bool) const override { return new YASchTerminal(*this); }
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;
  // The point is absolute, so a drop at the last dragged point changes nothing further.
  void DropHandle(int handle, DrawPoint* p, ViewDelegate*) override { SetHandlePosition(handle, p); }
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void SetPoint(int index, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  // 101 sets the visibility from the argument.
  int ApplyCommand(int code, void* arg) override;
  void RecalcBounds() override;

  DrawPoint position;
  std::int32_t halfSize = 15;
  std::int32_t id = -1;
  int visible = 1;  // not stored

 private:
  // Added to the handle's point to give the centre; set by CreateHandles, so that must precede a
  // handle drag.
  DrawSize handleOffset_;
};
