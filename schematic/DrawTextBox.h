// A form field on a drawing: a framed box showing an editable value's text, edited in place, with an
// optional label, tool tip and link name; the in-place editing interface its window implements.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dataflow/ELStringView.h"
#include "schematic/YADrawText.h"

class DrawTextBox;

// The window that shows text boxes opens their in-place editors. A window implements this beside
// ViewDelegate; DrawTextBox::BeginInPlaceEdit finds it on the view it is given (a view without it
// edits nothing). Rectangles are device pixels, y down, as ViewDelegate::LogicalToDevice gives them;
// the font's height is in device pixels too.
//
// The list's in-place editors serve here too: CListEditCtrl and CComboInListView (controls/) have
// constructors taking the box, id 101 and 102. The editor hands its final text to the box with
// DrawTextBox::CommitText when the focus leaves it or Enter is typed: 0 means refused, and the
// editor stays open with the focus (the value has put its message up through the view's
// ShowInfoTip). Escape closes it without committing. Once it has closed, either way, it calls
// DrawTextBox::EditorClosed. The box may go while an editor is open (its drawing deleted): its
// destructor then calls ForgetBox on the window that opened the editor, which tells the editor
// (OwnerGone) so that it commits nothing.
class TextBoxEditorHost {
 public:
  static constexpr int kTextEditorId = 101;
  static constexpr int kChoiceEditorId = 102;

  virtual ~TextBoxEditorHost() = default;
  // A one-line edit holding `text`, aligned as `align` says (platform::TextAlign Left, Centre or
  // Right), auto-scrolling; false when no editor could be made.
  virtual bool OpenBoxTextEditor(DrawTextBox& box, const DrawRect& deviceRect, const std::string& text,
                                 unsigned align, const platform::Font& font) = 0;
  // A drop-down list (editable false: dropped down at once with `current` selected) or an editable
  // combo box holding `text` all selected, at most 32 characters; visual themes off. The rectangle is
  // already as tall as the box's drop rows; the window widens it by its vertical scroll bar.
  virtual bool OpenBoxChoiceEditor(DrawTextBox& box, const DrawRect& deviceRect,
                                   const std::vector<std::string>& options, int current, bool editable,
                                   const std::string& text, const platform::Font& font) = 0;
  // The box is going: an editor of it commits nothing any more.
  virtual void ForgetBox(DrawTextBox&) {}
};

// The box is a drawing text (position, alignment, colour, font role, its own text) and a view of a
// value's text face. Keys of the flag words: the base text's flags hold its alignment and measuring
// bits; the box's own bits are in boxFlags; the view flags are ELStringView's (kEditable, kActiveEdit
// while it commits, kErrorPrompt while an in-place editor is open).
class DrawTextBox : public YADrawText, public ELStringView {
 public:
  static constexpr short kTypeCode = 16;
  static constexpr short kFirstVersionCode = 13;
  static constexpr std::int16_t kVersion = 2;

  // Bits of boxFlags.
  static constexpr std::int32_t kHasTip = 0x10;
  static constexpr std::int32_t kHasLabel = 0x20;
  static constexpr std::int32_t kLabelLeft = 0x40;
  static constexpr std::int32_t kLabelRight = 0x80;
  static constexpr std::int32_t kLabelAbove = 0x100;
  static constexpr std::int32_t kLabelBelow = 0x200;
  static constexpr std::int32_t kHasLink = 0x400;
  static constexpr std::int32_t kEditDisabled = 0x800;
  static constexpr std::int32_t kRadio = 0x1000;
  static constexpr std::int32_t kCheckBox = 0x2000;
  static constexpr std::int32_t kSimpleText = 0x4000;  // drawn and measured as a plain text
  static constexpr std::int32_t kCurrentField = 0x10000;
  static constexpr std::int32_t kBoxHidden = 0x20000;
  static constexpr std::int32_t kHover = 0x40000;

  // The settings' ranges; a record outside them is damaged.
  static constexpr int kMinWidth = 3, kMaxWidth = 100, kDefaultWidth = 17;
  static constexpr int kMinDropRows = 2, kMaxDropRows = 20, kDefaultDropRows = 10;
  static constexpr int kMinBorder = 1, kMaxBorder = 100, kDefaultBorder = 4;

  // What "Edit Textbox Properties" shows and gives back. Positions: 0 left, 1 above, 2 right,
  // 3 below; alignments 0 left / top, 1 centred, 2 right / bottom; type 0 normal, 1 radio button,
  // 2 check box.
  struct Properties {
    bool hasLabel = false;
    std::string label;
    int labelPosition = 0;
    std::string text;
    int fontRole = kDefaultFontRole;
    int horizontal = 1;
    int vertical = 1;
    int type = 0;
    int width = kDefaultWidth;
    int dropRows = kDefaultDropRows;
    int border = kDefaultBorder;
    std::string link;
    std::string tip;
    std::string control;
    bool editDisabled = false;
    bool simpleText = false;
  };
  // True on OK, the properties changed in place. Without a dialog installed nothing is edited.
  using PropertiesDialog = std::function<bool(Properties&)>;
  static PropertiesDialog SetPropertiesDialog(PropertiesDialog dialog);

  // What type codes 13 and 16 make, and a box from the host's options (the drawing tool): the base
  // text's defaults, centred both ways, editable, the settings' defaults.
  DrawTextBox();
  explicit DrawTextBox(const YADrawOptions& options);
  ~DrawTextBox() override;

  // Drawing object.
  int GetTypeCode() const override { return kTypeCode; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  // Entered after "{16"; the base text's form inside may carry 15 or 16.
  void ReadText(std::istream& is) override;
  int FinishCreation(ViewDelegate* view) override;
  int EditProperties(ViewDelegate* view) override;
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  int HasName() const override { return 1; }
  // The link name when there is one, else the label.
  std::string GetName() const override;
  void UpdateBounds(platform::DrawContext& dc) override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  bool BeginInPlaceEdit(ViewDelegate& view) override;
  DrawObject* Clone(bool editCopy) const override;
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  void SetViewDelegate(ViewDelegate* v) override { view = v; }
  bool HasToolTip() const override;
  std::string GetToolTipText() const override;
  int ApplyCommand(int code, void* arg) override;
  bool ProcessNamedTextRequest(NamedTextRequest& request) override;

  // View of a value.
  int IsReleasedWithCells() override { return 0; }
  void SetText(const std::string& text) override;
  void GetText(std::string* out) override {
    if (out) *out = text;
  }
  // The value's error goes up as an information tip under the field.
  void ShowMessage(const ViewMessage& message, int arg) override;
  void ClearMessage() override;
  // The value took a commit: the tip goes, the box no longer sends nor has an editor open.
  void Refresh() override;
  void SetTextColor(std::uint32_t colour) override;
  // Repaints the box's area through its view.
  void Redraw() override;
  // Shows the box, or hides it as a condition would.
  void Show(int show) override;
  // A box whose editing its author disabled stays read-only whatever the value says.
  void SetEditable(int editable) override;

  // An edited text: 1 when unchanged or accepted; a refusal restores the old text and answers 0.
  int CommitText(const std::string& newText);
  // The in-place editor has closed, after a commit or a cancel.
  void EditorClosed() { SetFlags(GetFlags() & ~kErrorPrompt); }
  bool IsEditorOpen() const { return (GetFlags() & kErrorPrompt) != 0; }

  // Radio buttons and check boxes.
  bool IsToggle() const { return (boxFlags & (kRadio | kCheckBox)) != 0; }
  bool IsChecked() const { return checked; }
  // True when the state changed; then redrawn when asked.
  bool SetChecked(bool on, bool repaint);

  bool IsBoxHidden() const { return (boxFlags & kBoxHidden) != 0; }
  bool IsEditable() const { return (GetFlags() & kEditable) != 0; }
  // Sets the link name and its flag together; likewise the tip and the label.
  void SetLinkName(const std::string& name);
  void SetTipText(const std::string& tip);
  void SetLabel(const std::string& label, std::int32_t position);

  std::optional<platform::Font> editFont;  // made for the in-place editor; never copied
  std::string linkName;
  std::string label;
  std::string tipText;
  int fieldLineHeight = 0;   // the font's height + 7, at the last layout
  int averageCharWidth = 0;  // at the last layout
  DrawRect fieldRect;        // where the value is drawn, normalised
  DrawRect labelRect;        // normalised
  int maxDropRows = kDefaultDropRows;
  int width = kDefaultWidth;         // in average characters
  int borderWidth = kDefaultBorder;  // even; half of it is the frame margin
  std::uint32_t frameColour = 0x00FF00;
  std::int32_t furtherSetting = 5;  // stored and copied only
  std::int32_t boxFlags = 0;
  std::string boxControl;  // display conditions of the box, apart from the base text's
  ViewDelegate* view = nullptr;
  bool truncated = false;  // the value was wider than the field at the last paint
  bool checked = false;

 private:
  // The settings a stored form carries after the base text, read whole before the box takes them.
  struct Settings {
    int width = 0, dropRows = 0, border = 0;
    std::int32_t bits = 0;
    std::uint32_t frame = 0;
    std::int32_t further = 0;
    std::string label, link, tip;
    bool InRange() const;
  };

  DrawTextBox(const DrawTextBox& other);
  void SetDefaults();
  // A record read cleanly: the base text's state and the settings, to be measured again.
  void Take(const YADrawText& base, Settings&& read);
  // The bounds' area and, for a box whose size follows its text, the newly measured one.
  void RepaintArea();
  bool* goneFlag_ = nullptr;  // set while a call into the source runs, which may delete the box
  TextBoxEditorHost* editorHost_ = nullptr;  // the window whose editor was opened last
};
