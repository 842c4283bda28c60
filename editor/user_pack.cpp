// The user pack and its file (see user_pack.h).
#include "editor/user_pack.h"

#include <string>

#include "assets/files/game_folder.h"
#include "editor/kept_file.h"
#include "platform/bootlog/boot_log.h"

namespace editor {

puzzle::PackRecord user_pack;

namespace {

// A pack record packs to well under this; anything larger is not a user pack.
constexpr std::size_t MAX_PACKED_PACK = 1u << 20;
constexpr std::size_t MAX_UNPACKED_PACK = 1u << 20;

// A created pack is written up to and including its last partly filled byte.
void create_new_pack() {
  assets::make_game_folder("data");
  assets::write_game_file(USER_PACK_READ_NAME, PackForWriting(puzzle::WritePackRecord(NewUserPack()), 1));
}

}  // namespace

void LoadUserPack() {
  if (!assets::file_exists(USER_PACK_READ_NAME)) create_new_pack();
  std::optional<std::vector<std::uint8_t>> unpacked =
      ReadOwnPackedFile(USER_PACK_READ_NAME, USER_PACK_BAD_FILE, MAX_PACKED_PACK, MAX_UNPACKED_PACK);
  if (!unpacked) {
    create_new_pack();
    unpacked = ReadOwnPackedFile(USER_PACK_READ_NAME, USER_PACK_BAD_FILE, MAX_PACKED_PACK, MAX_UNPACKED_PACK);
  }
  if (unpacked && unpacked->size() < puzzle::PACK_RECORD_SIZE)
    dxsystem::log_line(std::string(USER_PACK_FILE) + " short: " + std::to_string(unpacked->size()) + " of " +
                       std::to_string(puzzle::PACK_RECORD_SIZE) + " bytes");
  user_pack = unpacked ? UserPackFromBytes(*unpacked) : NewUserPack();
}

void SaveUserPack() {
  user_pack.pack_id = puzzle::USER_PACK_ID;
  assets::make_game_folder("data");
  assets::write_game_file(USER_PACK_FILE, PackForWriting(puzzle::WritePackRecord(user_pack), 2));
}

}  // namespace editor
