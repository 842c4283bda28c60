// The game library's one export. PLAY_GAME runs the whole game on the caller's thread and returns
// when the player leaves; a flag byte that is not 0 on entry makes it return at once.
#include <cstdint>

#include "game/session/play_game.h"

extern "C" __attribute__((visibility("default"))) void PLAY_GAME(std::uint8_t* flag) { session::PlayGame(flag); }
