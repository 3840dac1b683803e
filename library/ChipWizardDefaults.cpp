// A chip's wizard defaults: its block's statements parsed as a bare model body.
#include "library/ChipWizardDefaults.h"

#include "design/PLLChipData.h"
#include "library/LibraryObject.h"

std::shared_ptr<LibraryObject> ReadChipWizardDefaults(const PLLChipData& chip, std::string& message) {
  message.clear();
  if (chip.DefaultsBlock.empty()) return nullptr;
  auto defaults = std::make_shared<LibraryObject>("WizardDefaults");
  defaults->SetTemplate(nullptr);
  std::string errors;
  if (defaults->ParseModel(chip.DefaultsBlock.c_str(), "", errors, 0)) return defaults;
  message = "Format error in defaults for " + chip.modelName + " :\n" + errors;
  return nullptr;
}
