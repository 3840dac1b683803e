// A text anchored at a point: one or more lines in nine alignments, a colour, a font role and a control
// string; the base of the text boxes bound to values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/DrawTypes.h"
#include "schematic/YADrawAnchored.h"

struct YADrawOptions;

class YADrawText : public YADrawAnchored {
 public:
  static constexpr short kTypeCode = 15;
  static constexpr short kFirstVersionCode = 3;
  static constexpr std::int16_t kVersion = 2;

  // Bits of flags: one horizontal and one vertical alignment bit, always.
  static constexpr std::int32_t kLeft = 0x1;
  static constexpr std::int32_t kCentre = 0x2;
  static constexpr std::int32_t kRight = 0x4;
  static constexpr std::int32_t kHangsBelow = 0x8;  // the anchor is the text's upper edge
  static constexpr std::int32_t kMiddle = 0x10;
  static constexpr std::int32_t kStandsOn = 0x20;  // the anchor is the text's lower edge
  static constexpr std::int32_t kSingleLine = 0x200;
  static constexpr std::int32_t kUnmeasured = 0x8000;
  static constexpr std::int32_t kHidden = 0x10000;
  static constexpr int kDefaultFontRole = 2;

  // What the text editor dialog is given and gives back: alignments as
  // 0 left, 1 centre, 2 right and 0 hanging below, 1 centred, 2 standing on.
  struct Edit {
    std::string text;
    int horizontal = 0;
    int vertical = 2;
    int fontRole = kDefaultFontRole;
    std::string control;
  };
  // True on OK. Without an editor installed, editing is cancelled.
  using Editor = std::function<bool(Edit&)>;
  static Editor SetEditor(Editor editor);

  // For a type code: code 3 records have no version word.
  explicit YADrawText(bool firstVersion = false);
  // From the host's options: their text flags and colour, font role 2, not yet measured.
  explicit YADrawText(const YADrawOptions& options);

  int GetTypeCode() const override { return kTypeCode; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  bool HasValidBounds() const override { return (flags & kUnmeasured) == 0; }
  void UpdateBounds(platform::DrawContext& dc) override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  int EditProperties(ViewDelegate* view) override;
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  int ApplyCommand(int code, void* arg) override;
  DrawObject* Clone(bool editCopy) const override;
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;

  // Replaces the alignment bits, filling in left and standing on where a direction has none.
  void SetAlignment(std::int32_t bits);
  void SetText(const std::string& text);
  // Takes the role and its font from the font lookup (none for an unknown role).
  void SetFontRole(int role);
  // The font the text is drawn in: its role's, else the default GUI font.
  platform::Font DrawingFont() const;
  bool IsHidden() const { return (flags & kHidden) != 0; }
  // The lines as drawn: runs of line breaks are one break, so empty lines vanish.
  std::vector<std::string> Lines() const;

  std::int32_t firstVersion = 0;
  std::uint32_t colour = 0;
  std::int32_t flags = kLeft | kStandsOn;
  std::string text;
  std::int32_t textAlign = 8;
  std::int32_t fontRole = kDefaultFontRole;
  bool hasFont = false;
  platform::Font font;
  std::int32_t lineHeight = 0;  // the tallest line measured so far; only grows
  std::string control;

 protected:
  // The desktop's text-align constants the alignment stands for.
  void DeriveTextAlign();
  // After reading: to be measured, the font of the role, empty bounds.
  void AfterRead();
  // The archive record after its type code: what a text box carries inside its own record.
  void StoreBody(platform::Archive& ar) const;
};
