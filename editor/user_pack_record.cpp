// The user pack's record (see user_pack_record.h).
#include "editor/user_pack_record.h"

#include <algorithm>
#include <vector>

namespace editor {

// Builds pack records in memory. A new pack serves as the base whose bytes the input overwrites,
// so parts the input does not reach read back as empty levels.
puzzle::PackRecord NewUserPack() {
  puzzle::PackRecord pack;
  pack.cells.fill(puzzle::CODE_EMPTY);
  return pack;
}

puzzle::PackRecord UserPackFromBytes(std::span<const std::uint8_t> unpacked) {
  std::vector<std::uint8_t> bytes = puzzle::WritePackRecord(NewUserPack());
  std::copy_n(unpacked.begin(), std::min(unpacked.size(), bytes.size()), bytes.begin());
  return puzzle::ReadPackRecord(bytes);
}

}  // namespace editor
