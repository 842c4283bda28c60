// The SDL host's window under a virtual X server: the game window opens with an 800 x 600 client
// area, real keys typed with xdotool reach the key slot with their virtual-key codes, Alt+Enter
// switches to desktop full screen and back, and the window's close request clears running.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/host/host.h"
#include "platform/host/window_sdl.h"
#include "platform/system/dxsystem.h"
#include "tests/platform/x11_support.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace dxsystem;

std::vector<std::pair<std::uint32_t, std::uint8_t>> keys;
void record(std::uint32_t key, std::uint8_t up) { keys.push_back({key, up}); }
void no_repaint(std::uint8_t) {}

bool have_xdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path() / "Data");
    ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);  // this test's own endpoints
    host::select_host(host::HostKind::sdl);
    init_dxsystem("Tumblix");
    ASSERT_TRUE(set_DRX_videomode(800, 600, 16, 1, 4));
    KeyHandler = record;
    RepaintHandler = no_repaint;
    keys.clear();
    window = host::sdl_host::game_window();
    ASSERT_NE(window, nullptr);
    settle();
  }
  void TearDown() override {
    done_dxsystem();
    host::select_host(host::HostKind::headless);
    ::unsetenv("XDG_RUNTIME_DIR");
  }

  // Pumps messages until the condition holds, waiting for the X server at most ten seconds.
  template <typename Condition>
  static bool pump_until(Condition done, std::uint32_t limit_ms = 10000) {
    const std::uint32_t deadline = SDL_GetTicks() + limit_ms;
    while (!done()) {
      if (SDL_GetTicks() > deadline) return false;
      if (!pump_one_message()) SDL_Delay(2);
    }
    return true;
  }
  // Lets the X server deliver what the start-up caused.
  static void settle() {
    const std::uint32_t until = SDL_GetTicks() + 200;
    while (SDL_GetTicks() < until)
      if (!pump_one_message()) SDL_Delay(2);
  }

  unsigned long x_window() const { return x11_support::window_of(window); }
  int xdotool(const std::string& args) const {
    const std::string command = "xdotool windowfocus --sync " + std::to_string(x_window()) + " " + args;
    return std::system(command.c_str());
  }

  testing_support::TempGameFolder folder;
  SDL_Window* window = nullptr;
};

TEST_F(SdlWindow, TheWindowOpensWithAnEightHundredBySixHundredClientArea) {
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowPosition(window, &x, &y);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_TRUE(win_fs);
  // The outer window at the place that would centre the picture, the client inside its frame.
  EXPECT_EQ(x, (1024 - 800) / 2 + 3);
  EXPECT_EQ(y, (768 - 600) / 2 + 22);
  EXPECT_EQ(primary_rect, (Rect{x, y, x + 800, y + 600}));
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, SDL_WINDOW_SHOWN);
  EXPECT_EQ(screen_format, host::FORMAT_888_32);
}

TEST_F(SdlWindow, TypedKeysReachTheKeySlotWithTheirVirtualKeyCodes) {
  if (!have_xdotool()) GTEST_SKIP() << "xdotool is not installed (scripts/deps.sh installs it)";
  struct Key {
    const char* name;
    std::uint32_t vk;
  };
  const Key typed[] = {
      {"a", 'A'}, {"z", 'Z'}, {"0", '0'}, {"9", '9'}, {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40},
      {"Return", 13}, {"Escape", 27}, {"Tab", 9}, {"BackSpace", 8}, {"Delete", 46}, {"space", 32},
      {"Control_L", 17}, {"Shift_L", 16}, {"F1", 0x70}, {"F12", 0x7B}, {"KP_Add", 107}, {"KP_Subtract", 109},
      {"semicolon", 186}, {"equal", 187}, {"comma", 188}, {"minus", 189}, {"period", 190}, {"slash", 191},
      {"bracketleft", 219}, {"backslash", 220}, {"bracketright", 221}, {"apostrophe", 222},
  };
  std::string names;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> want;
  for (const Key& k : typed) {
    names += std::string(" ") + k.name;
    want.push_back({k.vk, 0});
    want.push_back({k.vk, 1});
  }
  // The key left of 1 gives nothing at all, F9 only its release.
  names += " grave F9 x";
  want.push_back({0x78, 1});
  want.push_back({'X', 0});
  want.push_back({'X', 1});
  ASSERT_EQ(xdotool("key --delay 5" + names), 0);
  EXPECT_TRUE(pump_until([&] { return keys.size() >= want.size(); })) << keys.size() << " of " << want.size();
  settle();
  EXPECT_EQ(keys, want);
  EXPECT_TRUE(hide_to_tray);
}

TEST_F(SdlWindow, AltEnterSwitchesToDesktopFullScreenAndBack) {
  if (!have_xdotool()) GTEST_SKIP() << "xdotool is not installed (scripts/deps.sh installs it)";
  ASSERT_EQ(xdotool("key alt+Return"), 0);
  ASSERT_TRUE(pump_until([] { return !win_fs; }));
  settle();
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(screen_format, host::FORMAT_565);
  EXPECT_EQ(put_frame_blend, put_frame_blend16);
  // Alt and the Enter the accelerator took are no keys of the game; only Enter's release is.
  EXPECT_TRUE(keys.empty() || keys == (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{13, 1}}));

  ASSERT_EQ(xdotool("key alt+Return"), 0);
  ASSERT_TRUE(pump_until([] { return win_fs; }));
  settle();
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(screen_format, host::FORMAT_888_32);
  EXPECT_EQ(put_frame_blend, put_frame_blend32);
  EXPECT_EQ(last_DRX_error, 0u);
}

TEST_F(SdlWindow, TheWindowsCloseRequestClearsRunning) {
  // What the close button of a window manager sends.
  ASSERT_TRUE(x11_support::send_close_request(x_window()));
  EXPECT_TRUE(running);
  EXPECT_TRUE(pump_until([] { return !running; }));
}

}  // namespace
