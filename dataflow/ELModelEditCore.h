// The logic of the model choice's drop-down editor over an abstract drop-down list.
#pragma once

#include <string>

#include "dataflow/ELStringView.h"

// What the drop-down editor needs of its list window.
class ELChoiceWindow {
 public:
  virtual ~ELChoiceWindow() = default;
  virtual int Count() const = 0;
  virtual void AddString(const std::string& text) = 0;
  virtual std::string ItemText(int i) const = 0;
  // -1 when no entry is selected.
  virtual int CurrentIndex() const = 0;
  // A selection by the program: no change notification.
  virtual void SetCurrentIndex(int i) = 0;
  virtual std::string WindowText() const = 0;
  virtual void Enable(bool on) = 0;
  virtual void Invalidate() = 0;
};

class ELModelEditCore : public ELStringView {
 public:
  explicit ELModelEditCore(ELChoiceWindow& window) : window_(window) {}

  // The first text fills an empty list with the parameter's choices; the list
  // is not refilled later, only the selection follows the text.
  void SetText(const std::string& text) override;
  void GetText(std::string* out) override;
  void SetEditable(int editable) override;
  void Redraw() override { window_.Invalidate(); }

  // The user picked an entry; a pick the parameter refuses is taken back.
  void SelectionChanged();
  void EscapePressed() { escapePressed_ = true; }
  // After Esc, leaving the box shows the parameter's own choice again.
  void FocusLost();

  // The entry equal to text (letter case counts), or 0.
  int FindEntry(const std::string& text) const;

 private:
  ELChoiceWindow& window_;
  bool escapePressed_ = false;
};
