// The configuration record: everything the game remembers between runs (display mode, skin,
// volumes, up to seven players with their progress and best score on every level of every
// board), its 66574-byte layout read and written field by field, the new-entry template and the
// first-start defaults.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

inline constexpr std::size_t CONFIG_RECORD_SIZE = 66574;
inline constexpr std::size_t BOARD_ENTRY_SIZE = 832;
inline constexpr int MAX_PLAYERS = 7;   // the real players, rows 1..7
inline constexpr int PLAYER_ROWS = 8;   // row 8: the blank row moved up when a player is deleted
inline constexpr int BOARD_COUNT = 10;
inline constexpr int LEVEL_COUNT = 200;
inline constexpr std::size_t PLAYER_NAME_MAX = 24;
inline constexpr std::uint16_t MAX_VOLUME = 99;

// One player's progress on one board.
struct BoardEntry {
  std::array<std::uint8_t, 1 + PLAYER_NAME_MAX> name{};  // length byte and the characters, as stored
  std::uint8_t filler = 0;
  std::uint16_t level_reached = 0;  // the highest level the player may start (1 for a new player)
  std::array<std::uint32_t, LEVEL_COUNT> scores{};  // best score on levels 1..200, 0 = not completed
  std::uint16_t first_glyph = 0;  // glyph range of the player's row in the last table drawn
  std::uint16_t last_glyph = 0;

  bool operator==(const BoardEntry&) const = default;
};

struct ConfigurationRecord {
  std::uint8_t windowed = 0;  // 1 the game runs in a window, 0 full screen
  std::uint8_t filler = 0;
  std::uint16_t first_player_prompt = 0;  // 0 until the player table has been opened once
  std::uint16_t current_skin = 0;
  std::uint16_t reserved = 0;
  std::uint16_t effects_volume = 0;  // 0..99, 99 loudest
  std::uint16_t music_volume = 0;
  std::uint16_t player_count = 0;  // 0..7
  // Player-major: entries[player − 1][board − 1].
  std::array<std::array<BoardEntry, BOARD_COUNT>, PLAYER_ROWS> entries{};

  BoardEntry& entry(int player, int board) {
    return entries[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(board - 1)];
  }
  const BoardEntry& entry(int player, int board) const {
    return entries[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(board - 1)];
  }

  bool operator==(const ConfigurationRecord&) const = default;
};

// The template of a new entry: name length 0 and 24 spaces, level reached 1, no scores.
BoardEntry NewBoardEntry();

// The first-start record: full screen, built-in skin, both volumes 99, no players, the template
// in every entry of players 1..7 (row 8 stays zero).
ConfigurationRecord DefaultConfiguration();

// The 66574 bytes of a record.
std::vector<std::uint8_t> EncodeConfiguration(const ConfigurationRecord& record);

// Lays `bytes` over the first bytes of the record's layout (at most the record's size) and reads
// the fields back; the rest of the record keeps what it held, so a short file fills only its part.
void OverlayConfiguration(ConfigurationRecord& record, std::span<const std::uint8_t> bytes);

// The name of an entry; a length byte beyond the field reads as the full 24 characters.
std::string PlayerName(const BoardEntry& entry);
// Sets the length byte and the characters (at most 24); the padding behind them stays.
void SetPlayerName(BoardEntry& entry, std::string_view name);

}  // namespace assets
