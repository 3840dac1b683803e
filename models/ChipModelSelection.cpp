// Switching the active chip model and moving its data users once per real change.
#include "models/ChipModelSelection.h"

#include "models/PLLSynthChipI.h"

ChipModelSelection::ChipModelSelection(PLLSynthChipI* full, PLLSynthChipI* simple, SetActiveFn setActive)
    : full_(full), simple_(simple), setActive_(setActive), active_(full) {
  if (setActive_) {
    setActive_(simple_, false);
    setActive_(full_, true);
  }
}

void ChipModelSelection::Select(bool simple) {
  PLLSynthChipI* chosen = simple ? simple_ : full_;
  PLLSynthChipI* other = simple ? full_ : simple_;
  if (setActive_) {
    setActive_(other, false);
    setActive_(chosen, true);
  }
  active_ = chosen;
  if (usersOnSimple_ == simple) return;
  chosen->TakeUsersFrom(other);
  usersOnSimple_ = simple;
}
