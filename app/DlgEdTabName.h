// DlgEdTabName: the name dialog of a tab (and of a library model), refusing names already taken.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/EditNameDialog.h"

// The caller sets `name` (and `caption` to replace "Edit Worksheet Name"),
// optionally the taken names and the duplicate message, and reads `name`
// back after OK. Without taken names any text is accepted.
class DlgEdTabName : public platform::gui::EditNameDialog {
 public:
  explicit DlgEdTabName(QWidget* parent = nullptr);

  // "%s" stands for the name typed.
  std::string duplicateFormat = "There is already a worksheet called \"%s\", please choose another name";
  const std::vector<std::string>* takenNames = nullptr;  // not owned

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
};
