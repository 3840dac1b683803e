// A rectangular frame on a worksheet; the base of the plot objects, whose frame and stored form it gives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "schematic/DrawObject.h"

struct YADrawOptions;

class YADrawRectangle : public DrawObject {
 public:
  static constexpr short kTypeCode = 14;
  static constexpr short kFirstVersionCode = 4;
  static constexpr std::int16_t kVersion = 2;
  // A plain rectangle with a caption stores it after the control string.
  static constexpr std::int16_t kCaptionVersion = 3;
  static constexpr std::uint32_t kHidden = 0x100000;
  // Caption modes of bits 8-11 of the style word.
  static constexpr int kNoCaption = 0;
  static constexpr int kCentredCaption = 1;
  static constexpr int kGroupBoxCaption = 2;

  // What the properties dialog is given and gives back.
  struct Properties {
    std::string caption;
    int captionMode = kNoCaption;
    int fontRole = 0;  // 0 smallest to 4 largest
    std::string control;
  };
  // True on OK. Without a dialog installed, editing changes nothing.
  using PropertiesDialog = std::function<bool(Properties&)>;
  static PropertiesDialog SetPropertiesDialog(PropertiesDialog dialog);

  // One selection handle of a frame: its code, handle flags and cursor.
  struct HandleSpec {
    int code;
    int flags;
    int cursor;
  };
  // A new frame is placed by its two corners; a placed one has all nine.
  static std::vector<HandleSpec> HandleSpecs(bool newObject);

  // For a type code: first-version records (code 4) have no version word.
  explicit YADrawRectangle(bool firstVersion = false);
  // From the host's options: empty frame, their pen width, style and colour.
  explicit YADrawRectangle(const YADrawOptions& options);

  int GetTypeCode() const override { return kTypeCode; }
  void SetFrameRect(const DrawRect& r) override;
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  void RecalcBounds() override;
  // The frame's four sides in its pen and its caption; nothing while hidden.
  void Draw(platform::DrawContext& dc, bool erase) override;
  bool HitTest(DrawPoint p, int tolerance) const override;
  bool IsInsideRect(const DrawRect& r) const override;
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void DropHandle(int handle, DrawPoint* p, ViewDelegate* view) override;
  void SetPoint(int index, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  int FinishCreation(ViewDelegate*) override { return 1; }
  int EditProperties(ViewDelegate* view) override;
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  void InvertColours() override { colour ^= 0xFF00FFu; }
  int ApplyCommand(int code, void* arg) override;
  DrawObject* Clone(bool editCopy) const override;
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;

  bool IsHidden() const { return (widthFlags & kHidden) != 0; }
  int PenWidth() const { return widthFlags & 0xFFFF; }
  int CaptionMode() const { return (style >> 8) & 0xF; }
  int CaptionFontRole() const { return (style >> 12) & 0xF; }

  std::int32_t firstVersion = 0;
  DrawRect frame;
  std::int32_t widthFlags = 1;  // low 16 bits pen width
  std::uint32_t colour = 0;
  std::int32_t style = 0;  // bits 0-3 pen style, 8-11 caption mode, 12-15 caption font role
  std::string caption;
  std::string control;

 protected:
  // Edits of the objects framed by a rectangle (results text, schematic
  // object): the frame's dotted outline while dragged; taking the frame, pen
  // and colour of an edited copy (true when any differed); repainting where a
  // frame was and is; bounds at least two units wide and high.
  void DrawFrameOutline(platform::DrawContext& dc) const;
  bool TakeFrameState(const YADrawRectangle& edited);
  void InvalidateFrameMove(DocDelegate* doc, const DrawRect& before) const;
  void WidenThinBounds();

  // The rectangle's part of a record: storing writes code 14, the version and
  // the fields; loading reads from the version on (none for first-version
  // records). The objects framed by a rectangle store no caption: their
  // records stay at version 2.
  void SerializeRectangle(platform::Archive& ar, bool withCaption = false);
  void DrawCaption(platform::DrawContext& dc, bool erase);
  // The text form's fields after the type code, and their reading up to "}".
  void WriteTextFields(std::ostream& os, int code) const;
  void ReadTextFields(std::istream& is);
};
