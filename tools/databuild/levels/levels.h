// The standard level pack "data\lev.dat", made from the project's level file: boards in the
// plain-text board format, each after a few comment lines that name it, credit its author and
// give a solution (which the tests play through the rules):
//   ; level: First steps
//   ; author: Tumblix
//   ; solution: 3,9< 8,10>
//   ##########
//   ... (12 board lines)
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/puzzle/board_text.h"
#include "game/puzzle/pack_record.h"

namespace databuild {

inline constexpr const char* STANDARD_LEVELS_SOURCE = "tools/databuild/levels/standard.txt";
inline constexpr const char* STANDARD_PACK_NAME = "Standart boards";

struct LevelSource {
  std::string name, author, solution;
  puzzle::TextBoard board;
  int line = 0;  // of the board's first line in the file
};

// Throws std::runtime_error naming the line for a board that does not parse or a level without
// its author or solution.
std::vector<LevelSource> parse_level_file(std::string_view text);
std::vector<LevelSource> read_level_file(const std::filesystem::path& file);
puzzle::PackRecord standard_pack(const std::vector<LevelSource>& levels);
void build_standard_pack(const std::filesystem::path& source_dir);

}  // namespace databuild
