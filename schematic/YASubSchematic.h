// A named group of drawing objects with numbered terminals: a ready-drawn symbol of a schematic library.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/Slist.h"
#include "schematic/DrawObject.h"

class YASubSchematic : public DrawObject {
 public:
  static constexpr short kTypeCode = 55;
  static constexpr std::uint32_t kBoundsStale = 0x8000;

  // The "Edit Sub Schematic Name" dialog: edits the name, true on OK.
  using NameDialog = std::function<bool(std::string& name)>;
  static NameDialog SetNameDialog(NameDialog dialog);

  explicit YASubSchematic(std::string symbolName = std::string());
  YASubSchematic(const YASubSchematic& other);

  // Replaces the target's children with clones of this one's; name, flags and bounds go too.
  void CopyTo(YASubSchematic& target) const;
  // The position of the first terminal with the id; false when there is none.
  bool FindTerminal(int id, DrawPoint* out) const;
  // The value label of the first child named `name`, shown or hidden as asked; null when none is.
  ELStringView* FindValueView(const std::string& name, bool show);
  // Takes ownership, at the end of the drawing order.
  void AddChild(DrawObject* child);
  void RemoveAllChildren() { children.DeleteAll(); }

  std::string GetName() const override { return name; }
  int GetKind() const override { return DrawKind::kGroup; }
  int GetTypeCode() const override { return kTypeCode; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  int EditProperties(ViewDelegate* view) override;
  bool HasValidBounds() const override;
  void UpdateBounds(platform::DrawContext& dc) override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  void DrawOutline(platform::DrawContext& dc) override { Draw(dc, false); }
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  DrawObject* Clone(bool) const override { return new YASubSchematic(*this); }
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;
  void DropHandle(int handle, DrawPoint* p, ViewDelegate*) override { SetHandlePosition(handle, p); }
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  void SetViewDelegate(ViewDelegate* view) override;
  int ApplyCommand(int code, void* arg) override;
  bool ProcessNamedTextRequest(NamedTextRequest& request) override;
  void RecalcBounds() override;

  Slist<DrawObject> children;
  std::string name;
  std::uint32_t flags = kBoundsStale;
};
