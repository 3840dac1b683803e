// The duplicate-name check of the model information dialog.
#include "library/LibraryMaintenanceDialogs.h"

#include <algorithm>

#include "library/LibraryHost.h"

namespace {

// Fills the one %s of a caller's format; any other % sequence stays as it is,
// so a stray conversion in the format cannot read beyond the arguments.
std::string FillName(const std::string& format, const std::string& name) {
  std::string out;
  bool done = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (!done && format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += name;
      ++i;
      done = true;
    } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace

bool LibraryModelEditInfoDialog::AcceptEnteredValues() const {
  if (existingNames == nullptr) return true;
  if (std::find(existingNames->begin(), existingNames->end(), modelName) == existingNames->end()) return true;
  GetLibraryHost().ShowMessage(FillName(duplicateMessage, modelName), kDuplicateCaption);
  return false;
}
