// The two one-field dialogs of a schematic symbol: its sub-schematic's name and a terminal's id.
#pragma once

#include <QDialog>

#include "platform/gui/EditNameDialog.h"

class QDialogButtonBox;
class QLineEdit;

// "Edit Sub Schematic Name": the name dialog under its own caption and label.
class EditSubSchematicNameDialog : public platform::gui::EditNameDialog {
 public:
  explicit EditSubSchematicNameDialog(QWidget* parent = nullptr);
};

// "Edit Terminal ID": one integer, the whole text selected on opening; a field that is not an integer is
// refused with its message and the dialog stays open.
class EditTerminalIdDialog : public QDialog {
 public:
  explicit EditTerminalIdDialog(int id, QWidget* parent = nullptr);

  int Id() const { return id_; }
  QLineEdit* Field() const { return field_; }
  QDialogButtonBox* Buttons() const { return buttons_; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int id_;
  QLineEdit* field_;
  QDialogButtonBox* buttons_;
};

// Installs both over `parent` as the sub-schematic's and the terminal's dialogs; null removes them.
void InstallSchematicNameDialogs(QWidget* parent);
