// The game screens' entries and hand-overs.
#include "game/session/game_flow.h"

#include <memory>

#include "assets/config/configuration.h"
#include "assets/skins/skins.h"
#include "game/board_screen/particles.h"
#include "game/board_screen/random.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/pack_list.h"
#include "game/puzzle/rules.h"
#include "game/session/clock.h"
#include "game/session/game_screen.h"
#include "game/session/game_state.h"
#include "game/session/menu_entries.h"
#include "game/session/pause_menu.h"
#include "game/session/screen_draw.h"
#include "game/session/tally.h"
#include "platform/music/music.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "platform/system/frame_pacing.h"

namespace session {

namespace {

// The pack-complete screen's celebration delay and its board redraw every 5 frames.
std::uint32_t pack_done_delay = 0;
std::uint32_t pack_done_countdown = 5;

// Frame and repaint are those of live play; only the key routine differs, so the player's own keys
// never reach the board while recorded ones drive it.
void install_demo_screen(dxsystem::KeyProc keys) {
  dxsystem::RepaintHandler = GameRepaint;
  dxsystem::KeyHandler = keys;
  dxsystem::FrameHandler = GameFrame;
}

}  // namespace

// current_pack counts from 1, so pack 3 reads entries[2]. A value outside the list falls back to
// the first entry instead of indexing past the end.
void LoadCurrentLevel() {
  const int index = current_pack >= 1 && current_pack <= puzzle::pack_list.count ? current_pack : 1;
  puzzle::LoadLevel(current_level, static_cast<std::uint8_t>(puzzle::pack_list.entries[index - 1u].pack_id));
}

// Reads the demo into a throwaway record, so the answer costs playback_demo nothing. The pack id
// comes from loaded_pack, so the level's pack must be loaded before this is called.
bool LookUpDemo() {
  auto scratch = std::make_unique<puzzle::DemoRecord>();
  demo_available = puzzle::LoadDemo(current_level, puzzle::loaded_pack.pack_id, *scratch);
  return demo_available;
}

void StartGame() {
  dxsystem::play_music(2);
  dxsystem::play_effect(dxsystem::sfx_ready);
  InstallGameScreen();
  LoadCurrentLevel();
  sub_screen = SUB_SCREEN_PLAYING;
  demo_mode = 0;  // before the level's first draw, which draws the live screen
  StartLevel();
}

// The current player is saved before the demo is read, because the failure path leaves through
// ReturnFromDemo, which restores it. demo_mode is already 1 when StartLevel draws, so the first
// picture is that of a playback, without the live clock.
void StartDemoView() {
  demo_mode = 1;
  dxsystem::play_effect(dxsystem::sfx_ready);
  install_demo_screen(DemoViewKey);
  player_before_view = assets::current_player;
  assets::current_player = 0;
  if (!puzzle::LoadDemo(current_level, puzzle::loaded_pack.pack_id, puzzle::playback_demo)) {
    ReturnFromDemo();
    return;
  }
  puzzle::StartPlayback();
  LoadCurrentLevel();
  sub_screen = SUB_SCREEN_PLAYING;
  StartLevel();
  demo_mode = 1;
  // GameFrame reads this flag when the demo's level finishes: 1 leads to ReturnFromDemo, 0 to
  // EndAttract.
  view_flag = 1;
}

void DemoViewKey(std::uint32_t, std::uint8_t up) {
  if (up != 0) return;
  view_flag = 0;
  ReturnFromDemo();
}

// After a fetched demo player_before_view is still -1, so the current player stays as it is. With
// no return point set, restoring the player is all that happens and the installed routines remain.
void ReturnFromDemo() {
  if (player_before_view >= 0) assets::current_player = static_cast<std::uint8_t>(player_before_view);
  player_before_view = -1;
  switch (view_return_point) {
    case VIEW_RETURN_PAUSE_MENU: {
      dxsystem::RepaintHandler = GameRepaint;
      dxsystem::KeyHandler = PauseKey;
      dxsystem::FrameHandler = PauseFrame;
      demo_mode = 0;
      sub_screen = SUB_SCREEN_PAUSE;
      idle_counter = 0;
      LoadCurrentLevel();
      LookUpPauseItems();
      // LookUpPauseItems may have shortened the list, and DrawPauseMenu places the highlight by
      // selection without a check of its own.
      if (pause_menu.selection > pause_menu.last_index) pause_menu.selection = pause_menu.last_index;
      StartLevel();
      // The level starts afresh behind the pause menu, so its clock waits there for the resume
      // like any paused clock; running, it would spend the time bonus while the menu shows.
      ClockStop();
      DrawGameScreen();
      break;
    }
    case VIEW_RETURN_LEVEL_SELECTION:
      demo_mode = 0;
      sub_screen = SUB_SCREEN_PLAYING;
      idle_counter = 0;
      LoadCurrentLevel();
      LookUpDemo();
      Call(ReturnToLevelSelection);
      break;
    default: break;
  }
}

void StartAttract() {
  // Nothing to play, or a listed demo that is gone or whose pack is no longer listed: the main
  // menu simply waits another ten seconds.
  auto demo = std::make_unique<puzzle::DemoRecord>();
  const puzzle::DemoListEntry* entry = nullptr;
  if (!puzzle::demo_list.empty()) {
    entry = &puzzle::demo_list[board_screen::Random(static_cast<std::uint32_t>(puzzle::demo_list.size()))];
    if (!puzzle::LoadDemo(entry->level, entry->pack_id, *demo)) entry = nullptr;
  }
  // Stays false when entry is null, because the loop then does not run; the one test below
  // therefore covers an empty list, an unreadable demo and an unlisted pack.
  bool listed = false;
  for (int i = 0; entry != nullptr && i < puzzle::pack_list.count; ++i)
    listed = listed || puzzle::pack_list.entries[static_cast<std::size_t>(i)].pack_id == entry->pack_id;
  if (!listed) {
    idle_counter = 0;
    return;
  }
  demo_mode = 1;
  dxsystem::play_effect(dxsystem::sfx_ready);
  install_demo_screen(AttractKey);
  assets::current_player = 0;
  // Copied only after all checks have passed, so a rejected pick leaves the previous playback
  // record and the current player untouched.
  puzzle::playback_demo = *demo;
  puzzle::StartPlayback();
  current_level = static_cast<std::uint8_t>(entry->level);
  // Loads by the demo's own pack id and not through LoadCurrentLevel, which would take the pack
  // from current_pack; that value is left alone.
  puzzle::LoadLevel(current_level, static_cast<std::uint8_t>(entry->pack_id));
  sub_screen = SUB_SCREEN_PLAYING;
  StartLevel();
  demo_mode = 1;
}

void AttractKey(std::uint32_t, std::uint8_t) { EndAttract(); }

// Reached from a key and also from GameFrame when the demo's level finishes.
void EndAttract() {
  Call(ReturnToMainMenu);
  idle_counter = 0;
  demo_mode = 0;
  sub_screen = SUB_SCREEN_PLAYING;
}

// Expects current_level to have been moved on already: in a pack of 30 levels, 30 still loads a
// level and 31 opens the pack-complete screen.
void ContinueAfterLevel() {
  if (current_level <= puzzle::loaded_pack.level_count) {
    InstallGameKeys();
    puzzle::play.level_done = false;
    LoadCurrentLevel();
    StartLevel();
    ClockRun();
    return;
  }
  dxsystem::play_music(1);
  puzzle::play.level_done = true;
  dxsystem::KeyHandler = PackDoneKey;
  dxsystem::FrameHandler = PackDoneFrame;
  pack_done_delay = assets::CurrentSkin().celebration_delay;
  pack_done_countdown = 5;
  board_screen::ClearParticles();
  sub_screen = SUB_SCREEN_PACK_DONE;
  DrawGameScreen();
}

// Waits out the skin's delay, then moves the particles each frame and adds a burst while fewer
// than 300 are alive. Bursts start at x 40 … 359 and y 20 … 39. The board is redrawn on every
// fifth frame after the delay.
void PackDoneFrame() {
  const std::uint32_t start = dxsystem::frame_start();
  if (pack_done_delay > 0) {
    --pack_done_delay;
  } else {
    board_screen::AdvanceParticles();
    if (board_screen::particle_count < 300) {
      const int x = static_cast<int>(board_screen::Random(320)) + 40;
      const int y = static_cast<int>(board_screen::Random(20)) + 20;
      board_screen::SpawnParticles(board_screen::ParticleKind::pack_done, x, y);
    }
    if (--pack_done_countdown == 0) {
      pack_done_countdown = 5;
      DrawPackDoneBoard();
    }
  }
  dxsystem::pace_frame(start);
}

// Reacts to presses only, so letting go of a key held since the previous screen does not leave
// this one. level_done, set on entry, is cleared before the menu takes over.
void PackDoneKey(std::uint32_t, std::uint8_t up) {
  if (up != 0 || sub_screen != SUB_SCREEN_PACK_DONE) return;
  dxsystem::play_music(0);
  puzzle::play.level_done = false;
  Call(EnterMainMenu);
}

}  // namespace session
