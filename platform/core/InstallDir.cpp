// Finding the installation folder from the running executable.
#include "platform/core/InstallDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string InstallDir() {
  std::string dir;
  if (const char* env = std::getenv("OSTREL_INSTALL_DIR"); env != nullptr && env[0] != '\0') {
    dir = env;
  } else {
    std::error_code ec;
    // The link gives the binary's full path; dropping two components turns "/opt/x/bin/app" into
    // "/opt/x". If it can't be read, the current folder stands in.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    dir = ec ? std::filesystem::current_path(ec).string() : exe.parent_path().parent_path().string();
  }
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace platform
