// The library document's questions answered by the desktop's message boxes and dialogs.
#pragma once

#include "libraryeditor/LibraryWBDoc.h"

class QWidget;

class DesktopLibraryPrompts : public LibraryDocPrompts {
 public:
  // The dialogs' parent; may be null and be set later.
  void SetParent(QWidget* parent) { parent_ = parent; }

  bool Confirm(const std::string& text, const std::string& caption, bool warning) override;
  bool EditName(const std::string& caption, std::string& name, const std::string& duplicateMessage,
                const std::vector<std::string>& others) override;
  bool EditText(const std::string& title, std::string& text) override;
  void Message(const std::string& text) override;
  bool EditInfo(LibraryModelEditInfoDialog& record) override;

 private:
  QWidget* parent_ = nullptr;
};
