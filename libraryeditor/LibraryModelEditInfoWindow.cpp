// Layout of the model information dialog in dialog units.
#include "libraryeditor/LibraryModelEditInfoWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>

#include "libraryeditor/LibraryWBDoc.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"

// Shows four texts of a dialog record in line edits and writes them back when OK is accepted. The
// constructor places the rows through two small helpers and keeps the edits for accept. That
// method works on a copy of the record, so a refused name or a cancel leaves the caller's record
// as it was. The record is held by reference and must outlive the window.
LibraryModelEditInfoWindow::LibraryModelEditInfoWindow(LibraryModelEditInfoDialog& record, QWidget* parent)
    : QDialog(parent), record_(record) {
  setWindowTitle(QString::fromStdString(record.GetCaption()));
  const platform::gui::DialogUnits du(font());
  auto place = [&du](QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(du.X(x), du.Y(y), du.X(width), du.Y(height));
  };
  auto field = [&](const char* label, const std::string& value, int y) {
    place(new QLabel(QString::fromUtf8(label), this), 7, y + 2, 100, 8);
    auto* edit = new QLineEdit(QString::fromStdString(value), this);
    place(edit, 110, y, 170, 12);
    return edit;
  };
  name_ = field("Model Name:  ", record.modelName, 7);
  maker_ = field("Manufacturer:  ", record.maker, 24);
  makerWeb_ = field("Manufacturer's Website:  ", record.makerWebPage, 41);
  productWeb_ = field("Product webpage:  ", record.productWebPage, 58);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  place(buttons, 140, 78, 140, 16);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setFixedSize(du.Size(287, 100));
}

void LibraryModelEditInfoWindow::accept() {
  LibraryModelEditInfoDialog entered = record_;
  // Only the name is trimmed, so " bf1 " is checked and stored as "bf1".
  entered.modelName = name_->text().trimmed().toStdString();
  entered.maker = maker_->text().toStdString();
  entered.makerWebPage = makerWeb_->text().toStdString();
  entered.productWebPage = productWeb_->text().toStdString();
  const std::string problem = ModelNameProblem(entered.modelName);
  if (!problem.empty()) platform::ShowMessageBox(problem);
  // AcceptEnteredValues runs only when the name itself has no problem, so the user gets no second
  // complaint about the same entry.
  if (!problem.empty() || !entered.AcceptEnteredValues()) {
    name_->setFocus();
    name_->selectAll();
    return;
  }
  // Just the four edited texts go back; anything else that changed in the copy is dropped with it.
  record_.modelName = entered.modelName;
  record_.maker = entered.maker;
  record_.makerWebPage = entered.makerWebPage;
  record_.productWebPage = entered.productWebPage;
  QDialog::accept();
}
