// The edit box that edits a list cell in place, on the numeric edit box's typing rules.
#pragma once

#include <string>

#include "controls/ELDblEdit.h"
#include "controls/InPlaceEditing.h"

class DrawTextBox;
class ELStringSubItem;

// Units come back after the first digit typed over the selected text and a
// prefix letter typed in front of them replaces theirs, as in the dialogs'
// edit box; but the text goes to the cell, not to the parameter, when the
// focus leaves. A refused text keeps the box open with the focus; Escape
// closes it unchanged. The box deletes itself once closed.
class CListEditCtrl : public ELDblEdit, public InPlaceEditing {
 public:
  // Shows the text all selected over the cell; the cell's source gives the unit suffix.
  CListEditCtrl(const std::string& text, ELStringSubItem* owner, const QFont* font, QWidget* parent);
  // The same over a text box on a drawing, committing to the box.
  CListEditCtrl(const std::string& text, DrawTextBox* box, const QFont* font, QWidget* parent);
  ~CListEditCtrl() override;

  // Finish with the box's text; when it closes the box hides and is deleted later.
  bool FinishEdit();
  // The key that opened the box, typed as its first input.
  void TypeFirst(const QString& text);
  // The cell went: nothing is committed any more, the box only closes.
  void OwnerGone();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Start(const std::string& text, ELStringView* shown, const QFont* font);
  void Type(const QString& typed);
  // Widens the box to its text, but not beyond its parent.
  void FitText();
};
