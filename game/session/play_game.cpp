// PLAY_GAME's contract: the flag byte, and the guarded run.
#include "game/session/play_game.h"

#include "assets/files/io_error.h"

namespace session {

namespace {

int run_game(void*) {
  // The start-up, main loop and shutdown of the game are added here by the session layer.
  return 0;
}

}  // namespace

void PlayGame(const std::uint8_t* flag) {
  if (flag == nullptr || *flag != 0) return;
  assets::run_guarded(run_game, nullptr);
}

}  // namespace session
