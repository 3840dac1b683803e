// The engine's file chooser on the desktop's own open and save dialogs.
#pragma once

#include <QString>

#include "platform/core/FileChooser.h"

namespace platform::gui {

// The bar-separated filter as the desktop dialog takes it: each entry's name
// keeps its text, with the patterns the dialog matches in a final bracket.
QString ToNameFilters(const std::string& filter);

class DesktopFileChooser : public FileChooser {
 public:
  bool Choose(const FileChoice& choice, std::string* path) override;
};

}  // namespace platform::gui
