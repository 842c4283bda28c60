// The game's configuration: the record in memory while the game runs, its file "Data\config.dat"
// (read at start-up, written at shutdown), and the tables derived from it: every player's total,
// the ranking the players are kept in, and the best player of every level.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "assets/codec/codec.h"
#include "assets/config/config_record.h"

namespace assets {

inline constexpr std::string_view CONFIG_FILE = "Data\\config.dat";
// Where a configuration file that cannot be used is kept, so that starting from the defaults
// never destroys a player's history.
inline constexpr std::string_view CONFIG_BAD_FILE = "Data\\config.dat.bad";

extern ConfigurationRecord configuration;
// Player totals, index player − 1 (players 1..7).
extern std::array<std::uint32_t, MAX_PLAYERS> player_total;
// Best player (1-based) of board b, level l: best_player[b − 1][l − 1].
extern std::array<std::array<std::uint8_t, LEVEL_COUNT>, BOARD_COUNT> best_player;
// The row of the player table under the cursor (0-based); follows its player through the ranking.
extern std::uint8_t current_player;

// Reads "Data\config.dat" into the record and makes its skin the current skin. A missing file
// gives the defaults, written at once. A file that does not unpack is kept as
// "Data\config.dat.bad" and the game starts from the defaults (written at once); a short one is
// also kept there and fills only its part of the record. A player count beyond 7, volumes beyond
// 99 and a level reached outside 1..201 are brought into range, so that nothing indexes past the
// record. A file that cannot be read at all ends the program (IoError).
void LoadConfiguration();

// The reading half of LoadConfiguration: lays unpacked file content over the record and brings
// its values into range.
void ApplyConfigurationBytes(std::span<const std::uint8_t> unpacked);

// Writes the whole record packed to "Data\config.dat", replacing it atomically: a failure
// mid-write keeps the previous file. The windowed flag is the platform's at this moment, the
// current skin the skin table's.
void SaveConfiguration();

// The record packed as SaveConfiguration writes it (PackedStream of the cursor).
PackCursor PackConfiguration(const ConfigurationRecord& record);

// Recomputes the totals (board 2 left out), reorders the players into ranking order (the current
// player following its row) and recomputes the best player of every level.
void RecomputeRanking();

// Creates a player in the first free row: every board entry gets the template and the name, the
// count grows, the ranking is recomputed. False (nothing changes) when seven players exist.
bool AddPlayer(std::string_view name);

// Deletes the player in row `row` (0-based): the rows below move up, the blank row 8 gets the
// template, the count falls, the ranking is recomputed. A row beyond the players does nothing.
void DeletePlayer(int row);

}  // namespace assets
