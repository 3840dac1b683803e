// Which of the two chip models is active, and on which one the data users hang.
#pragma once

class PLLSynthChipI;

// The system manager owns the two chips; this keeps the active pointer and
// moves the subscribed users when the active chip really changes.
class ChipModelSelection {
 public:
  // Each chip's set-active operation (the models' own, not part of the interface).
  using SetActiveFn = void (*)(PLLSynthChipI* chip, bool active);

  ChipModelSelection(PLLSynthChipI* full, PLLSynthChipI* simple, SetActiveFn setActive);

  // The simple chip for a design with a special-chip context, else the full chip.
  void Select(bool simple);
  PLLSynthChipI* GetActive() const { return active_; }
  bool IsSimpleActive() const { return usersOnSimple_; }

 private:
  PLLSynthChipI* full_;
  PLLSynthChipI* simple_;
  SetActiveFn setActive_;
  PLLSynthChipI* active_;
  bool usersOnSimple_ = false;  // where the data users hang now
};
