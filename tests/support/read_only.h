// A game folder the user cannot write to, as a system-wide install is, for the tests of where the
// programs then write. A user loses the write bits; root, whom bits do not stop, gets a private
// read-only bind mount of the folder in a mount namespace of this process's own (and of what it
// starts), which is what a read-only file system does to everyone.
#pragma once

#include <filesystem>

namespace testing_support {

// Makes the folder read-only for this process from now on. Call it in a process of the test's
// own (a forked child) when running as root. False when it cannot be done here.
bool make_read_only(const std::filesystem::path& folder);

}  // namespace testing_support
