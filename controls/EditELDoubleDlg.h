// The small modal dialog that asks for one number.
#pragma once

#include <QDialog>
#include <QString>

#include "dataflow/EditELDoubleData.h"

// Wraps a plain data object in a modal dialog. A caller sets the texts, units and starting value,
// runs the dialog, and reads Value() once it was accepted. The setters write to the data object
// alone and touch no control.
class ELDblEdit;
class QLabel;
class QDialogButtonBox;

class EditELDoubleDlg : public QDialog {
 public:
  explicit EditELDoubleDlg(QWidget* parent = nullptr);
  ~EditELDoubleDlg() override;

  // Set before the dialog runs; Value() after OK.
  void SetPrompt(const std::string& prompt) { data_.prompt = prompt; }
  void SetTitle(const std::string& title) { data_.title = title; }
  void SetUnits(const std::string& units) { data_.units = units; }
  void SetValue(double value) { data_.value = value; }
  double Value() const { return data_.value; }

  ELDblEdit* Edit() const { return edit_; }
  QDialogButtonBox* Buttons() const { return buttons_; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  EditELDoubleData data_;
  QLabel* prompt_;
  ELDblEdit* edit_;
  QDialogButtonBox* buttons_;
  // Set by the first showEvent, which moves the data into the controls exactly once.
  bool initialised_ = false;
};
