// The game's menus on the headless host with the default data set: a fresh game folder that
// links the staged pictures, sounds, packs and texts and has a Data folder of its own (so the
// configuration written there is the test's), a 16-bit screen, the configuration, skins, effects
// and images as the game's start-up leaves them, the text pages and the pack list, and the menus
// registered and showing the main menu. The cues the menus ask for are recorded, and still played.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/config/configuration.h"
#include "assets/images/images.h"
#include "assets/skins/skins.h"
#include "assets/text/text_pages.h"
#include "frontend/cues.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/menu/main_menu.h"
#include "game/menu/menus.h"
#include "game/puzzle/pack_list.h"
#include "platform/bootlog/boot_log.h"
#include "platform/host/audio_headless.h"
#include "platform/host/audio_mixer.h"
#include "platform/music/music.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_list.h"
#include "tests/platform/display_fixture.h"
#include "tests/support/temp_folder.h"

namespace menu_testing {

namespace fs = std::filesystem;

inline std::vector<frontend::Cue>& cues() {
  static std::vector<frontend::Cue> c;
  return c;
}
inline void (*&game_cue())(frontend::Cue) {
  static void (*cue)(frontend::Cue) = nullptr;
  return cue;
}
// Full repaints of a menu screen: the common repaint draws the main-menu column on every screen.
inline int& repaints() {
  static int n = 0;
  return n;
}

// Links every part of the staged data set into `folder`, except Data, whose files are linked one
// by one into a real folder the game may write in. The shipped bonus boards and reference demos
// stay out: the pack list and the demo list are the tests' own (and a demo the game stores must
// not land in the staged folder).
inline void link_data_set(const fs::path& folder) {
  const fs::path staged = TUMBLIX_GAME_DIR;
  for (const auto& item : fs::directory_iterator(staged)) {
    const std::string name = item.path().filename().string();
    if (name == "Data" || name == "demo") continue;
    if (item.is_directory()) fs::create_directory_symlink(item.path(), folder / name);
  }
  fs::create_directories(folder / "Data");
  for (const auto& item : fs::directory_iterator(staged / "Data"))
    if (item.path().filename() != "board1.dat") fs::create_symlink(item.path(), folder / "Data" / item.path().filename());
}

class GameMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    link_data_set(folder.path());
    display_testing::start_screen(16);
    dxsystem::host::headless::set_audio_present(true);
    dxsystem::open_boot_log();
    prepare_configuration();
    assets::LoadConfiguration();
    dxsystem::start_sound();
    assets::RecomputeRanking();
    assets::LoadSkins();
    dxsystem::load_sound_list();
    dxsystem::set_sfx_volume(dxsystem::SILENT_VOLUME - assets::configuration.effects_volume);
    dxsystem::set_music_volume(dxsystem::SILENT_VOLUME - assets::configuration.music_volume);
    puzzle::BuildPackList();
    assets::LoadImage(assets::IMAGE_ALL);
    frontend::LoadMenuText(assets::GAME_TEXT_FILE, 8, assets::GAME_PAGE_WIDTH);
    menu::RegisterMenus();
    game_cue() = frontend::play_cue;
    frontend::play_cue = [](frontend::Cue c) {
      cues().push_back(c);
      game_cue()(c);
    };
    frontend::menu_column = [] {
      ++repaints();
      menu::DrawMainMenuColumn();
    };
    dxsystem::play_music(0);
    menu::EnterMainMenu();
    clear_records();
  }
  void TearDown() override {
    assets::FreeAllImages();
    dxsystem::stop_sound();
    display_testing::stop_screen();
    dxsystem::close_boot_log();
  }

  // Before the configuration is read: a test may write its own "Data\config.dat".
  virtual void prepare_configuration() {}

  static void clear_records() {
    cues().clear();
    repaints() = 0;
  }
  // Players named "P1" … in rows 1.., the table already opened once.
  static void add_players(int n) {
    assets::configuration.first_player_prompt = 1;
    for (int i = 1; i <= n; ++i) assets::AddPlayer("P" + std::to_string(i));
  }
  static std::int32_t stream_volume() {
    std::int32_t v = 0;
    dxsystem::host::get_sound_volume(dxsystem::stream_buffer(), &v);
    return v;
  }
  static std::uint32_t at(std::int32_t x, std::int32_t y) {
    return display_testing::pixel_at(*dxsystem::back_buffer, x, y);
  }
  static void press(std::uint32_t key) {
    dxsystem::KeyHandler(key, 0);
    dxsystem::KeyHandler(key, 1);
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) dxsystem::FrameHandler();
  }

  testing_support::TempGameFolder folder;
};

}  // namespace menu_testing
