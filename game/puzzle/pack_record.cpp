// Reading and writing the pack record field by field.
#include "game/puzzle/pack_record.h"

#include <algorithm>

#include "game/puzzle/record_fields.h"

namespace puzzle {

// Converts a pack between its stored bytes and PackRecord, and looks up single bytes or codes by
// file offset. Reader and writer use the same offsets, so a change to one must be made in the
// other.
PackRecord ReadPackRecord(std::span<const std::uint8_t> bytes) {
  // Only the record's own bytes are looked at; missing ones read as zero.
  std::vector<std::uint8_t> b(PACK_RECORD_SIZE, 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), PACK_RECORD_SIZE), b.begin());
  const std::span<const std::uint8_t> s(b);
  PackRecord r;
  r.pack_id = assets::get_u32(s, 0);
  get_string(s, 4, r.name);
  r.level_count = assets::get_u16(s, 26);
  std::copy_n(b.begin() + PACK_CELLS_OFFSET, r.cells.size(), r.cells.begin());
  // An author takes 17 bytes, the length and 16 characters; the 200th starts at 24028 + 199 * 17 =
  // 27411 and ends the record at 27428.
  for (std::size_t l = 0; l < r.authors.size(); ++l) get_string(s, PACK_AUTHORS_OFFSET + l * 17, r.authors[l]);
  return r;
}

std::vector<std::uint8_t> WritePackRecord(const PackRecord& r) {
  std::vector<std::uint8_t> b(PACK_RECORD_SIZE, 0);
  const std::span<std::uint8_t> s(b);
  assets::put_u32(s, 0, r.pack_id);
  put_string(s, 4, r.name);
  assets::put_u16(s, 26, r.level_count);
  std::copy(r.cells.begin(), r.cells.end(), b.begin() + PACK_CELLS_OFFSET);
  for (std::size_t l = 0; l < r.authors.size(); ++l) put_string(s, PACK_AUTHORS_OFFSET + l * 17, r.authors[l]);
  return b;
}

std::uint8_t PackRecordByte(const PackRecord& record, std::size_t offset) {
  // Cell bytes come straight from the array; any other offset within the record costs serialising
  // all of it.
  if (offset >= PACK_CELLS_OFFSET && offset < PACK_AUTHORS_OFFSET) return record.cells[offset - PACK_CELLS_OFFSET];
  if (offset >= PACK_RECORD_SIZE) return 0;
  return WritePackRecord(record)[offset];
}

std::uint8_t LevelCode(const PackRecord& record, int x, int y, int level) {
  if (level >= 1 && level <= PACK_LEVELS) return record.code(x, y, level);
  // Level 201 of cell (1, 1) gives 28 + 200 = 228, which is level 1 of cell (1, 2).
  const long offset = static_cast<long>(PACK_CELLS_OFFSET) + (x - 1) * 2400L + (y - 1) * 200L + (level - 1);
  return offset < 0 ? 0 : PackRecordByte(record, static_cast<std::size_t>(offset));
}

}  // namespace puzzle
