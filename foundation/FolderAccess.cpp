// Making a library folder and what it holds usable by the current user.
#include "foundation/FolderAccess.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/MessageSink.h"

namespace fs = std::filesystem;

namespace {

struct Failure {
  fs::path path;
  std::error_code error;
};

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

// Adds the owner bits that are missing. Links inside the folder are skipped so that no
// target outside it is touched; the folder itself may be reached through one.
bool Ensure(const fs::path& p, fs::perms wanted, bool isRoot, Failure* failure) {
  std::error_code ec;
  const fs::file_status st = isRoot ? fs::status(p, ec) : fs::symlink_status(p, ec);
  if (!ec && fs::is_symlink(st)) return true;
  fs::perms need = wanted;
  if (!ec && !fs::is_directory(st)) need &= ~fs::perms::owner_exec;
  if (!ec && (st.permissions() & need) == need) return true;
  if (!ec) {
    const auto how = isRoot ? fs::perm_options::add : fs::perm_options::add | fs::perm_options::nofollow;
    fs::permissions(p, need, how, ec);
  }
  if (ec) *failure = {p, ec};
  return !ec;
}

bool EnsureTree(const fs::path& root, fs::perms wanted, Failure* failure) {
  if (!Ensure(root, wanted, true, failure)) return false;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return true;
  // Each folder gets its access before the iterator descends into it.
  fs::path last = root;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    last = it->path();
    if (!Ensure(last, wanted, false, failure)) return false;
  }
  if (ec) *failure = {last, ec};
  return !ec;
}

}  // namespace

bool GrantFolderAccess(const char* path, const char* /*trusteeName*/, const char* accessLevel) {
  if (!path || !*path) return false;
  std::error_code ec;
  if (!fs::exists(fs::status(path, ec))) return false;

  fs::perms wanted = fs::perms::owner_read | fs::perms::owner_exec;
  if (accessLevel && EqualsIgnoringCase(accessLevel, "full")) wanted |= fs::perms::owner_write;

  for (;;) {
    Failure failure;
    if (EnsureTree(path, wanted, &failure)) return true;
    platform::MessageBox box;
    box.text = "Could not set access rights on:\n" + failure.path.string() + "\n" + failure.error.message() +
               "\nPlease check who owns it and try again";
    box.buttons = platform::MessageButtons::RetryCancel;
    box.icon = platform::MessageIcon::Error;
    if (platform::ShowMessageBox(box) != platform::MessageAnswer::Retry) return false;
  }
}
