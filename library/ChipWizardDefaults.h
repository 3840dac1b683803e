// The wizard defaults a chip record carries in its "DEFAULTS" block, read under the "WizardDefaults"
// template.
#pragma once

#include <memory>
#include <string>

class LibraryObject;
class PLLChipData;

// The chip's defaults object; null when the chip has no block (message left
// empty) or when the block does not read, with `message` set to the text the
// wizard shows: "Format error in defaults for <chip> :\n<errors>". The chip
// record is never changed.
std::shared_ptr<LibraryObject> ReadChipWizardDefaults(const PLLChipData& chip, std::string& message);
