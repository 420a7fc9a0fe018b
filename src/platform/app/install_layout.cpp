#include "platform/app/install_layout.h"

#include <system_error>

namespace platform::app {

std::optional<std::filesystem::path> InstalledShareDirectoryFor(const std::filesystem::path& exe) {
  std::error_code ec;
  const std::filesystem::path share = exe.parent_path().parent_path() / "share" / "skylark";
  if (!std::filesystem::is_directory(share / "content" / "scenes", ec)) return std::nullopt;
  return share.lexically_normal();
}

std::optional<std::filesystem::path> InstalledShareDirectory() {
  std::error_code ec;
  // The link names the real file, so a symlink to the binary (as /usr/games often has) still works.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::nullopt;
  return InstalledShareDirectoryFor(exe);
}

}  // namespace platform::app
