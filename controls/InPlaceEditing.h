// What the in-place editors share: the list cell or drawing text box they commit to, the cancel mark, and
// the calls back to the window that hosts them.
#pragma once

#include <functional>
#include <string>

class DrawTextBox;
class ELStringSubItem;

// The editor's side of an edit in place. It commits to its cell or text box;
// either (and the source behind it) may go while the editor is open, which
// the window reports with ForgetOwner.
class InPlaceEditing {
 public:
  explicit InPlaceEditing(ELStringSubItem* owner) : owner_(owner) {}
  explicit InPlaceEditing(DrawTextBox* box) : owner_(nullptr), box_(box) {}

  // Page Up, Page Down, Up and Down typed in the editor go to the list, which takes the focus back first.
  std::function<void(int virtualKey)> passKey;
  // Enter or Escape: the focus goes back to the list, which closes the editor.
  std::function<void()> returnFocus;
  // Called once, when the editor has closed after a commit or a cancel.
  std::function<void()> closed;

  // Ends the edit with the editor's text: true when the editor closes (after
  // Escape, with no cell, or when the cell took the text), false when the
  // cell refused it and the editor stays open.
  bool Finish(const std::string& text);
  void Cancel() { cancelled_ = true; }
  bool IsCancelled() const { return cancelled_; }
  bool IsClosed() const { return closed_; }
  // True while Finish runs: a focus change caused by the commit (a message box) ends nothing.
  bool IsFinishing() const { return finishing_; }
  ELStringSubItem* Owner() const { return owner_; }
  DrawTextBox* Box() const { return box_; }
  void ForgetOwner() {
    owner_ = nullptr;
    box_ = nullptr;
  }

 private:
  ELStringSubItem* owner_;      // not owned
  DrawTextBox* box_ = nullptr;  // not owned
  bool cancelled_ = false;
  bool closed_ = false;
  bool finishing_ = false;
};
