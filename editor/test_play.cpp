// Test play (see test_play.h).
#include "editor/test_play.h"

#include <string>

#include "editor/board_view.h"
#include "editor/editor_settings.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/screens.h"
#include "editor/user_pack.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/board_screen/block_counts.h"
#include "game/board_screen/board_hooks.h"
#include "game/puzzle/board.h"
#include "game/puzzle/board_frame.h"
#include "game/puzzle/draw_board.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/rules.h"
#include "platform/display/dirty_list.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "platform/system/frame_pacing.h"
#include "platform/system/game_timer.h"

namespace editor {

std::uint8_t tested_level = 1;

namespace {

enum : std::uint32_t { KEY_ESC = 27, KEY_M = 77, KEY_R = 82, KEY_S = 83, JOY_BUTTON2 = 205 };
constexpr std::uint32_t IMAGE_TILES = 1, COUNTER_TILE_FRAME = 12;

// The seconds counter as last seen; test play shows no clock, so a new second draws nothing.
std::uint32_t shown_second = 0;

// The block-count panel: its tiles, then the places of the kinds still on the board.
void draw_counters() {
  for (std::int32_t j = 0; j < 5; ++j)
    for (std::int32_t i = 0; i < 6; ++i)
      frontend::DrawMenuFrame(IMAGE_TILES, COUNTER_TILE_FRAME, 50 + 40 * i, 386 + 34 * j);
  if (!puzzle::play.level_done) board_screen::DrawBlockCountPlaces();
}

// The board of the tested level, its play started as a level starts in the game.
void start_level() {
  puzzle::BuildLevelBoard(user_pack, tested_level, puzzle::PlayVariant::test_play);
  dxsystem::play_effect(dxsystem::sfx_ready);
  dxsystem::set_game_timer(dxsystem::GAME_TIMER_RESET);
  shown_second = 0;
  puzzle::ResetLevelPlay(puzzle::PlayVariant::test_play);
  ShowScreen(TEST_PLAY_STATE);
  dxsystem::set_game_timer(2);
}

int volume(bool on, std::uint16_t setting) { return on ? dxsystem::SILENT_VOLUME - setting : dxsystem::SILENT_VOLUME; }

}  // namespace

void PlugTestPlayHooks() {
  board_screen::PlugBoardScreenHooks();
  puzzle::removal_phase_ended = draw_counters;
}

void StartTestPlay(std::uint8_t level) {
  tested_level = level;
  dxsystem::play_effect(dxsystem::sfx_ready);
  frontend::InstallHooks({TestPlayFrame, TestPlayKey, EditorRepaint});
  start_level();
}

void TestPlayFrame() {
  const std::uint32_t start = dxsystem::frame_start();
  if (dxsystem::seconds_counter != shown_second) shown_second = dxsystem::seconds_counter;
  puzzle::BoardFrame();
  dxsystem::update_screen();
  if (puzzle::LevelFinished()) {
    dxsystem::set_game_timer(0);
    dxsystem::set_music_volume(dxsystem::SILENT_VOLUME);
    OpenMainMenu();
  }
  dxsystem::pace_frame(start);
}

void TestPlayKey(std::uint32_t key, std::uint8_t up) {
  // The play keys, never recorded: test play keeps no demo.
  puzzle::PlayKeys(static_cast<std::uint8_t>(key), up);
  if (up != 0 || key < KEY_ESC) return;
  switch (key) {
    case KEY_ESC:
    case JOY_BUTTON2: OpenMainMenu(); break;
    case KEY_M:
      music_on = !music_on;
      dxsystem::set_music_volume(volume(music_on, settings.music_volume));
      break;
    case KEY_S:
      effects_on = !effects_on;
      dxsystem::set_sfx_volume(volume(effects_on, settings.effects_volume));
      break;
    case KEY_R:
      dxsystem::play_effect(dxsystem::sfx_youlost);
      start_level();
      break;
    default: break;
  }
}

void DrawTestPlayContent() {
  // No menu list under the board: the board would not cover its edges, and the selector's
  // arrow heads would stand beside the board.
  draw_counters();
  DrawLevelCaption(tested_level);
  if (!puzzle::play.level_done) {
    puzzle::board.mark_all();
    puzzle::DrawBoard();
    draw_counters();
  }
}

}  // namespace editor
