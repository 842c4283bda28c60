// The pause menu that Esc opens over the board (continue, restart, get or view the level's demo,
// back to the main menu, leave) and the Yes/No box that the choices which end or reset the game
// ask first. Both are screens of their own frame and key routines under the game screen's
// repaint; the sub-screen tells the full redraw which of them to draw.
#pragma once

#include <cstdint>
#include <string>

namespace session {

struct PauseMenu {
  std::uint16_t selection = 0;   // 0 = top
  std::uint16_t last_index = 4;  // 3, 4 or 5
  std::uint16_t frame = 0;       // the selector's animation, 0 … 3
  std::uint16_t countdown = 20;
};
extern PauseMenu pause_menu;

using ConfirmAction = void (*)();
struct ConfirmBox {
  std::uint16_t button = 1;  // 0 "Yes", 1 "No"
  std::string message;
  ConfirmAction action = nullptr;
  std::uint16_t frame = 0;
  std::uint16_t countdown = 20;
};
extern ConfirmBox confirm_box;

// Demo available and the last index, from the loaded pack and the demo files.
void LookUpPauseItems();
// The items of the menu as it stands (3, 4 or 5 is the last index).
enum class PauseItem : std::uint8_t { continue_game, restart_level, get_demo, view_demo, exit_to_menu, leave_game };
PauseItem PauseItemAt(std::uint16_t index);
std::string_view PauseItemText(PauseItem item);

void OpenPauseMenu();
void PauseFrame();
void PauseKey(std::uint32_t key, std::uint8_t up);
void OpenConfirm(std::string_view message, ConfirmAction action);
void ConfirmFrame();
void ConfirmKey(std::uint32_t key, std::uint8_t up);

// The menu's plates, items and selector, presented.
void DrawPauseMenu();
// The Yes/No choice under its selector.
void DrawConfirmBox();

}  // namespace session
