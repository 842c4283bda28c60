// The game screen's frame, keys and repaint, and the level start.
#include "game/session/game_screen.h"

#include "assets/config/configuration.h"
#include "game/puzzle/board_frame.h"
#include "game/puzzle/rules.h"
#include "game/session/clock.h"
#include "game/session/game_flow.h"
#include "game/session/game_state.h"
#include "game/session/pause_menu.h"
#include "game/session/screen_draw.h"
#include "game/session/tally.h"
#include "platform/display/dirty_list.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "platform/system/frame_pacing.h"

namespace session {

namespace {

// Runs one frame of play at a time and sorts the keys between puzzle and session. GameFrame
// redraws the clock when the second changes, lets the puzzle step and draw its board, shows the
// result and then looks for the level's end. In playback the recorded keys come back through
// GameKey, the same path as pressed ones. StartLevel does not load the board, so its callers load
// the level first.
enum : std::uint32_t { KEY_ESC = 27, KEY_M = 77, KEY_R = 82, KEY_S = 83, JOY_BUTTON2 = 205 };

// Widens the puzzle's 8-bit key code to the 32-bit one GameKey takes, since the two function types
// differ.
void GameKeyForPlayback(std::uint8_t key, std::uint8_t up) { GameKey(key, up); }

}  // namespace

void InstallGameScreen() {
  dxsystem::RepaintHandler = GameRepaint;
  InstallGameKeys();
}

void InstallGameKeys() {
  dxsystem::KeyHandler = GameKey;
  dxsystem::FrameHandler = GameFrame;
}

// shown_second is set to 0 to match the reset counter, so GameFrame draws the clock again only at
// the first new second. The rules are reset before the draw, which shows their state.
void StartLevel() {
  dxsystem::play_effect(dxsystem::sfx_ready);
  ClockReset();
  shown_second = 0;
  puzzle::ResetLevelPlay();
  tally.shown_bonus = 0;
  DrawGameScreen();
  ClockRun();
}

void GameFrame() {
  const std::uint32_t start = dxsystem::frame_start();
  if (dxsystem::seconds_counter != shown_second) {
    DrawClock();
    shown_second = dxsystem::seconds_counter;
  }
  // The playback events, the frame counter, the board step (or the removal phase's particles)
  // and the board's draw: the puzzle's own frame, the one every replay of a demo runs.
  puzzle::BoardFrame(demo_mode != 0 ? GameKeyForPlayback : nullptr);
  dxsystem::update_screen();
  // Tested after the screen update, so the board's last step is still shown before another screen
  // takes over.
  if (puzzle::LevelFinished()) {
    if (demo_mode == 0) {
      EndLevel();
    } else {
      ClockStop();
      if (view_flag == 0) {
        EndAttract();
      } else {
        ReturnFromDemo();
        view_flag = 0;
      }
    }
  }
  dxsystem::pace_frame(start);
}

// The puzzle gets every key first, releases included, because it needs them to clear move
// requests. The session's own keys act on the press alone.
void GameKey(std::uint32_t key, std::uint8_t up) {
  puzzle::GameKeyPlay(static_cast<std::uint8_t>(key), up);
  if (up != 0 || key < KEY_ESC) return;
  switch (key) {
    case KEY_ESC:
    case JOY_BUTTON2: OpenPauseMenu(); break;
    case KEY_M:
      music_on = !music_on;
      // The configured volume is subtracted from the silent value, so a setting of 0 sounds the
      // same as music switched off.
      dxsystem::set_music_volume(music_on ? dxsystem::SILENT_VOLUME - assets::configuration.music_volume
                                          : dxsystem::SILENT_VOLUME);
      break;
    case KEY_S:
      sound_effects_on = !sound_effects_on;
      dxsystem::set_sfx_volume(sound_effects_on ? dxsystem::SILENT_VOLUME - assets::configuration.effects_volume
                                                : dxsystem::SILENT_VOLUME);
      break;
    case KEY_R:
      dxsystem::play_effect(dxsystem::sfx_youlost);
      // The board must be loaded again, as StartLevel resets only the state around it.
      LoadCurrentLevel();
      StartLevel();
      break;
    default: break;
  }
}

void GameRepaint(std::uint8_t kind) {
  if (kind == 1 || kind == 2) DrawGameScreen();
}

}  // namespace session
