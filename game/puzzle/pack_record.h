// The level-pack record: the 27428 unpacked bytes of a pack file (the standard pack, the user pack
// the editor writes, further board packs), read and written field by field. The game keeps the
// pack it read last in `loaded_pack`; the editor keeps its user pack in a record of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace puzzle {

inline constexpr std::size_t PACK_RECORD_SIZE = 27428;
inline constexpr int PACK_LEVELS = 200;
inline constexpr int BOARD_COLUMNS = 10;
inline constexpr int BOARD_ROWS = 12;
inline constexpr std::size_t PACK_CELLS_OFFSET = 28;
inline constexpr std::size_t PACK_AUTHORS_OFFSET = 24028;
inline constexpr std::uint32_t STANDARD_PACK_ID = 1;
inline constexpr std::uint32_t USER_PACK_ID = 2;

// Cell codes of a level.
enum : std::uint8_t {
  CODE_WALL = 0,
  CODE_JOKER = 1,
  CODE_PLATFORM = 10,  // horizontal platform, starting towards the left
  CODE_LIFT = 11,      // vertical platform, starting downwards
  CODE_EMPTY = 12,     // the editor's empty cell; 13 … 255 are empty as well
};

// A string field of a record: a length byte and room for `N` characters. The bytes are kept as
// stored (padding included) so that a record read and written again is unchanged.
template <std::size_t N>
struct ShortString {
  std::uint8_t length = 0;
  std::array<char, N> chars{};

  // The text, with a length byte beyond the room taken as the room.
  std::string text() const { return std::string(chars.data(), length <= N ? length : N); }
  void assign(std::string_view s, char pad) {
    const std::size_t n = s.size() < N ? s.size() : N;
    length = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < N; ++i) chars[i] = i < n ? s[i] : pad;
  }
  bool operator==(const ShortString&) const = default;
};

struct PackRecord {
  std::uint32_t pack_id = 0;
  ShortString<21> name;
  std::uint16_t level_count = 0;
  // Codes in file order: column outermost, then row, then level (the fastest).
  std::array<std::uint8_t, BOARD_COLUMNS * BOARD_ROWS * PACK_LEVELS> cells{};
  std::array<ShortString<16>, PACK_LEVELS> authors{};

  static constexpr std::size_t cell_index(int x, int y, int level) {
    return static_cast<std::size_t>((x - 1) * 2400 + (y - 1) * 200 + (level - 1));
  }
  // Code of column x, row y of level L (1 … 200).
  std::uint8_t code(int x, int y, int level) const { return cells[cell_index(x, y, level)]; }
  void set_code(int x, int y, int level, std::uint8_t c) { cells[cell_index(x, y, level)] = c; }

  bool operator==(const PackRecord&) const = default;
};

// Reads a record from unpacked bytes: a longer block has only its first 27428 bytes read, a
// shorter one reads as if padded with zero bytes.
PackRecord ReadPackRecord(std::span<const std::uint8_t> bytes);
// The 27428 bytes of a record.
std::vector<std::uint8_t> WritePackRecord(const PackRecord& record);

// The byte at `offset` of the record's stored form (0 for offsets beyond it). Levels outside
// 1 … 200 read their codes from wherever the file layout puts them.
std::uint8_t PackRecordByte(const PackRecord& record, std::size_t offset);

// The code of (x, y) of any level number, as the file layout computes its position.
std::uint8_t LevelCode(const PackRecord& record, int x, int y, int level);

}  // namespace puzzle
