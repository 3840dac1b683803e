// The window of the model information dialog: name, maker and web addresses of one library model.
#pragma once

#include <QDialog>

#include "library/LibraryMaintenanceDialogs.h"

class QLineEdit;

// Shows the fields of the dialog record and writes them back on OK; a name
// another model has keeps the window open.
class LibraryModelEditInfoWindow : public QDialog {
 public:
  explicit LibraryModelEditInfoWindow(LibraryModelEditInfoDialog& record, QWidget* parent = nullptr);

  QLineEdit* NameField() const { return name_; }
  QLineEdit* MakerField() const { return maker_; }
  QLineEdit* MakerWebField() const { return makerWeb_; }
  QLineEdit* ProductWebField() const { return productWeb_; }

  void accept() override;

 private:
  LibraryModelEditInfoDialog& record_;
  QLineEdit* name_;
  QLineEdit* maker_;
  QLineEdit* makerWeb_;
  QLineEdit* productWeb_;
};
