// The platform layer on the headless host for window, input and mode-change tests: a fresh game
// folder with its Data folder, a virtual desktop, the layer started as the game starts it, the
// screen slots recording what reaches them (with the virtual time), an image owner that rebuilds
// its images, and helpers that play the user and run the message pump on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bootlog/boot_log.h"
#include "platform/display/display.h"
#include "platform/host/display_headless.h"
#include "platform/host/host.h"
#include "platform/host/window_headless.h"
#include "platform/host/window_model.h"
#include "platform/system/dxsystem.h"
#include "tests/platform/display_fixture.h"
#include "tests/support/temp_folder.h"

namespace window_testing {

struct KeyEvent {
  std::uint32_t key = 0;
  std::uint8_t up = 0;
  std::uint32_t at = 0;  // virtual milliseconds
  friend bool operator==(const KeyEvent& a, const KeyEvent& b) { return a.key == b.key && a.up == b.up; }
};

struct Repaint {
  std::uint8_t kind = 0;
  bool inside_redraw = false;  // redraw_in_progress was set
};

inline std::vector<KeyEvent>& keys() {
  static std::vector<KeyEvent> k;
  return k;
}
inline std::vector<Repaint>& repaints() {
  static std::vector<Repaint> r;
  return r;
}
// Image numbers rebuilt through image_reload_handler, and the slot each number now has.
inline std::vector<std::uint32_t>& reloads() {
  static std::vector<std::uint32_t> r;
  return r;
}
inline std::map<std::uint32_t, std::uint32_t>& slots() {
  static std::map<std::uint32_t, std::uint32_t> s;
  return s;
}

inline std::uint16_t test_pixel(std::uint32_t f, std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint16_t>(0x8000 | ((f * 7 + x * 3 + y) & 0x7FFF));
}

inline std::uint32_t make_test_image(std::uint32_t number, std::uint16_t w = 16, std::uint16_t h = 16) {
  const auto block = display_testing::make_block(w, h, 2, test_pixel);
  const std::uint32_t slot = dxsystem::create_image(block, dxsystem::IMG_SYSMEM | dxsystem::IMG_COLORKEY, 0, number);
  slots()[number] = slot;
  return slot;
}

inline void record_key(std::uint32_t key, std::uint8_t up) {
  keys().push_back(KeyEvent{key, up, dxsystem::host::window.tick_count()});
}
// A screen's repaint: the whole back buffer in one colour, presented.
inline void record_repaint(std::uint8_t kind) {
  repaints().push_back(Repaint{kind, dxsystem::redraw_in_progress});
  dxsystem::clear_back_buffer();
  dxsystem::update_screen();
}
inline void reload_image(std::uint32_t number) {
  reloads().push_back(number);
  make_test_image(number);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace dxsystem;
    keys().clear();
    repaints().clear();
    reloads().clear();
    slots().clear();
    free_all_images();
    release_mouse();
    release_surfaces();
    host::select_host(host::HostKind::headless);
    host::headless::reset();
    host::headless::reset_window_host();
    host::headless::set_desktop(1024, 768, 16);
    set_library_variant(LibraryVariant::game);
    tray_icon.reset();
    dd_release = false;
    joystick_present = false;
    polling_on = false;
    system_cursor_count = 0;  // the host's count starts at 0 again
    std::filesystem::create_directories(folder.path() / "Data");
  }

  void TearDown() override {
    using namespace dxsystem;
    if (boot_log_is_open()) close_boot_log();
    free_all_images();
    release_mouse();
    release_surfaces();
    free_dirty_list();
    host::headless::reset_window_host();
  }

  // The layer as the game brings it up: init_dxsystem, the mode, the screen slots.
  bool start(std::uint8_t windowed = 1) {
    using namespace dxsystem;
    init_dxsystem("Tumblix");
    const bool ok = set_DRX_videomode(800, 600, 16, windowed, 4);
    KeyHandler = record_key;
    RepaintHandler = record_repaint;
    image_reload_handler = reload_image;
    pump();
    return ok;
  }

  void stop() { dxsystem::done_dxsystem(); }

  // Handles every message waiting now.
  static int pump() {
    int n = 0;
    while (dxsystem::pump_one_message()) {
      if (++n > 10000) {
        ADD_FAILURE() << "the message pump does not come to rest";
        break;
      }
    }
    return n;
  }

  // Runs the pump for that many virtual milliseconds, a millisecond at a time.
  static void run_for(std::uint32_t ms) {
    for (std::uint32_t i = 0; i < ms; ++i) {
      pump();
      dxsystem::host::headless::advance_clock(1);
    }
    pump();
  }

  static std::uint32_t now() { return dxsystem::host::window.tick_count(); }

  static void alt_enter() {
    using namespace dxsystem;
    host::headless::press_key(VK_MENU);
    host::headless::press_key(VK_RETURN);
    host::headless::release_key(VK_RETURN);
    host::headless::release_key(VK_MENU);
    pump();
  }

  std::string boot_log() const { return folder.read_text("Data/bootlog.txt"); }

  static std::vector<std::uint8_t> repaint_kinds() {
    std::vector<std::uint8_t> k;
    for (const Repaint& r : repaints()) k.push_back(r.kind);
    return k;
  }

  static const dxsystem::host::model::ModelWindow& win() { return dxsystem::host::model::window(); }

  testing_support::TempGameFolder folder;
};

}  // namespace window_testing
