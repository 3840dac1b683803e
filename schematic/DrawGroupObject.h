// Drawing objects grouped into one: moved, drawn, hidden and stored together.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/Slist.h"
#include "schematic/DrawObject.h"

class DrawGroupObject : public DrawObject {
 public:
  static constexpr short kTypeCode = 9;
  static constexpr std::uint32_t kVersionBase = 0x01000000u;
  static constexpr int kVersion = 2;
  static constexpr std::int32_t kHidden = 0x1;
  static constexpr int kHandle = 9;

  // The group's properties dialog: edits the control string, true on OK.
  using PropertiesDialog = std::function<bool(std::string& control)>;
  static PropertiesDialog SetPropertiesDialog(PropertiesDialog dialog);

  // The factory's has no container; a group made from a selection takes the host's.
  explicit DrawGroupObject(DocDelegate* doc = nullptr) : docDelegate(doc) {}
  // An edit copy: the bounds, the container, the frame and the control string, without members.
  DrawGroupObject(const DrawGroupObject& other);

  // Takes ownership, at the head of the members; the bounds take it in.
  void AddMember(DrawObject* member);
  bool IsHidden() const { return (flags & kHidden) != 0; }

  void AttachDocDelegate(DocDelegate* doc) override { docDelegate = doc; }
  int GetKind() const override { return DrawKind::kGroup; }
  int GetTypeCode() const override { return kTypeCode; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  int EditProperties(ViewDelegate* view) override;
  bool HasValidBounds() const override;
  void UpdateBounds(platform::DrawContext& dc) override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  void DrawOutline(platform::DrawContext& dc) override;
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  // The edit copy is an empty frame; any other copy holds copies of the members and the hidden flag.
  DrawObject* Clone(bool editCopy) const override;
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;
  void BeginDrag(int handle, DrawPoint* p) override;
  void DropHandle(int handle, DrawPoint* p, ViewDelegate* view) override;
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  int ApplyCommand(int code, void* arg) override;
  void RecalcBounds() override;

  DocDelegate* docDelegate = nullptr;  // not owned
  Slist<DrawObject> members;
  std::int32_t frame = 0;
  std::int32_t penWidth = 1;
  std::uint32_t colour = 0;
  std::int32_t penStyle = 0;
  DrawPoint dragOrigin;
  std::int32_t flags = 0;
  std::string control;
};
