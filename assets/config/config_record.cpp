// The configuration record's layout (see config_record.h). One table of field offsets drives both
// directions, so the reader and the writer cannot disagree.
#include "assets/config/config_record.h"

#include <algorithm>

#include "assets/files/byte_order.h"

namespace assets {
namespace {

constexpr std::size_t ENTRIES_AT = 14;
constexpr std::size_t ENTRY_LEVEL_AT = 26;
constexpr std::size_t ENTRY_SCORES_AT = 28;
constexpr std::size_t ENTRY_FIRST_GLYPH_AT = 828;
constexpr std::size_t ENTRY_LAST_GLYPH_AT = 830;
static_assert(ENTRIES_AT + PLAYER_ROWS * BOARD_COUNT * BOARD_ENTRY_SIZE == CONFIG_RECORD_SIZE);
static_assert(ENTRY_SCORES_AT + 4 * LEVEL_COUNT == ENTRY_FIRST_GLYPH_AT);

// Visits every field with its offset; `Io` reads or writes it.
template <typename Record, typename Io>
void each_field(Record& r, Io&& io) {
  io.u8(0, r.windowed);
  io.u8(1, r.filler);
  io.u16(2, r.first_player_prompt);
  io.u16(4, r.current_skin);
  io.u16(6, r.reserved);
  io.u16(8, r.effects_volume);
  io.u16(10, r.music_volume);
  io.u16(12, r.player_count);
  for (std::size_t p = 0; p < PLAYER_ROWS; ++p)
    for (std::size_t b = 0; b < BOARD_COUNT; ++b) {
      auto& e = r.entries[p][b];
      const std::size_t at = ENTRIES_AT + (p * BOARD_COUNT + b) * BOARD_ENTRY_SIZE;
      for (std::size_t i = 0; i < e.name.size(); ++i) io.u8(at + i, e.name[i]);
      io.u8(at + 25, e.filler);
      io.u16(at + ENTRY_LEVEL_AT, e.level_reached);
      for (std::size_t l = 0; l < LEVEL_COUNT; ++l) io.u32(at + ENTRY_SCORES_AT + 4 * l, e.scores[l]);
      io.u16(at + ENTRY_FIRST_GLYPH_AT, e.first_glyph);
      io.u16(at + ENTRY_LAST_GLYPH_AT, e.last_glyph);
    }
}

struct Writer {
  std::vector<std::uint8_t>& out;
  void u8(std::size_t at, std::uint8_t v) { out[at] = v; }
  void u16(std::size_t at, std::uint16_t v) { put_u16(out, at, v); }
  void u32(std::size_t at, std::uint32_t v) { put_u32(out, at, v); }
};

struct Reader {
  std::span<const std::uint8_t> in;  // exactly CONFIG_RECORD_SIZE bytes
  void u8(std::size_t at, std::uint8_t& v) const { v = in[at]; }
  void u16(std::size_t at, std::uint16_t& v) const { v = get_u16(in, at); }
  void u32(std::size_t at, std::uint32_t& v) const { v = get_u32(in, at); }
};

}  // namespace

BoardEntry NewBoardEntry() {
  BoardEntry e;
  e.name[0] = 0;
  std::fill(e.name.begin() + 1, e.name.end(), static_cast<std::uint8_t>(' '));
  e.filler = 0;
  e.level_reached = 1;
  return e;
}

ConfigurationRecord DefaultConfiguration() {
  ConfigurationRecord r;
  r.windowed = 0;
  r.first_player_prompt = 0;
  r.current_skin = 0;
  r.reserved = 0;
  r.effects_volume = MAX_VOLUME;
  r.music_volume = MAX_VOLUME;
  r.player_count = 0;
  for (int p = 1; p <= MAX_PLAYERS; ++p)
    for (int b = 1; b <= BOARD_COUNT; ++b) r.entry(p, b) = NewBoardEntry();
  return r;
}

std::vector<std::uint8_t> EncodeConfiguration(const ConfigurationRecord& record) {
  std::vector<std::uint8_t> out(CONFIG_RECORD_SIZE, 0);
  each_field(record, Writer{out});
  return out;
}

void OverlayConfiguration(ConfigurationRecord& record, std::span<const std::uint8_t> bytes) {
  // The bytes go over the record's own bytes, so a field cut by the end of a short file mixes its
  // new first bytes with its old last ones, exactly as the file lies over the record.
  std::vector<std::uint8_t> image = EncodeConfiguration(record);
  std::copy_n(bytes.begin(), std::min(bytes.size(), CONFIG_RECORD_SIZE), image.begin());
  each_field(record, Reader{image});
}

std::string PlayerName(const BoardEntry& entry) {
  const std::size_t n = std::min<std::size_t>(entry.name[0], PLAYER_NAME_MAX);
  return std::string(reinterpret_cast<const char*>(entry.name.data() + 1), n);
}

void SetPlayerName(BoardEntry& entry, std::string_view name) {
  const std::size_t n = std::min(name.size(), PLAYER_NAME_MAX);
  entry.name[0] = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i) entry.name[1 + i] = static_cast<std::uint8_t>(name[i]);
}

}  // namespace assets

