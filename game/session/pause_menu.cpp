// The pause menu, its confirmation box and the actions on "Yes".
#include "game/session/pause_menu.h"

#include "frontend/confirm.h"
#include "frontend/menu_text.h"
#include "game/puzzle/board.h"
#include "game/puzzle/draw_board.h"
#include "game/puzzle/pack_list.h"
#include "game/session/clock.h"
#include "game/session/game_flow.h"
#include "game/session/game_screen.h"
#include "game/session/game_state.h"
#include "game/session/menu_entries.h"
#include "game/session/screen_draw.h"
#include "platform/display/dirty_list.h"
#include "platform/display/draw.h"
#include "platform/music/music.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "platform/system/frame_pacing.h"

namespace session {

// Pauses play and carries out the item the player picks. OpenPauseMenu stops the clock and swaps
// the frame and key routines; keys then move the selection, resume play or act on an item. Some
// items first open the confirmation box, which keeps the action to run on "Yes". LookUpPauseItems
// sets last_index, which decides the list that drawing and keys both read, so it must run before
// either. Resuming lets the stopped clock run on, while a restart goes through StartLevel and
// resets it.
PauseMenu pause_menu;
ConfirmBox confirm_box;

namespace {

enum : std::uint32_t {
  KEY_ENTER = 13, KEY_ESC = 27, KEY_SPACE = 32, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40,
  JOY_LEFT = 200, JOY_UP = 201, JOY_RIGHT = 202, JOY_DOWN = 203, JOY_BUTTON1 = 204, JOY_BUTTON2 = 205,
};

struct ItemLook {
  std::string_view text;
  int x;
};
// Indexed by the PauseItem value, not by the row on screen, so the order here must match that
// type's. Each text carries its own x, as the texts differ in width.
constexpr ItemLook ITEMS[] = {{"Continue game", 430}, {"Restart level", 443}, {"Get demo", 465},
                              {"View demo", 453},     {"Exit to menu", 446},  {"Leave game", 451}};

// The countdown must not start at 0: step_selector decrements before it tests, and the unsigned
// value would wrap to 65535.
void restart_selector(std::uint16_t& frame, std::uint16_t& countdown) {
  frame = 0;
  countdown = 20;
}

// The selector's animation; true when it moved on a frame.
bool step_selector(std::uint16_t& frame, std::uint16_t& countdown) {
  // Each picture lasts 20 calls, so the four of them repeat after 80.
  if (--countdown != 0) return false;
  frame = static_cast<std::uint16_t>((frame + 1) % 4);
  countdown = 20;
  return true;
}

// The board area is erased first, so every cell has to be marked for DrawBoard to paint it again,
// changed or not. The clock goes on from where it stopped.
void resume() {
  InstallGameKeys();
  sub_screen = SUB_SCREEN_PLAYING;
  EraseBoardArea();
  puzzle::board.mark_all();
  puzzle::DrawBoard();
  ClockRun();
}

// The clock has stood still since the pause menu opened, so it is not stopped again here. The
// selection goes back to the first item.
void back_to_pause_menu() {
  sub_screen = SUB_SCREEN_PAUSE;
  dxsystem::FrameHandler = PauseFrame;
  dxsystem::KeyHandler = PauseKey;
  LookUpPauseItems();
  EraseBoardArea();
  pause_menu.selection = 0;
  restart_selector(pause_menu.frame, pause_menu.countdown);
}

void confirm_with(std::string_view message, ConfirmAction action) {
  dxsystem::play_effect(dxsystem::sfx_menuent);
  EraseBoardArea();
  OpenConfirm(message, action);
}

// sub_screen is set before StartLevel, whose full redraw would otherwise still put the
// confirmation box over the board.
void restart_action() {
  InstallGameKeys();
  sub_screen = SUB_SCREEN_PLAYING;
  EraseBoardArea();
  dxsystem::play_effect(dxsystem::sfx_youlost);
  LoadCurrentLevel();
  StartLevel();
}

void exit_to_menu_action() {
  dxsystem::play_effect(dxsystem::sfx_menuent);
  dxsystem::play_music(0);
  Call(EnterMainMenu);
}

// Only clears the running flag; the routines installed at this moment stay in place.
void leave_action() {
  dxsystem::play_effect(dxsystem::sfx_menuent);
  dxsystem::running = false;
}

// The return point has to be set first, because StartDemoView goes straight to ReturnFromDemo when
// the demo cannot be read.
void view_action() {
  view_return_point = VIEW_RETURN_PAUSE_MENU;
  StartDemoView();
}

void act_on(PauseItem item) {
  switch (item) {
    case PauseItem::continue_game:
      dxsystem::play_effect(dxsystem::sfx_menuent);
      resume();
      break;
    case PauseItem::restart_level: confirm_with("Restart Level", restart_action); break;
    case PauseItem::exit_to_menu: confirm_with("Exit to menu", exit_to_menu_action); break;
    case PauseItem::leave_game: confirm_with("Leave game", leave_action); break;
    case PauseItem::get_demo:
      view_return_point = VIEW_RETURN_PAUSE_MENU;
      // Checked here by hand, because Call takes only entries without parameters.
      if (FetchDemo != nullptr) FetchDemo(current_level, puzzle::loaded_pack.pack_id);
      break;
    case PauseItem::view_demo: confirm_with("Level will be restarted", view_action); break;
  }
}

}  // namespace

// The user pack ends at index 3, which is four items; other packs end at 4, or at 5 when there is
// a demo to view. LookUpDemo runs in both cases, so demo_available is current afterwards.
void LookUpPauseItems() {
  LookUpDemo();
  if (puzzle::loaded_pack.pack_id == puzzle::USER_PACK_ID) pause_menu.last_index = 3;
  else pause_menu.last_index = demo_available ? 5 : 4;
}

// The same row can mean different items: index 3 is "Exit to menu" when last_index is 4, but "View
// demo" when it is 5. An index past the end gives the last item.
PauseItem PauseItemAt(std::uint16_t index) {
  // The user pack offers no demos (last index 3); without a demo there is nothing to view.
  static constexpr PauseItem user[] = {PauseItem::continue_game, PauseItem::restart_level, PauseItem::exit_to_menu,
                                       PauseItem::leave_game};
  static constexpr PauseItem no_demo[] = {PauseItem::continue_game, PauseItem::restart_level, PauseItem::get_demo,
                                          PauseItem::exit_to_menu, PauseItem::leave_game};
  static constexpr PauseItem all[] = {PauseItem::continue_game, PauseItem::restart_level, PauseItem::get_demo,
                                      PauseItem::view_demo,     PauseItem::exit_to_menu,  PauseItem::leave_game};
  const std::uint16_t i = index > pause_menu.last_index ? pause_menu.last_index : index;
  if (pause_menu.last_index == 3) return user[i];
  if (pause_menu.last_index == 4) return no_demo[i];
  return all[i];
}

std::string_view PauseItemText(PauseItem item) { return ITEMS[static_cast<int>(item)].text; }

void OpenPauseMenu() {
  ClockStop();
  sub_screen = SUB_SCREEN_PAUSE;
  dxsystem::FrameHandler = PauseFrame;
  dxsystem::KeyHandler = PauseKey;
  LookUpPauseItems();
  EraseBoardArea();
  pause_menu.selection = 0;
  restart_selector(pause_menu.frame, pause_menu.countdown);
}

// Rows are 40 pixels apart, so row 2 has its frame at y = 275 and its text at 280. The highlight
// is blended last, over the finished row.
void DrawPauseMenu() {
  for (int i = 0; i <= pause_menu.last_index; ++i) frontend::DrawMenuFrame(IMAGE_MENU_LIST, 4, 328, 195 + 40 * i);
  for (std::uint16_t i = 0; i <= pause_menu.last_index; ++i) {
    const ItemLook& look = ITEMS[static_cast<int>(PauseItemAt(i))];
    frontend::DrawMenuText(FONT_TEXT, look.text, look.x, 200 + 40 * i);
  }
  frontend::BlendMenuFrame(IMAGE_MENU_LIST, pause_menu.frame, 328, 195 + 40 * pause_menu.selection);
  dxsystem::update_screen();
}

// PauseKey changes only the selection; this routine draws the new place at the selector's next
// step, at most 20 frames later.
void PauseFrame() {
  const std::uint32_t start = dxsystem::frame_start();
  if (step_selector(pause_menu.frame, pause_menu.countdown)) DrawPauseMenu();
  dxsystem::update_screen();
  dxsystem::pace_frame(start);
}

void PauseKey(std::uint32_t key, std::uint8_t up) {
  if (up != 0 || key < KEY_ENTER) return;
  switch (key) {
    case KEY_UP:
    case JOY_UP:
      if (pause_menu.selection > 0) {
        dxsystem::play_effect(dxsystem::sfx_curmenu);
        --pause_menu.selection;
      }
      break;
    case KEY_DOWN:
    case JOY_DOWN:
      if (pause_menu.selection < pause_menu.last_index) {
        dxsystem::play_effect(dxsystem::sfx_curmenu);
        ++pause_menu.selection;
      }
      break;
    case KEY_ESC:
    // Resumes directly, without the sound that "Continue game" plays.
    case JOY_BUTTON2: resume(); break;
    case KEY_ENTER:
    case KEY_SPACE:
    case JOY_BUTTON1: act_on(PauseItemAt(pause_menu.selection)); break;
    default: break;
  }
}

// The message is copied, so the caller's text need not outlive the call. Button 1 is "No" and is
// selected at the start, so pressing Enter at once cancels.
void OpenConfirm(std::string_view message, ConfirmAction action) {
  confirm_box.message = std::string(message);
  confirm_box.action = action;
  sub_screen = SUB_SCREEN_CONFIRM;
  dxsystem::KeyHandler = ConfirmKey;
  dxsystem::FrameHandler = ConfirmFrame;
  confirm_box.button = 1;
  restart_selector(confirm_box.frame, confirm_box.countdown);
  DrawGameScreen();
}

void DrawConfirmBox() {
  frontend::DrawYesNoChoice(static_cast<std::uint8_t>(confirm_box.button), static_cast<std::uint8_t>(confirm_box.frame));
}

void ConfirmFrame() {
  const std::uint32_t start = dxsystem::frame_start();
  if (step_selector(confirm_box.frame, confirm_box.countdown)) DrawConfirmBox();
  dxsystem::update_screen();
  dxsystem::pace_frame(start);
}

// Left and right act only when the button really changes, so a repeated press gives neither sound
// nor redraw. Space does not confirm here, unlike in the pause menu.
void ConfirmKey(std::uint32_t key, std::uint8_t up) {
  if (up != 0 || key < KEY_ENTER) return;
  switch (key) {
    case KEY_LEFT:
    case JOY_LEFT:
      if (confirm_box.button == 1) {
        dxsystem::play_effect(dxsystem::sfx_curmenu);
        confirm_box.button = 0;
        DrawGameScreen();
      }
      break;
    case KEY_RIGHT:
    case JOY_RIGHT:
      if (confirm_box.button == 0) {
        dxsystem::play_effect(dxsystem::sfx_curmenu);
        confirm_box.button = 1;
        DrawGameScreen();
      }
      break;
    case KEY_ENTER:
    case JOY_BUTTON1:
      dxsystem::play_effect(dxsystem::sfx_menuent);
      // The action may install other routines and change sub_screen, so nothing follows it here.
      // With "Yes" selected and no action stored, the box stays open.
      if (confirm_box.button == 0 && confirm_box.action != nullptr) confirm_box.action();
      else if (confirm_box.button != 0) back_to_pause_menu();
      break;
    case KEY_ESC:
    case JOY_BUTTON2: back_to_pause_menu(); break;
    default: break;
  }
}

}  // namespace session
