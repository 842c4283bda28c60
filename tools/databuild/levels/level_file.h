// The level files of the shipped packs: boards in the plain-text board format, each after a few
// comment lines that name it, credit its author and give its solution in the solver's notation
// (tools/solve/steps.h), which the data builder plays into the level's reference demo:
//   ; level: First steps
//   ; author: Tumblix
//   ; solution: 3,9< 8,10>
//   ##########
//   ... (12 board lines)
// The data builder, the solver (which writes the solutions) and the tests read them here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/board_text.h"

namespace databuild {

struct LevelSource {
  std::string name, author, solution;
  puzzle::TextBoard board;
  int line = 0;           // of the board's first line in the file
  int solution_line = 0;  // of its solution line
};

inline constexpr const char* STANDARD_LEVELS_SOURCE = "tools/databuild/levels/standard.txt";
inline constexpr const char* BONUS_LEVELS_SOURCE = "tools/databuild/levels/bonus.txt";

// The shipped packs: where their levels are, and what the builder makes of them.
struct LevelPack {
  const char* source;     // relative to the project tree
  std::uint32_t pack_id;
  const char* name;       // the pack's name (at most 21 characters)
  const char* file;       // game-folder name of the pack file
};
inline constexpr LevelPack LEVEL_PACKS[] = {
    {STANDARD_LEVELS_SOURCE, 1, "Standart boards", "data\\lev.dat"},
    {BONUS_LEVELS_SOURCE, 3, "Bonus boards", "data\\board1.dat"},
};

// Throws std::runtime_error naming the file and line for a board that does not parse or a level
// without its author or solution.
std::vector<LevelSource> parse_level_file(std::string_view text, std::string_view file_name);
std::vector<LevelSource> read_level_file(const std::filesystem::path& file);

// The file's text with each level's solution line replaced by `solutions[i]` (one per level).
std::string with_solutions(std::string_view text, const std::vector<LevelSource>& levels,
                           const std::vector<std::string>& solutions);

}  // namespace databuild
