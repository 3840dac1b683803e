// Where the program is installed.
#pragma once

#include <string>

namespace platform {

// The installation folder, ending in '/': the folder above the one holding the
// running executable (the program lives in "<install>/bin" or the build's own
// sub-folder), or the folder named by the environment variable
// OSTREL_INSTALL_DIR when that is set and not empty.
std::string InstallDir();

}  // namespace platform
