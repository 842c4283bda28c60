// PLAY_GAME's contract, the start-up order, the shutdown order and the saving of the player's
// progress when the program must end early.
#include "game/session/play_game.h"

#include <cstdlib>

#include "assets/config/configuration.h"
#include "assets/files/io_error.h"
#include "assets/skins/skins.h"
#include "game/board_screen/particles.h"
#include "game/board_screen/random.h"
#include "game/session/clock.h"
#include "game/session/game_state.h"
#include "game/session/pause_menu.h"
#include "game/session/puzzle_hooks.h"
#include "game/session/run_game.h"
#include "game/session/tally.h"
#include "platform/display/dirty_list.h"
#include "platform/host/host.h"
#include "platform/input/joystick.h"
#include "platform/music/music.h"
#include "platform/sound/sound_list.h"
#include "platform/system/game_timer.h"
#include "platform/system/library_variant.h"
#include "platform/system/startup.h"

namespace session {

namespace {

// A run-time error after the configuration is in: the player's progress is written before the
// program ends. A second failure while writing it must not hide the first.
void save_progress(const assets::IoError&) {
  static bool saving = false;
  if (saving) return;
  saving = true;
  try {
    assets::SaveConfiguration();
  } catch (...) {
  }
  saving = false;
}

int run_game(void*) {
  ResetSession();
  StartUpGame();
  RunGame();
  ShutDownGame();
  return 0;
}

}  // namespace

void ResetSession() {
  ResetGameState();
  tally = Tally{};
  pause_menu = PauseMenu{};
  confirm_box = ConfirmBox{};
  shown_second = 0;
  board_screen::ClearParticles();
  PlugPuzzleHooks();
}

void StartUpGame() {
  dxsystem::set_library_variant(dxsystem::LibraryVariant::game);
  dxsystem::init_dxsystem("Tumblix");
  board_screen::SeedRandom(dxsystem::host::window.tick_count());
  assets::LoadConfiguration();
  if (!dxsystem::set_DRX_videomode(800, 600, 16, assets::configuration.windowed, 0)) std::exit(1);
  dxsystem::init_dirty_list();
  dxsystem::init_joystick(1000, 200);
  dxsystem::start_sound();
  assets::LoadConfiguration();
  assets::before_io_error_exit = save_progress;
  assets::RecomputeRanking();
  assets::LoadSkins();
  dxsystem::load_sound_list();
  dxsystem::start_game_timer(1);
  dxsystem::build_music_names();
  dxsystem::play_music(0);
}

void ShutDownGame() {
  assets::SaveConfiguration();
  assets::before_io_error_exit = nullptr;
  dxsystem::stop_sound();
  dxsystem::done_dxsystem();
}

void PlayGame(const std::uint8_t* flag) {
  if (flag == nullptr || *flag != 0) return;
  assets::run_guarded(run_game, nullptr);
}

}  // namespace session
