// The game's menu screens as one piece: RegisterMenus puts them where the framework and the
// session reach them — each screen state's content and title, the main-menu column, the sound
// cues (the current skin's effects) and the session's three ways into the menus.
#pragma once

namespace menu {

void RegisterMenus();

}  // namespace menu
