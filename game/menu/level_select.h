// The level panel (screen state 8) of the current player on the current board: a preview of the
// level, the player's and the best score on it, its author and number, the "-" and "+" arrows
// that step the level within what the player has reached, and the choices: play the level, and
// on the boards that have demos view, get or send its demo. It is also where a viewed demo or a
// demo transfer started from it comes back to.
#pragma once

#include <cstdint>

#include "frontend/cursor.h"

namespace menu {

inline constexpr std::uint8_t LEVEL_STATE = 8;

enum PanelFocus : std::uint8_t { FOCUS_MINUS = 0, FOCUS_CHOICES = 1, FOCUS_PLUS = 2 };
enum PanelChoice : std::uint8_t { CHOICE_PLAY = 0, CHOICE_VIEW_OR_GET = 1, CHOICE_GET = 2, CHOICE_SEND = 3 };

struct LevelPanel {
  std::uint8_t player = 0;  // the table row of the player the panel is for
  std::uint8_t focus = FOCUS_CHOICES;
  std::uint8_t choice = CHOICE_PLAY;
  frontend::CursorAnimation cursor;
};
extern LevelPanel level_panel;

// The "Send demo" choice: uploads the demo of the level on its transfer screen (the online
// exchange, set by the game library; empty, the choice does nothing). "Get demo" goes through
// session::FetchDemo, which the pause menu shares.
extern void (*SendDemo)(std::uint8_t level, std::uint32_t pack_id);

// The panel for the current player and board, on the level the player has reached (the last
// level when every level is done).
void EnterLevelSelect();
// Back from a demo playback or a transfer (the session has reloaded the level and looked its demo
// up): the panel again on the current level for the player it was opened for, focus on the
// choices, the first choice selected.
void ReturnToLevelSelection();

void LevelSelectKey(std::uint32_t key, std::uint8_t up);
void LevelSelectFrame();
void DrawLevelSelectContent();

}  // namespace menu
