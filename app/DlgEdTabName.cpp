// The tab name dialog: the whole name selected on opening, a taken name refused with a message.
#include "app/DlgEdTabName.h"

#include <QLineEdit>
#include <algorithm>

#include "platform/core/MessageSink.h"

DlgEdTabName::DlgEdTabName(QWidget* parent) : EditNameDialog(parent) {
  setWindowTitle(QStringLiteral("Edit Worksheet Name"));
}

void DlgEdTabName::showEvent(QShowEvent* event) {
  EditNameDialog::showEvent(event);
  Field()->selectAll();
  Field()->home(true);  // the start in view, the whole text still selected
  Field()->setFocus();
}

void DlgEdTabName::accept() {
  const std::string typed = Field()->text().toStdString();
  if (takenNames && std::find(takenNames->begin(), takenNames->end(), typed) != takenNames->end()) {
    // The format is the caller's, the name the user's: the name is put in as text, never read as a format.
    std::string text = duplicateFormat;
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, typed);
    platform::MessageBox box;
    box.text = text;
    box.caption = "Error - Duplicate Names";
    platform::ShowMessageBox(box);
    Field()->setFocus();
    return;
  }
  EditNameDialog::accept();
}
