// Fuzz target for level packs and the rules on whatever levels they hold. The first byte chooses
// the form of the rest: a packed pack file (as the game reads it) or the unpacked record itself
// (so that the rules meet every kind of level, not only the ones the unpacker lets through).
// Levels are built for the game and for test play and played for a while with keys from the
// input; nothing may leave the board or break its frame of walls.
#include <cstdint>
#include <vector>

#include "assets/codec/codec.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/pack_record.h"
#include "puzzle_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace puzzle;
  if (size < 2) return 0;
  const std::span<const std::uint8_t> rest(data + 2, size - 2);
  std::vector<std::uint8_t> bytes;
  if (data[0] & 1) {
    bytes.assign(rest.begin(), rest.end());
  } else {
    try {
      bytes = assets::UnpackBuffer(rest, 1u << 20);
    } catch (const assets::CodecError&) {
      return 0;
    }
  }
  const PackRecord record = ReadPackRecord(bytes);
  if (WritePackRecord(record).size() != PACK_RECORD_SIZE) std::abort();
  if (!(ReadPackRecord(WritePackRecord(record)) == record)) std::abort();
  const int level = data[1];  // any 8-bit level, as LoadLevel takes it
  (void)TextOfLevel(record, level);
  const std::span<const std::uint8_t> keys = rest.subspan(0, std::min<std::size_t>(rest.size(), 400));
  for (PlayVariant variant : {PlayVariant::game, PlayVariant::test_play}) {
    BuildLevelBoard(record, level, variant);
    StartReplayOnBoard({}, variant);
    puzzle_fuzz::check_board();
    puzzle_fuzz::play_for(400, keys);
  }
  return 0;
}
