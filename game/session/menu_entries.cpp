// The menus' entries, empty until the game library fills them.
#include "game/session/menu_entries.h"

namespace session {

void (*EnterMainMenu)() = nullptr;
void (*ReturnToMainMenu)() = nullptr;
void (*ReturnToLevelSelection)() = nullptr;
void (*FetchDemo)(std::uint8_t, std::uint32_t) = nullptr;

}  // namespace session
