// PLAY_EDITOR's guarded run and its start-up and shutdown orders.
#include "editor/editor_core.h"

#include <cstdlib>

#include "assets/files/io_error.h"
#include "editor/editor_settings.h"
#include "editor/run_editor.h"
#include "game/board_screen/particles.h"
#include "game/board_screen/random.h"
#include "platform/display/dirty_list.h"
#include "platform/host/host.h"
#include "platform/input/joystick.h"
#include "platform/sound/sound_list.h"
#include "platform/system/game_timer.h"
#include "platform/system/library_variant.h"
#include "platform/system/startup.h"

namespace editor {

namespace {

// Runs start-up, the main routine and shutdown in turn as one callback under assets::run_guarded,
// so an exception from any of the three reaches that guard and not PlayEditor's caller.
int run_editor(void*) {
  StartUpEditor();
  RunEditor();
  ShutDownEditor();
  return 0;
}

}  // namespace

void StartUpEditor() {
  dxsystem::set_library_variant(dxsystem::LibraryVariant::editor);
  dxsystem::init_dxsystem("Tumblix");
  board_screen::SeedRandom(dxsystem::host::window.tick_count());
  board_screen::ClearParticles();
  LoadEditorSettings();
  // LoadEditorSettings has to come before this, because settings.windowed decides the window mode.
  // On failure std::exit ends the whole program here, without going through ShutDownEditor.
  if (!dxsystem::set_DRX_videomode(800, 600, 16, settings.windowed, 4)) std::exit(1);
  dxsystem::init_dirty_list();
  dxsystem::init_joystick(1000, 200);
  dxsystem::start_editor_sound();
  dxsystem::load_editor_sound_list();
  dxsystem::start_game_timer(1);
}

void ShutDownEditor() {
  dxsystem::stop_editor_sound();
  dxsystem::done_dxsystem();
}

// The guard hands its second argument to the callback, and run_editor ignores it.
void PlayEditor() { assets::run_guarded(run_editor, nullptr); }

}  // namespace editor
