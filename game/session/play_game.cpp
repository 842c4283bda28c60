// The game library's one export. PLAY_GAME runs the whole game on the caller's thread and returns
// when the player leaves; a flag byte that is not 0 on entry makes it return at once.
#include <cstdint>

#include "assets/files/io_error.h"

namespace {

int run_game(void*) {
  // The start-up, main loop and shutdown of the game are added here by the session layer.
  return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void PLAY_GAME(std::uint8_t* flag) {
  if (flag == nullptr || *flag != 0) return;
  assets::run_guarded(run_game, nullptr);
}
