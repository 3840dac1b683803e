// The in-place editors of text boxes over the window that shows them: the list's edit box and option box,
// opened where a box asks, closed and forgotten as the box says.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "schematic/DrawTextBox.h"

class InPlaceEditing;

// One editor at a time. A window's view delegate derives from it beside ViewDelegate, so that a box
// finds it there.
class InPlaceBoxEditors : public TextBoxEditorHost {
 public:
  explicit InPlaceBoxEditors(QWidget& parent) : parent_(parent) {}
  ~InPlaceBoxEditors() override;

  bool OpenBoxTextEditor(DrawTextBox& box, const DrawRect& deviceRect, const std::string& text,
                         unsigned align, const platform::Font& font) override;
  bool OpenBoxChoiceEditor(DrawTextBox& box, const DrawRect& deviceRect,
                           const std::vector<std::string>& options, int current, bool editable,
                           const std::string& text, const platform::Font& font) override;
  void ForgetBox(DrawTextBox& box) override;

  // The open editor, or null.
  QWidget* Editor() const { return editor_.data(); }
  // The key that opened the editor, typed into it first; 0 for none.
  std::function<int()> takePendingKey;
  // Enter or Escape in the editor: the window takes the focus back.
  std::function<void()> returnFocus;
  // Arrow and page keys the editor passes on.
  std::function<void(int virtualKey)> passKey;

 private:
  void Hook(InPlaceEditing& editing, QWidget* editor, DrawTextBox& box);

  QWidget& parent_;
  QPointer<QWidget> editor_;
  InPlaceEditing* editing_ = nullptr;
  DrawTextBox* box_ = nullptr;
  QFont font_;
};
