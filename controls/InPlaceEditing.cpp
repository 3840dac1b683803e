// Ending an edit in place: a cancel or an accepted text closes the editor, a refused text keeps it.
#include "controls/InPlaceEditing.h"

#include "dataflow/EdListRow.h"
#include "schematic/DrawTextBox.h"

bool InPlaceEditing::Finish(const std::string& text) {
  if (closed_) return true;
  if (finishing_) return false;
  finishing_ = true;
  bool done = true;
  if (cancelled_) {
    if (owner_) {
      owner_->ClearMessage();
      owner_->EditorClosed();
    } else if (box_) {
      box_->ClearMessage();
      box_->EditorClosed();
    }
  } else if (owner_) {
    // The commit may delete the cell (its row rebuilt); the list then calls ForgetOwner.
    done = owner_->CommitText(text) != 0;
    if (done && owner_) owner_->EditorClosed();
  } else if (box_) {
    // Likewise the box, when the design rebuilds its drawing; its window then calls ForgetOwner.
    done = box_->CommitText(text) != 0;
    if (done && box_) box_->EditorClosed();
  }
  finishing_ = false;
  if (!done) return false;
  closed_ = true;
  if (closed) closed();
  return true;
}
