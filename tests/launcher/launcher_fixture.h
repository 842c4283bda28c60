// The launcher on the headless host: a fresh game folder holding the data set's pictures (and
// its Data folder, where the launcher's log goes), a 1024 x 768 virtual desktop, the launcher's
// state reset and its entries recording their calls. Helpers click and move the mouse in window
// coordinates, run the loop until nothing is left to do, and read the window's picture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/files/io_error.h"
#include "launcher/hot_areas.h"
#include "launcher/start_window.h"
#include "platform/bootlog/boot_log.h"
#include "platform/host/bitmap_resource.h"
#include "platform/host/display_headless.h"
#include "platform/host/host.h"
#include "platform/host/window_headless.h"
#include "platform/host/window_model.h"
#include "tests/support/temp_folder.h"

namespace launcher_testing {

namespace host = dxsystem::host;

// What the game's and the editor's entries saw when the launcher called them.
struct EntryCall {
  std::uint8_t flag = 0xFF;
  bool launcher_window_gone = false;
};
inline std::vector<EntryCall>& game_calls() {
  static std::vector<EntryCall> calls;
  return calls;
}
inline std::vector<EntryCall>& editor_calls() {
  static std::vector<EntryCall> calls;
  return calls;
}

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path staged = TUMBLIX_GAME_DIR;
    if (!std::filesystem::exists(folder.path() / "res"))
      std::filesystem::create_directory_symlink(staged / "res", folder.path() / "res");
    std::filesystem::create_directories(folder.path() / "Data");
    host::select_host(host::HostKind::headless);
    host::headless::reset_window_host();
    host::headless::reset();
    host::headless::set_desktop(1024, 768, 32);
    launcher::state = launcher::LauncherState{};
    launcher::state.step_period = 2500;
    game_calls().clear();
    editor_calls().clear();
    launcher::PlayGameEntry = [](std::uint8_t* flag) {
      game_calls().push_back({*flag, host::model::window().handle == 0});
    };
    launcher::PlayEditorEntry = [] { editor_calls().push_back({0, host::model::window().handle == 0}); };
  }
  void TearDown() override {
    assets::io_error_box_sink = nullptr;
    dxsystem::close_boot_log();
    host::headless::reset_window_host();
  }

  // Opens the window with its log and lets the first paint and the whole slide happen.
  void open_settled() {
    dxsystem::open_boot_log("DATA\\bootlog_sc.txt", dxsystem::LogBanner::none);
    ASSERT_TRUE(launcher::OpenStartWindow());
    settle();
  }
  // Passes until nothing is waiting and nothing slides.
  static int settle() {
    int passes = 0;
    while (launcher::state.running && launcher::LoopPass()) ++passes;
    return passes;
  }
  static void click(std::int32_t x, std::int32_t y) {
    host::headless::mouse(dxsystem::WM_MOUSEMOVE, x, y);
    host::headless::mouse(dxsystem::WM_LBUTTONDOWN, x, y);
    host::headless::mouse(dxsystem::WM_LBUTTONUP, x, y);
    settle();
  }
  // The centre of hot area n (1 … 12).
  static std::pair<std::int32_t, std::int32_t> centre(int n) {
    const auto& a = launcher::HOT_AREAS[static_cast<std::size_t>(n - 1)];
    return {(a.left + a.right) / 2, (a.top + a.bottom) / 2};
  }
  static void click_area(int n) {
    const auto [x, y] = centre(n);
    click(x, y);
  }

  // Whether the window's picture shows the panel's rows from window row y down (above the bottom
  // row, which repeats the panel's last row), and the background at a point.
  static bool panel_shown_at(const std::string& panel, std::int32_t y) {
    const host::Bitmap p = host::load_bitmap_resource(panel);
    const host::model::WindowPicture w = host::model::window_picture();
    for (std::int32_t row = 0; row < p.height && y + row < launcher::WINDOW_HEIGHT - 1; ++row)
      for (std::int32_t x = 0; x < p.width; x += 7)
        if (w.at(launcher::PANEL_X + x, y + row) != (p.at(x, row) & 0xFFFFFF)) return false;
    return true;
  }
  static bool background_shown(std::int32_t x, std::int32_t y) {
    const host::Bitmap b = host::load_bitmap_resource("MAIN");
    return host::model::window_picture().at(x, y) == (b.at(x, y) & 0xFFFFFF);
  }

  testing_support::TempGameFolder folder;
};

}  // namespace launcher_testing
