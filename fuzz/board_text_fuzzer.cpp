// Fuzz target for the text board format (the simulator's and the data builder's input): any bytes
// must be refused with a reason or give a board that writes back to an equal one and plays.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/puzzle/board_text.h"
#include "puzzle_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace puzzle;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto board = ParseBoardText(text, &why);
  if (!board) {
    if (why.empty()) std::abort();
    return 0;
  }
  const auto again = ParseBoardText(FormatBoardText(*board));
  if (!again || !(*again == *board)) std::abort();
  BuildBoardFromText(*board);
  if (!(TextOfBoard() == *board)) std::abort();
  StartReplayOnBoard();
  puzzle_fuzz::play_for(400, {data, size});
  return 0;
}
