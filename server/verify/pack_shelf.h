// The level packs the server checks demos against: the standard pack and the further board packs
// of a game folder ("data\lev.dat", then "data\board*.dat" in sorted order; a later pack with the
// same id replaces an earlier one, as the game's own list decides). Read once at start-up; the
// user pack is never among them, since user levels get no demos.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "game/puzzle/pack_record.h"

namespace server {

struct ShelvedPack {
  std::string file;  // "data/lev.dat", for messages
  puzzle::PackRecord record;
};

using PackShelf = std::map<std::uint32_t, ShelvedPack>;

// Reads the packs of a game folder. A pack file that cannot be read or unpacked throws
// assets::IoError naming it: the operator must know that a pack is missing.
PackShelf LoadPackShelf(const std::filesystem::path& game_folder);

}  // namespace server
