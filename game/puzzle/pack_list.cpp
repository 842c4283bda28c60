// The pack list and the level loader.
#include "game/puzzle/pack_list.h"

#include <filesystem>
#include <fstream>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"

namespace puzzle {

PackList pack_list;
PackRecord loaded_pack;

namespace {

void add_entry(std::string name, std::string path, std::uint32_t id) {
  PackEntry& e = pack_list.entries[static_cast<std::size_t>(pack_list.count++)];
  if (name.size() > 255) name.resize(255);
  e.name = std::move(name);
  e.path = std::move(path);
  e.pack_id = id;
}

// The user pack is listed only when it can be opened; it is not read here.
bool can_open(std::string_view name) {
  const std::filesystem::path path = assets::resolve_name(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  return in.is_open();
}

}  // namespace

void ReadPackFile(const std::string& name) {
  // Only the record's bytes are used: a longer pack has the rest ignored, a shorter one reads as
  // padded with zeros.
  loaded_pack = ReadPackRecord(assets::LoadPackedFile(name));
}

void BuildPackList() {
  pack_list = PackList{};
  add_entry("Standart boards", "data\\lev.dat", STANDARD_PACK_ID);
  if (can_open("Data\\userpack.dat")) add_entry("User boards", "data\\userpack.dat", USER_PACK_ID);
  // Sorted, so that every machine numbers the packs alike; packs beyond the tenth entry are not
  // listed (and not read).
  for (const std::string& file : assets::find_files("data\\board*.dat")) {
    if (pack_list.count == MAX_PACKS) break;
    const std::string path = "data\\" + file;
    ReadPackFile(path);
    add_entry(loaded_pack.name.text(), path, loaded_pack.pack_id);
  }
}

bool LoadLevel(std::uint8_t level, std::uint8_t pack_id) {
  board.block_counts.fill(0);  // cleared first, even when no pack matches
  const PackEntry* found = nullptr;
  for (int i = 0; i < pack_list.count; ++i)
    if (pack_list.entries[static_cast<std::size_t>(i)].pack_id == pack_id) found = &pack_list.entries[static_cast<std::size_t>(i)];
  if (!found) return false;
  ReadPackFile(found->path);
  BuildLevelBoard(loaded_pack, level, PlayVariant::game);
  return true;
}

}  // namespace puzzle
