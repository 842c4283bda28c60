// Where the game screens hand over to the menus and to the demo download. The menus and the
// online exchanges stand on the session (they call StartGame, StartDemoView, ReturnFromDemo …),
// so the session reaches them only through these procedure variables, which the game library
// fills before the run (menu::RegisterMenus, net's FetchDemo). Empty, they do nothing: the
// session's own tests run the game without menus.
#pragma once

#include <cstdint>

namespace session {

// The main menu from the top: its three routines installed, page 0, initialised. The session
// starts the menu music itself where the game does (pack complete, "Exit to menu"). Used by
// RunGame, the pack-complete screen and the pause menu's "Exit to menu".
extern void (*EnterMainMenu)();
// The main menu again after attract mode: its routines installed, the hiscore page opened again
// when the hiscore entry is highlighted, initialised.
extern void (*ReturnToMainMenu)();
// The level-selection screen again after a viewed or fetched demo (view return point 2): its
// routines installed and the screen initialised. The session has already left demo mode,
// reloaded the current level (the preview) and set demo_available.
extern void (*ReturnToLevelSelection)();
// The pause menu's "Get demo": downloads the demo of the level on its transfer screen and calls
// ReturnFromDemo when that screen is closed (view return point 1 is set before).
extern void (*FetchDemo)(std::uint8_t level, std::uint32_t pack_id);

// Calls an entry when it is filled.
inline void Call(void (*entry)()) {
  if (entry != nullptr) entry();
}

}  // namespace session
