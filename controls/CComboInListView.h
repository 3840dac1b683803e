// The drop-down list or editable combo box that edits a list cell's option in place.
#pragma once

#include <string>
#include <vector>

#include "controls/ELModelEdit.h"
#include "controls/InPlaceEditing.h"

class DrawTextBox;
class ELStringSubItem;

// The options are given when the box is made; the chosen option's text (or
// the edit field's, when nothing is chosen) goes to the cell when the list
// closes or the focus leaves. A refused text keeps the box open; Escape
// closes it unchanged. The box deletes itself once closed.
class CComboInListView : public ELModelEdit, public InPlaceEditing {
 public:
  // An editable box is limited to this many characters.
  static constexpr int kMaxEditLength = 32;

  CComboInListView(const std::vector<std::string>& options, int initialIndex, ELStringSubItem* owner,
                   const QFont* font, QWidget* parent, bool editable = false,
                   const std::string& editText = {});
  // The same over a text box on a drawing, as many rows shown as the box asks for.
  CComboInListView(const std::vector<std::string>& options, int initialIndex, DrawTextBox* box,
                   const QFont* font, QWidget* parent, bool editable = false,
                   const std::string& editText = {});

  bool FinishEdit();
  void OwnerGone() { ForgetOwner(); }
  void hidePopup() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Start(const std::vector<std::string>& options, int initialIndex, int rows, const QFont* font,
             bool editable, const std::string& editText);
  // Enter and Escape, typed in the box or in its edit field.
  bool EndKey(int qtKey);
};
