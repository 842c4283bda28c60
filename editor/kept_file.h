// The editor's own files that cannot be used: a user pack or settings file that does not unpack
// (or is larger than any such file can be) is moved aside to NAME.bad before a new one replaces
// it, and the user is told — in the boot log and in a message box — so that starting afresh
// never destroys the user's levels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace editor {

// The unpacked content of a packed file of the game folder, read with the size limits. A file
// that is too large or does not unpack is moved to `bad_name` (its name with ".bad" added), the
// user is told, and nothing is returned. A file that cannot be read at all ends the program (IoError), as every file read does.
std::optional<std::vector<std::uint8_t>> ReadOwnPackedFile(std::string_view name, std::string_view bad_name,
                                                           std::size_t max_packed, std::size_t max_unpacked);

// The packed bytes a writer of the editor stores, `extra` bytes past the byte index (1: up to and
// including the last partly filled byte; 2: one zero byte more). Packed beyond the editor's limits
// (with a boot-log line) rather than lost when a record read from elsewhere outgrows them.
std::vector<std::uint8_t> PackForWriting(std::span<const std::uint8_t> record, std::uint32_t extra);

}  // namespace editor
