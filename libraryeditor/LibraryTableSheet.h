// What the library document asks of the list page that shows one of its tables, beyond the list itself.
#pragma once

#include <string>

class LibraryTableSheet {
 public:
  virtual ~LibraryTableSheet() = default;
  // The text shown below the table's rows; empty for none.
  virtual void SetHintText(const std::string& text) = 0;
  // The kind picks the pop-up of the table's menu the frame offers while the page is in front (0 tuning
  // table, 1 phase-noise table).
  virtual void SetSheetKind(int kind) = 0;
};
