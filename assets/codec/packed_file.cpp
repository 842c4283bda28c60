// Packed files of the game folder: read whole, then unpacked in memory.
#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "platform/bootlog/boot_log.h"

namespace assets {

std::vector<std::uint8_t> LoadPackedFile(std::string_view name, std::size_t max_size) {
  // Whatever happens to this file, everything logged so far is already on disk.
  dxsystem::log_checkpoint();
  const std::vector<std::uint8_t> packed = read_game_file(name);
  try {
    return UnpackBuffer(packed, max_size);
  } catch (const CodecError& e) {
    throw CorruptDataError("unpack", std::string(name), e.what());
  }
}

}  // namespace assets
