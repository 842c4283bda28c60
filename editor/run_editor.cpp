// RunEditor (see run_editor.h).
#include "editor/run_editor.h"

#include "assets/files/io_error.h"
#include "assets/images/images.h"
#include "assets/text/text_pages.h"
#include "editor/editor_settings.h"
#include "editor/editor_state.h"
#include "editor/level_choice.h"
#include "editor/menus.h"
#include "editor/screens.h"
#include "editor/test_play.h"
#include "editor/user_pack.h"
#include "frontend/menu_text.h"
#include "net/exchange/transfer_screen.h"
#include "platform/display/dirty_list.h"
#include "platform/display/surfaces.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound.h"
#include "platform/system/dx_state.h"
#include "platform/system/frame_pacing.h"
#include "platform/system/main_loop.h"

namespace editor {

namespace {

// Prepares the editor, runs its main loop and stores the user's work afterwards. Preparation is
// ordered by need: pictures are loaded before the mouse takes its image from them, and screens,
// levels and texts are ready before the main menu draws itself. The I/O error handler is in place
// only between loading the levels and the final save.
constexpr std::string_view EDITOR_TEXT_FILE = "Data\\editor.dat";
constexpr std::uint16_t INITIAL_FONT = 8;

// A run-time error once the levels are in: they and the settings are written before the program
// ends. A second failure while writing must not hide the first.
void save_levels(const assets::IoError&) {
  // Stops the handler from entering itself again if a write inside it fails the same way.
  static bool saving = false;
  if (saving) return;
  saving = true;
  try {
    // Levels go first, so an exception while writing the settings cannot cost them.
    SaveUserPack();
    SaveEditorSettings();
  } catch (...) {
  }
  saving = false;
}

}  // namespace

void BeginRunEditor() {
  LoadEditorSettings();
  // Settings count loudness but the sound calls take attenuation: 0 gives SILENT_VOLUME itself, 99
  // gives 99 less.
  dxsystem::set_sfx_volume(dxsystem::SILENT_VOLUME - settings.effects_volume);
  dxsystem::set_music_volume(dxsystem::SILENT_VOLUME - settings.music_volume);
  ResetEditorState();
  level_choice_focus = 0;
  assets::LoadEditorImage(assets::IMAGE_ALL);
  const std::uint32_t pointer = assets::editor_images.handle[assets::IMAGE_MOUSE];
  dxsystem::init_mouse(pointer, 0);
  dxsystem::set_mouse_image(pointer);
  dxsystem::show_mouse(false);
  dxsystem::clear_back_buffer();
  dxsystem::update_screen();
  assets::RegisterEditorImageReload();
  RegisterEditorScreens();
  PlugTestPlayHooks();
  net::TransferEndAction = OpenMainMenu;
  LoadUserPack();
  // Must follow LoadUserPack: earlier, an error would save a record that does not yet hold the
  // user's levels over their file.
  assets::before_io_error_exit = save_levels;
  frontend::LoadMenuText(EDITOR_TEXT_FILE, INITIAL_FONT, assets::EDITOR_PAGE_WIDTH, assets::EDITOR_GLYPH_GAP);
  OpenMainMenu();
  dxsystem::hide_to_tray = false;
  dxsystem::calibrate_frame_duration();
}

void EndRunEditor() {
  // Taken out first, so that a failure in the saves below does not start them again through the
  // handler.
  assets::before_io_error_exit = nullptr;
  SaveUserPack();
  SaveEditorSettings();
  assets::FreeAllEditorImages();
}

void RunEditor() {
  BeginRunEditor();
  dxsystem::run_main_loop(dxsystem::EDITOR_MAIN_LOOP);
  EndRunEditor();
}

}  // namespace editor
