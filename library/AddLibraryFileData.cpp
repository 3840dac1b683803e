// Browse of the add-library-file dialog: an existing library file, opening on the typed path.
#include "library/AddLibraryFileData.h"

bool AddLibraryFileData::Browse(const std::string& boxText, platform::FileChooser& chooser) {
  path = boxText;
  platform::FileChoice choice;
  choice.open = true;
  choice.initialName = path;
  choice.mustExist = true;
  choice.filter = kFilter;
  std::string chosen;
  if (!chooser.Choose(choice, &chosen)) return false;
  path = chosen;
  return true;
}
