// What a command-line tool prints as its result goes out through here: the whole text in one
// write to standard output, checked, so that a full disk, a closed pipe or /dev/full is reported
// as the failure it is instead of an exit code 0 with the result lost.
#pragma once

#include <string_view>

namespace assets {

// The exit code of a tool whose result could not be written (the EX_IOERR of sysexits).
inline constexpr int OUTPUT_FAILED_EXIT = 74;

// Writes `text` to standard output in full. On failure reports "<tool>: cannot write the
// output: <the system's error>" on standard error and returns OUTPUT_FAILED_EXIT; else 0.
int write_tool_output(std::string_view tool, std::string_view text);

}  // namespace assets
