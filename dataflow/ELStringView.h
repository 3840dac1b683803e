// The view side of a value's text face, and the message record a value hands to the view being edited.
#pragma once

#include <cstdint>
#include <string>

class YAStringSource;

// A message a parameter fills for the view in which the user is editing; an
// edit box shows the title, a blank line and the text (only the text when the
// title is empty).
struct ViewMessage {
  static constexpr int kFilled = 3;

  void Set(const char* title, const char* text);

  int kind = 0;
  std::string title;
  std::string text;
};

// Text colours in the platform's 0x00BBGGRR form.
namespace ELColours {
constexpr std::uint32_t Blue = 0x00FF0000;
constexpr std::uint32_t Red = 0x000000FF;
// What the views are given for "the system's window-text colour"; a window
// that knows the system colour maps it.
constexpr std::uint32_t WindowText = 0x00000000;
}  // namespace ELColours

// One place that shows a value's text: a list cell, an edit box, a drawing
// text. It belongs to its window or list; a text face only points at it.
class ELStringView {
 public:
  // Bits of the flag word.
  static constexpr unsigned kEditable = 0x1;
  static constexpr unsigned kActiveEdit = 0x2;  // set by the view around its call of CheckUpdate
  static constexpr unsigned kErrorPrompt = 0x4;
  static constexpr unsigned kStatusShown = 0x8;

  ELStringView() = default;
  ELStringView(const ELStringView&) = delete;
  ELStringView& operator=(const ELStringView&) = delete;
  // A view that goes while still attached leaves its source's chain, so the
  // source never reaches a view that is gone.
  virtual ~ELStringView();

  virtual void SetSource(YAStringSource* source, int tag);
  // Whether the view goes when the parameter releases its list cells.
  virtual int IsReleasedWithCells() { return 1; }
  virtual void SetText(const std::string& text) = 0;
  virtual void GetText(std::string* out) = 0;
  virtual void ShowMessage(const ViewMessage& message, int arg);
  virtual void ClearMessage();
  // "Enter valid data or press ESC" while the error-prompt bit is set, else empty.
  virtual void GetPrompt(std::string* out);
  // Called on every view after the source accepted a commit.
  virtual void Refresh();
  virtual void SetTextColor(std::uint32_t colour);
  virtual void Redraw();
  virtual void SetEditable(int editable);
  virtual void Show(int show);

  void SetStatusShown(int show);

  YAStringSource* GetSource() const { return source_; }
  int GetTag() const { return tag_; }
  // The source's index (YAStringSource::GetIndex); -1 without a source.
  int GetSourceIndex() const;
  unsigned GetFlags() const { return flags_; }
  void SetFlags(unsigned flags) { flags_ = flags; }

  ELStringView* next = nullptr;  // chain of the source's views; the source maintains it

 private:
  YAStringSource* source_ = nullptr;  // not owned
  int tag_ = 0;
  unsigned flags_ = 0;
};
