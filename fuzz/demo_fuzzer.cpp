// Fuzz target for the demo file reader (LoadDemo's checks and decoding): any bytes as a demo file
// must be refused or give a record within its bounds; a record read back must write and read
// again to the same game, and replay without reading past its events.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/replay.h"
#include "puzzle_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace puzzle;
  static auto record = std::make_unique<DemoRecord>();
  static auto again = std::make_unique<DemoRecord>();
  if (!DecodeDemoFile({data, size}, *record)) return 0;
  if (record->event_count > DEMO_EVENTS) std::abort();
  const std::string text = EncodeDemoFile(*record);
  if (text.empty() || text.size() > DEMO_FILE_LIMIT) std::abort();
  if (!DecodeDemoFile({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, *again)) std::abort();
  if (again->level != record->level || again->pack_id != record->pack_id || again->score != record->score ||
      again->event_count != record->event_count ||
      !std::equal(record->events.begin(), record->events.begin() + record->event_count, again->events.begin()))
    std::abort();
  // A short replay of its events on a small board.
  static const TextBoard board = *ParseBoardText(
      "##########\n#2.......#\n#3..J...4#\n#<......v#\n#2.......#\n#3.......#\n"
      "#........#\n#....^...#\n#..2..3..#\n#.>....4.#\n#22.33.44#\n##########\n");
  StartReplay(board, std::span(record->events.data(), record->event_count));
  RunReplay(300, puzzle_fuzz::check_board);
  return 0;
}
