// The packs the game offers and the level loader. `BuildPackList` lists the standard pack, the
// user pack when it can be opened and the further board packs ("data\board*.dat", in sorted
// order, ten entries at most); the entry number (1 … 10) is the pack index that progress and
// scores are stored under, the pack id names the file to read and the demo files. `LoadLevel`
// reads the pack file again on every call and builds the board from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/puzzle/board.h"
#include "game/puzzle/pack_record.h"

namespace puzzle {

inline constexpr int MAX_PACKS = 10;

struct PackEntry {
  std::string name;  // at most 255 characters
  std::string path;  // game-folder name, "data\lev.dat"
  std::uint32_t pack_id = 0;
};

struct PackList {
  std::array<PackEntry, MAX_PACKS> entries;  // entries[0] is entry 1
  int count = 0;
};

extern PackList pack_list;
// The pack most recently read (its name, level count and authors feed the level selection).
extern PackRecord loaded_pack;

// Reads every board pack it lists; a board pack that cannot be read throws IoError (the run-time
// input/output error of the entries).
void BuildPackList();

// Builds the board for level L of the pack whose id is P, comparing the 8-bit P with the full
// stored id (the last matching entry wins). False, with the board unchanged, when no entry
// matches. The file is read and unpacked every time; failures throw IoError.
bool LoadLevel(std::uint8_t level, std::uint8_t pack_id);

// Reads and unpacks a pack file of the game folder into `loaded_pack`.
void ReadPackFile(const std::string& name);

}  // namespace puzzle
