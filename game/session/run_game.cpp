// RunGame: the set-up that needs the window and the images, the main loop, and what follows it.
#include "game/session/run_game.h"

#include "assets/config/configuration.h"
#include "assets/images/images.h"
#include "assets/text/text_pages.h"
#include "frontend/menu_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/pack_list.h"
#include "game/session/game_state.h"
#include "game/session/menu_entries.h"
#include "platform/display/dirty_list.h"
#include "platform/display/surfaces.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound.h"
#include "platform/system/dx_state.h"
#include "platform/system/frame_pacing.h"
#include "platform/system/main_loop.h"

namespace session {

// Turns an already loaded configuration into a playable session, hands control to the platform
// loop, then silences the sound and releases the images. The set-up leaves the first level of the
// first pack current and the main menu entered before the loop starts. It relies on StartUpGame
// having set the video mode and loaded the volumes.
void BeginRunGame() {
  // The two demo records are the puzzle's own (recording and playback).
  dxsystem::set_sfx_volume(dxsystem::SILENT_VOLUME - assets::configuration.effects_volume);
  // Configured volumes are subtracted from SILENT_VOLUME, so a setting of 0 gives silence and
  // larger settings move away from it.
  dxsystem::set_music_volume(dxsystem::SILENT_VOLUME - assets::configuration.music_volume);
  puzzle::BuildPackList();
  puzzle::BuildDemoList();
  assets::LoadImage(assets::IMAGE_ALL);
  // The pointer takes its picture from the handle table, so LoadImage has to come first.
  dxsystem::init_mouse(assets::game_images.handle[assets::IMAGE_MOUSE], 0);
  dxsystem::show_mouse(false);
  dxsystem::clear_back_buffer();
  dxsystem::update_screen();
  assets::RegisterImageReload();
  music_on = true;
  sound_effects_on = true;
  current_level = 1;
  current_pack = 1;
  frontend::LoadMenuText(assets::GAME_TEXT_FILE, 8, assets::GAME_PAGE_WIDTH);
  Call(EnterMainMenu);
  view_flag = 0;
  idle_counter = 0;
  dxsystem::hide_to_tray = false;
  dxsystem::calibrate_frame_duration();
}

void EndRunGame() {
  dxsystem::set_sfx_volume(dxsystem::SILENT_VOLUME);
  dxsystem::set_music_volume(dxsystem::SILENT_VOLUME);
  assets::FreeAllImages();
  assets::RecomputeRanking();
}

void RunGame() {
  BeginRunGame();
  dxsystem::run_main_loop(dxsystem::GAME_MAIN_LOOP);
  EndRunGame();
}

}  // namespace session
