// The game library's one export. PLAY_GAME runs the whole game on the caller's thread and returns
// when the player leaves; a flag byte that is not 0 on entry makes it return at once. It is where
// the library meets a real desktop and joins the parts that cannot know each other: the SDL host
// (tests drive the session on the headless host instead), the menus, which the session reaches
// only through the entries they register, and the online exchanges, so that neither the session
// nor the menus depend on the network.
#include <cstdint>

#include "game/menu/level_select.h"
#include "game/menu/menus.h"
#include "game/session/game_flow.h"
#include "game/session/menu_entries.h"
#include "game/session/play_game.h"
#include "net/exchange/demo_exchange.h"
#include "net/exchange/transfer_screen.h"
#include "platform/host/host.h"

extern "C" __attribute__((visibility("default"))) void PLAY_GAME(std::uint8_t* flag) {
  dxsystem::host::select_host(dxsystem::host::HostKind::sdl);
  menu::RegisterMenus();
  session::FetchDemo = net::FetchDemo;
  menu::SendDemo = net::SendDemo;
  net::TransferEndAction = session::ReturnFromDemo;
  session::PlayGame(flag);
}
