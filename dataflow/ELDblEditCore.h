// The logic of the numeric edit box: typing aids, keys, commits and focus rules, over an abstract edit
// window.
#pragma once

#include <string>

#include "dataflow/ELStringView.h"

// What the edit box's logic needs of its window. Positions count bytes of the
// UTF-8 text; an end of -1 means the end of the text.
class ELEditWindow {
 public:
  virtual ~ELEditWindow() = default;
  virtual std::string GetWindowText() const = 0;
  virtual void SetWindowText(const std::string& text) = 0;
  virtual void GetSel(int* start, int* end) const = 0;
  virtual void SetSel(int start, int end) = 0;
  // Replaces the selection as typing does, leaving the caret after the text.
  virtual void ReplaceSel(const std::string& text) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void Invalidate() = 0;
  // The message tip, above the middle of the box's top edge.
  virtual void ShowTip(const std::string& text) = 0;
  virtual void HideTip() = 0;
  // Focus back into the box with all of its text selected and the caret in view.
  virtual void FocusAndSelectAll() = 0;
};

// The view of a numeric parameter inside an edit box. Units appear with the
// first digit typed into an emptied box; a multiplier letter typed in front of
// them replaces their prefix; F2 brings back the committed text; Page Up, Page
// Down and the wheel step the value.
class ELDblEditCore : public ELStringView {
 public:
  static constexpr const char* kPrompt = "Enter new value or press F2 for previous value";
  // Virtual-key codes the box routes itself.
  static constexpr int kReturn = 13;
  static constexpr int kEscape = 27;
  static constexpr int kPageUp = 33;
  static constexpr int kPageDown = 34;
  static constexpr int kF2 = 113;

  // Where a key goes after the box looked at it first.
  enum class KeyRoute {
    Edit,    // on to the key-down handling of the box
    Eaten,   // nothing more happens
    Dialog,  // the dialog handles it (default button, Cancel)
  };

  explicit ELDblEditCore(ELEditWindow& window);

  void SetText(const std::string& text) override;
  void GetText(std::string* out) override;
  void ShowMessage(const ViewMessage& message, int arg) override;
  void ClearMessage() override;
  void GetPrompt(std::string* out) override;
  void SetEditable(int editable) override;
  void Redraw() override;

  // A character typed; false when the box is read-only and nothing was typed.
  bool TypeChar(char c);
  KeyRoute PreTranslateKey(int virtualKey);
  // A key-down, offered to the parameter; true when the parameter took it.
  bool KeyDown(int virtualKey);
  // false when this box does not step on the wheel (the message goes on).
  bool Wheel(int delta);
  // 1 when the parameter took the text (or there is none); on refusal the
  // focus comes back with the text selected and the message stays.
  int Commit();
  void FocusGained();
  // toCancel: the focus went to the dialog's Cancel button. A loss while a
  // commit runs (its own message box took the focus) commits nothing.
  void FocusLost(bool toCancel);
  // A click into the box while it does not have the focus.
  void ClickWithoutFocus();
  void SetWheelSteps(bool on) { wheelSteps_ = on; }

  bool IsEditable() const { return (GetFlags() & kEditable) != 0; }
  bool EscapePressed() const { return escapePressed_; }
  bool UnitsInserted() const { return unitsInserted_; }
  const std::string& UnitsText() const { return unitsText_; }
  bool TipShown() const { return tipShown_; }

 private:
  void FirstKey(char c);
  void DropUnitsPrefix(char c);
  // True when `c` is the next character of the units shown after the caret: the caret moves past it.
  bool StepOverUnits(char c);

  ELEditWindow& window_;
  bool escapePressed_ = false;
  bool firstKeyHandled_ = false;
  bool unitsInserted_ = false;
  std::string unitsText_;
  bool tipShown_ = false;
  bool wheelSteps_ = true;
  bool committing_ = false;
};
