// The game library's one export. PLAY_GAME runs the whole game on the caller's thread and returns
// when the player leaves; a flag byte that is not 0 on entry makes it return at once. The online
// exchanges are plugged into the session here, so the session never depends on the network.
#include <cstdint>

#include "game/session/game_flow.h"
#include "game/session/menu_entries.h"
#include "game/session/play_game.h"
#include "net/exchange/demo_exchange.h"
#include "net/exchange/transfer_screen.h"

extern "C" __attribute__((visibility("default"))) void PLAY_GAME(std::uint8_t* flag) {
  session::FetchDemo = net::FetchDemo;
  net::TransferEndAction = session::ReturnFromDemo;
  session::PlayGame(flag);
}
