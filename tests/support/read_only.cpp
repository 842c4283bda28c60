// Read-only folders: write bits for users, a read-only bind mount for root.
#include "tests/support/read_only.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_support {

bool make_read_only(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return std::system(("chmod -R a-w '" + folder.string() + "'").c_str()) == 0;
  if (::unshare(CLONE_NEWNS) != 0) return false;
  // Mounts made from here on stay in this namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) return false;
  return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

}  // namespace testing_support
