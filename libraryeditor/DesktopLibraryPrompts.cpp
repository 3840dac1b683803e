// Message boxes, the name dialog and the multi-line text dialog of the library document.
#include "libraryeditor/DesktopLibraryPrompts.h"

#include <QPlainTextEdit>

#include "app/DialogEditText.h"
#include "app/DlgEdTabName.h"
#include "libraryeditor/LibraryModelEditInfoWindow.h"
#include "platform/core/MessageSink.h"

// Answers the library document's questions by running modal boxes and dialogs over a common
// parent. Each call fills a dialog from its arguments, waits for the user and returns true only on
// OK. The name and text editors copy the result back only then, so a cancelled edit leaves the
// caller's string unchanged.
bool DesktopLibraryPrompts::Confirm(const std::string& text, const std::string& caption, bool warning) {
  platform::MessageBox box;
  box.text = text;
  box.caption = caption;
  box.buttons = platform::MessageButtons::OkCancel;
  box.icon = warning ? platform::MessageIcon::Warning : platform::MessageIcon::None;
  return platform::ShowMessageBox(box) == platform::MessageAnswer::Ok;
}

bool DesktopLibraryPrompts::EditName(const std::string& caption, std::string& name,
                                     const std::string& duplicateMessage,
                                     const std::vector<std::string>& others) {
  // The loop works on a copy that outlives each dialog. After a rejected name the next dialog
  // opens with what the user typed, not with the original, and `name` changes only once a name has
  // passed.
  std::string typed = name;
  for (;;) {
    DlgEdTabName dialog(parent_);
    dialog.caption = caption;
    dialog.name = typed;
    dialog.duplicateFormat = duplicateMessage;
    // The dialog gets a pointer to the caller's list, which must stay alive while it runs.
    dialog.takenNames = &others;
    if (dialog.exec() != QDialog::Accepted) return false;
    typed = dialog.name;
    // A name must also stand on a ".model" line.
    const std::string problem = ModelNameProblem(typed);
    if (problem.empty()) break;
    platform::ShowMessageBox(problem);
  }
  name = typed;
  return true;
}

bool DesktopLibraryPrompts::EditText(const std::string& title, std::string& text) {
  DialogEditText dialog(parent_);
  dialog.caption = title;
  dialog.text = text;
  dialog.fixedFont = true;
  dialog.Edit()->setReadOnly(false);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The text is read from the edit control, since that is where the user's changes are. Line
  // breaks come back as '\n' and the characters as UTF-8.
  text = dialog.Edit()->toPlainText().toStdString();
  return true;
}

void DesktopLibraryPrompts::Message(const std::string& text) { platform::ShowMessageBox(text); }

bool DesktopLibraryPrompts::EditInfo(LibraryModelEditInfoDialog& record) {
  LibraryModelEditInfoWindow window(record, parent_);
  return window.exec() == QDialog::Accepted;
}
