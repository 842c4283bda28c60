// Reading the editor's own packed files, keeping the unusable ones (see kept_file.h).
#include "editor/kept_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "platform/bootlog/boot_log.h"
#include "platform/host/host.h"
#include "platform/host/win_defs.h"

namespace editor {

namespace {

// Reads the editor's packed files without overwriting one that cannot be used, and packs records
// for writing. A file over the size limit and one that does not unpack are treated alike:
// keep_aside renames it, logs the reason and tells the user, and the empty result leaves the
// caller to start afresh. Other errors leave as exceptions.
constexpr std::string_view BAD_SUFFIX = ".bad";

void keep_aside(std::string_view name, std::string_view bad_name, const std::string& why) {
  std::error_code ec;
  std::filesystem::rename(assets::resolve_name(name), assets::resolve_name(bad_name), ec);
  // A failed rename throws before any message, so the user is not told of a copy that does not
  // exist and the caller never gets to write over the file.
  if (ec) assets::throw_io_error("rename", name, ec.value());
  // The user knows the file by the name of its copy without ".bad" (the editor reads some files
  // under another spelling of the same name).
  const std::string shown(bad_name.substr(0, bad_name.size() - BAD_SUFFIX.size()));
  dxsystem::log_line(shown + " unusable (" + why + "), kept as " + std::string(bad_name));
  dxsystem::host::window.message_box(shown + " could not be read (" + why + "). It was kept as " +
                                         std::string(bad_name) + " and the editor starts with a new one.",
                                     "Tumblix", dxsystem::MB_OK | dxsystem::MB_ICONSTOP);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadOwnPackedFile(std::string_view name, std::string_view bad_name,
                                                           std::size_t max_packed, std::size_t max_unpacked) {
  dxsystem::log_checkpoint();
  std::vector<std::uint8_t> packed;
  try {
    // Only the size error is handled here; other read errors pass on to the caller with the file
    // left where it is.
    packed = assets::read_game_file(name, max_packed);
  } catch (const assets::FileTooLargeError& e) {
    keep_aside(name, bad_name, "larger than " + std::to_string(e.limit) + " bytes");
    return std::nullopt;
  }
  try {
    return assets::UnpackBuffer(packed, max_unpacked);
  } catch (const assets::CodecError& e) {
    keep_aside(name, bad_name, e.what());
    return std::nullopt;
  }
}

std::vector<std::uint8_t> PackForWriting(std::span<const std::uint8_t> record, std::uint32_t extra) {
  assets::PackCursor packed;
  try {
    packed = assets::PackBuffer(record, assets::EDITOR_PACK_LIMITS);
  } catch (const assets::CodecError& e) {
    dxsystem::log_line(std::string("packed beyond the editor's limits: ") + e.what());
    // This second attempt has no handler, so a record that exceeds these limits too throws to the
    // caller.
    packed = assets::PackBuffer(record, assets::TOOL_PACK_LIMITS);
  }
  // The count is held to the buffer's size, or the copy below could run past its end: byte index
  // 10 with 2 extra gives 12 bytes, but 11 from a buffer of 11.
  const std::size_t n = std::min<std::size_t>(packed.byte_index + std::size_t{extra}, packed.buffer.size());
  // The bytes are copied out before FreePackBuffer gives the buffer up, so the result does not
  // depend on it.
  std::vector<std::uint8_t> bytes(packed.buffer.begin(), packed.buffer.begin() + static_cast<std::ptrdiff_t>(n));
  assets::FreePackBuffer(packed);
  return bytes;
}

}  // namespace editor
