// Start-up and the window: the mode each desktop gives, the start-up failures and their message
// boxes, the single-instance refusal, keys through the window procedure, F9 and the tray-click
// path, the game clock, painting with the repaint request, the accelerator, and shutdown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/files/io_error.h"

#include "platform/host/dx_result.h"
#include "tests/platform/window_fixture.h"

namespace {

using namespace dxsystem;
using namespace window_testing;
namespace headless = dxsystem::host::headless;

// Brings the platform layer up on the headless host, drives it with simulated desktops, keys, tray
// clicks and failures, and compares the layer's globals with the window model. Input waits in a
// queue, so a test pumps before it looks at results, except where it calls window_proc directly.
// Tests that loop over cases call SetUp and TearDown themselves, on top of GoogleTest's own calls,
// to give each case a reset host and empty records. Start-up errors that end the process run in a
// death-test child, which leaves the parent able to go on.
class WindowStartup : public WindowTest {};

TEST_F(WindowStartup, EachDesktopGivesItsMode) {
  struct Case {
    std::uint32_t w, h, depth;
    std::uint8_t windowed;
    bool result;
    bool full_screen;
    host::PixelFormat screen;
  };
  const Case cases[] = {
      {1024, 768, 16, 1, true, false, host::FORMAT_565},
      {1024, 768, 32, 1, true, false, host::FORMAT_888_32},
      {1280, 1024, 24, 1, true, false, host::FORMAT_888_24},
      {1024, 768, 15, 1, true, false, host::FORMAT_555},  // 5-5-5 reports 16 bits: deep enough
      {1024, 768, 16, 0, true, true, host::FORMAT_565},
      {1024, 768, 32, 0, true, true, host::FORMAT_565},   // full screen is always 5-6-5
      {800, 600, 32, 1, true, true, host::FORMAT_565},    // the game's own size: always full screen
      {1024, 768, 8, 1, true, true, host::FORMAT_565},    // fewer than 16 bits: full screen
      {640, 480, 16, 1, false, false, host::FORMAT_565},  // too small for the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.depth << " windowed " << int(c.windowed));
    SetUp();
    // Has to stand between SetUp, which puts the desktop back to 1024 x 768 x 16, and start, which
    // picks the mode from it.
    headless::set_desktop(c.w, c.h, c.depth);
    EXPECT_EQ(start(c.windowed), c.result);
    // Holds for the refused 640 x 480 desktop too, so this flag alone does not tell that a start
    // succeeded.
    EXPECT_TRUE(surfaces_ready);
    if (!c.result) {
      TearDown();
      continue;
    }
    // win_fs is true for a window and false for full screen, the reverse of how the name may read.
    EXPECT_EQ(win_fs, !c.full_screen);
    EXPECT_EQ(screen_format, c.screen);
    // The back buffer keeps 16 bits on every desktop that starts, even where the screen format has
    // 24 or 32.
    EXPECT_EQ(back_mode, (ModeRecord{800, 600, 16}));
    // active_mode keeps the desktop's width in full screen as well, although the display itself
    // then runs at 800.
    EXPECT_EQ(active_mode.scr_x, c.w);
    const auto levels = headless::cooperative_levels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0], DDSCL_NORMAL);  // the reset
    EXPECT_EQ(levels[1], c.full_screen ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN : DDSCL_NORMAL);
    if (c.full_screen) {
      EXPECT_EQ(headless::current_mode(), (ModeRecord{800, 600, 16}));
      EXPECT_EQ(win().style, WS_POPUP);
    } else {
      // The client area is exactly 800 x 600, centred on the desktop as the outer window is.
      EXPECT_EQ(win().style, WINDOWED_STYLE);
      // 806 is 800 plus a 3-pixel border on each side; the height adds 25 rows to the client's
      // 600.
      EXPECT_EQ(win().outer.width(), 806);
      EXPECT_EQ(win().outer.height(), 625);
      // The left edge comes from the client width 800, not from the outer 806: on a 1024 desktop
      // it is 224 / 2 = 112, which puts the client area at 115.
      EXPECT_EQ(win().outer.left, static_cast<std::int32_t>(c.w - 800) / 2);
      EXPECT_EQ(primary_rect.width(), 800);
      EXPECT_EQ(primary_rect.height(), 600);
      EXPECT_EQ(primary_rect.left, win().outer.left + 3);
      EXPECT_EQ(app_win_rect, win().outer);
    }
    EXPECT_TRUE(app_active_flag);
    EXPECT_TRUE(drawing_enabled);
    stop();
    TearDown();
  }
}

TEST_F(WindowStartup, ASecondInstanceBringsTheFirstForwardAndLeavesTheLogAlone) {
  folder.write("Data/bootlog.txt", "the running game's log");
  headless::add_other_window("Tumblix", "Tumblix");
  EXPECT_EXIT(init_dxsystem("Tumblix"), testing::ExitedWithCode(1), "");
  // The child process works in the same folder on disk, so a log it had opened for writing before
  // its exit would show here.
  EXPECT_EQ(boot_log(), "the running game's log");
  // Another program's window of another name does not stop the start.
  SetUp();
  // SetUp has reset the window host, so the "Tumblix" window added above no longer stands in the
  // way of this start.
  headless::add_other_window("Editor", "Editor");
  init_dxsystem("Tumblix");
  EXPECT_TRUE(boot_log_is_open());
  EXPECT_EQ(window_name, "Tumblix");
  close_boot_log();
}

TEST_F(WindowStartup, ThePartsInitDxsystemResets) {
  // These are set to the opposite of what the start should leave, so that the checks below see a
  // real change.
  running = false;
  hide_to_tray = true;
  KeyHandler = record_key;
  init_dxsystem("");
  EXPECT_EQ(window_name, "ZR_STD NAME");
  EXPECT_TRUE(running);
  EXPECT_FALSE(hide_to_tray);
  EXPECT_TRUE(drawing_enabled);
  // init_dxsystem alone makes no surfaces; they come with set_DRX_videomode, which this test does
  // not call.
  EXPECT_FALSE(surfaces_ready);
  EXPECT_EQ(KeyHandler, no_key_handler);
  close_boot_log();
}

TEST_F(WindowStartup, StartUpFailuresEndWithTheirMessages) {
  struct Case {
    const char* name;
    void (*arrange)();
    const char* message;  // what reaches standard error: caption, then text
  };
  // The first two cases each break one half of the processor check: identification works but shows
  // no features, or the MMX bit (23) is set but identification is not available. Either one alone
  // refuses the start.
  const Case cases[] = {
      {"no MMX", [] { cpu_identification = [] { return CpuIdentification{true, 0}; }; },
       "MMX support required to play Tumblix!: 0"},
      {"no identification", [] { cpu_identification = [] { return CpuIdentification{false, 1u << 23}; }; },
       "MMX support required to play Tumblix!: 0"},
      {"class", [] { headless::fail_class_registration(true); }, "internal error: Register window class failed"},
      {"window", [] { headless::fail_window_creation(true); }, "internal error: Window create failed"},
      {"DirectDraw", [] { headless::fail_directdraw_create(host::DDERR_NODIRECTDRAWSUPPORT); },
       "internal error: Directdrawcreate failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Runs in the parent, before the child is made, so the child starts with the failure already
    // arranged.
    c.arrange();
    EXPECT_EXIT(start(), testing::ExitedWithCode(1), c.message);
    // SetUp resets the host's failures but not this function pointer, so a replaced one would leak
    // into the later cases and tests.
    cpu_identification = read_cpu_identification;
    TearDown();
  }
}

// Once the window exists a run-time error is also shown in a message box, except when the boot
// log itself fails: the log's own failures end the program with the error alone.
TEST_F(WindowStartup, TheBootLogsOwnFailuresShowNoMessageBox) {
  struct Case {
    const char* name;
    void (*fail)(const std::filesystem::path& data);
    int exit_code;
    const char* error;
    bool box;
  };
  const Case cases[] = {
      {"a write", [](const std::filesystem::path& data) {
         // The open log still refers to the removed file. Only the checkpoint's reopen follows the
         // new link to /dev/full, where writes fail with ENOSPC.
         std::filesystem::remove(data / "bootlog.txt");
         std::filesystem::create_symlink("/dev/full", data / "bootlog.txt");
         log_checkpoint();
         for (int i = 0; i < 100; ++i) log_line("a line that will not fit");
       }, ENOSPC, "Run-time input/output error: write \"Data\\bootlog.txt\"", false},
      {"the reopen at a checkpoint", [](const std::filesystem::path& data) {
         // With the folder gone the reopen itself fails, so this case ends with ENOENT before any
         // line is written.
         std::filesystem::remove_all(data);
         log_checkpoint();
       }, ENOENT, "Run-time input/output error: open \"Data\\bootlog.txt\"", false},
      {"another file, for contrast", [](const std::filesystem::path&) {
         assets::throw_io_error("open", "data\\lev.dat", ENOENT);
       }, ENOENT, "Run-time input/output error: open \"data\\lev.dat\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_TRUE(start());
    // The lambda given to run_guarded captures nothing, so it can reach the case and the folder
    // only through statics. They are assigned anew on each pass, because a static's initialiser
    // would run just once.
    static const Case* current;
    static std::filesystem::path data;
    current = &c;
    data = folder.path() / "Data";
    // A message box reaches standard error as caption, colon, text. The caption "Tumblix: " before
    // the error therefore tells a box from the bare error line, and its absence proves that none
    // was shown.
    const std::string box = std::string("Tumblix: ") + c.error;
    EXPECT_EXIT(assets::run_guarded([](void*) {
                  current->fail(data);
                  return 0;
                }, nullptr),
                testing::ExitedWithCode(c.exit_code),
                c.box ? testing::Matcher<const std::string&>(testing::HasSubstr(box))
                      : testing::AllOf(testing::HasSubstr(c.error), testing::Not(testing::HasSubstr("Tumblix: "))));
    // The child changed the folder; the next start needs a log it can write.
    std::filesystem::remove(data / "bootlog.txt");
    // The second case removes Data as a whole, so removing the log is not enough to restore the
    // folder.
    std::filesystem::create_directories(data);
    TearDown();
  }
}

TEST_F(WindowStartup, MissingDirectDraw4MinimisesAndFails) {
  headless::fail_directdraw_interface(host::E_NOINTERFACE);
  // Unlike the failures that exit, this one returns false to the caller, after a box whose text is
  // the result code in decimal.
  EXPECT_FALSE(start());
  ASSERT_EQ(headless::message_boxes().size(), 1u);
  EXPECT_EQ(headless::message_boxes()[0].caption, "DirectX 7.0 required to play Tumblix!");
  EXPECT_EQ(headless::message_boxes()[0].text, std::to_string(host::E_NOINTERFACE));
  EXPECT_EQ(headless::message_boxes()[0].type, MB_ICONQUESTION);
  EXPECT_EQ(win().show, host::model::ShowState::minimised);
}

TEST_F(WindowStartup, FailedCooperativeLevelOrModeFailsTheStart) {
  // A refused cooperative level is reported by the return value alone, with neither an exit nor a
  // message box.
  headless::fail_cooperative_levels(host::DDERR_GENERIC, 2);
  EXPECT_FALSE(start());
  EXPECT_TRUE(headless::message_boxes().empty());
  stop();
  SetUp();
  // 571, the window already set, is accepted.
  headless::fail_cooperative_levels(host::DDERR_HWNDALREADYSET, 2);
  EXPECT_TRUE(start());
}

TEST_F(WindowStartup, WithoutAcceleratorsTheGameRunsAndAltEnterDoesNothing) {
  headless::fail_accelerator_table(true);
  // The missing table costs a message box but not the start; win_fs staying true below shows that
  // Alt+Enter no longer toggles.
  ASSERT_TRUE(start());
  ASSERT_EQ(headless::message_boxes().size(), 1u);
  EXPECT_EQ(headless::message_boxes()[0].caption, "Createacceleratortable failed");
  EXPECT_EQ(headless::message_boxes()[0].text, "0");
  alt_enter();
  EXPECT_TRUE(win_fs);
}

TEST_F(WindowStartup, KeysReachTheKeySlotExceptF9PressesAndTheKeyLeftOfOne) {
  ASSERT_TRUE(start());
  headless::tap_key('A');
  headless::tap_key(VK_OEM_3);
  headless::tap_key(VK_F9);
  headless::press_key(VK_LEFT);
  headless::press_key(VK_LEFT, true);  // the keyboard's repeat
  headless::release_key(VK_LEFT);
  pump();
  // 'A' gives a press and a release, VK_OEM_3 nothing, F9 its release only, and the repeated Left
  // a second press. KeyEvent's comparison ignores the time, so the entries leave it out.
  const std::vector<KeyEvent> want = {{'A', 0}, {'A', 1}, {VK_F9, 1}, {VK_LEFT, 0}, {VK_LEFT, 0}, {VK_LEFT, 1}};
  EXPECT_EQ(keys(), want);
  // The swallowed F9 press only raises this request; the window is hidden later, by
  // hide_window_to_tray.
  EXPECT_TRUE(hide_to_tray);
}

TEST_F(WindowStartup, AltEnterIsTheToggleCommandAndNotAKey) {
  ASSERT_TRUE(start());
  alt_enter();
  EXPECT_FALSE(win_fs);
  // Alt and the Enter it translated never reach the key slot; Ctrl+Alt+Enter is no accelerator.
  EXPECT_TRUE(keys().empty());
  headless::press_key(VK_CONTROL);
  alt_enter();
  headless::release_key(VK_CONTROL);
  pump();
  EXPECT_FALSE(win_fs);
  headless::tap_key(VK_RETURN);
  pump();
  // The Alt+Enter made under Ctrl leaves no key events either, so Ctrl's own pair is followed
  // directly by the plain Enter.
  const std::vector<KeyEvent> want = {{VK_CONTROL, 0}, {VK_CONTROL, 1}, {VK_RETURN, 0}, {VK_RETURN, 1}};
  EXPECT_EQ(keys(), want);
}

TEST_F(WindowStartup, F9HidesAndEitherTrayButtonBringsTheGameBackRedrawn) {
  for (const std::uint32_t button : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    SCOPED_TRACE(button);
    SetUp();
    ASSERT_TRUE(start());
    headless::tap_key(VK_F9);
    pump();
    ASSERT_TRUE(hide_to_tray);
    hide_window_to_tray();  // the main loop's step
    pump();
    EXPECT_FALSE(hide_to_tray);
    EXPECT_EQ(win().show, host::model::ShowState::hidden);
    EXPECT_TRUE(host::model::tray_icon_visible());
    EXPECT_EQ(std::string(host::model::tray_record().tip.data()), "Tumblix");
    EXPECT_EQ(host::model::tray_record().callback_message, WM_TRAYICON);
    EXPECT_FALSE(app_active_flag);
    // Drops the repaints of the start, so that entry 0 below is the first one caused by the return
    // from the tray.
    repaints().clear();
    headless::click_tray_icon(WM_MOUSEMOVE);  // not a click
    headless::click_tray_icon(button);
    pump();
    EXPECT_EQ(win().show, host::model::ShowState::normal);
    EXPECT_FALSE(host::model::tray_icon_visible());
    EXPECT_TRUE(app_active_flag);
    EXPECT_TRUE(drawing_enabled);
    ASSERT_FALSE(repaints().empty());
    EXPECT_EQ(repaints()[0].kind, 2);
    // record_repaint copies redraw_in_progress at the moment of the call, which is how a flag that
    // is raised only during the redraw can be checked afterwards.
    EXPECT_TRUE(repaints()[0].inside_redraw);
    stop();
    TearDown();
  }
}

TEST_F(WindowStartup, WithoutATrayTheHiddenGameWaitsOnTheTaskBarAndComesBackTheSameWay) {
  headless::set_tray_available(false);
  ASSERT_TRUE(start());
  hide_window_to_tray();
  pump();
  // The model counts the window as hidden even though no icon could be added, so the return takes
  // the same path as a tray click and gives one repaint of kind 2.
  EXPECT_TRUE(host::model::hidden_to_tray());
  repaints().clear();
  headless::restore();  // the user picks it on the task bar
  pump();
  EXPECT_EQ(win().show, host::model::ShowState::normal);
  EXPECT_FALSE(host::model::tray_icon_visible());
  EXPECT_TRUE(app_active_flag);
  EXPECT_EQ(repaint_kinds(), std::vector<std::uint8_t>{2});
}

TEST_F(WindowStartup, TheTrayIconKeepsItsRecordAndItsVisibility) {
  ASSERT_TRUE(start());
  TTRAYICON icon(app_window, 7, "a tip longer than the sixty-three characters the record's field can hold");
  // 88 is six 4-byte fields, 24 bytes, plus the 64-byte tip. The tip's last byte is the
  // terminator, which cuts the text to 63 characters.
  EXPECT_EQ(icon.record().size, 88u);
  EXPECT_EQ(icon.record().id, 0u);
  // 7 is 1 + 2 + 4, the Win32 bits that mark the callback message, the icon and the tip as filled
  // in.
  EXPECT_EQ(icon.record().flags, 7u);
  EXPECT_EQ(icon.record().callback_message, 0x401u);
  EXPECT_EQ(std::string(icon.record().tip.data()).size(), 63u);
  EXPECT_FALSE(icon.visible());
  EXPECT_FALSE(host::model::tray_icon_visible());
  icon.set_window(app_window + 1);  // hidden: only stored
  EXPECT_EQ(icon.record().window, app_window + 1);
  icon.show(true);
  EXPECT_TRUE(icon.visible());
  icon.show(true);  // already so: nothing
  EXPECT_TRUE(host::model::tray_icon_visible());
  icon.set_window(app_window);  // shown: taken away and added again for the new window
  EXPECT_TRUE(host::model::tray_icon_visible());
  EXPECT_EQ(host::model::tray_record().window, app_window);
  icon.show(false);
  EXPECT_FALSE(icon.visible());
  EXPECT_FALSE(host::model::tray_icon_visible());
}

TEST_F(WindowStartup, TheClockCountsOnlyWhileActiveAndCounting) {
  ASSERT_TRUE(start());
  start_game_timer(1);
  // run_for moves the virtual clock a millisecond at a time and pumps between, so 3000 gives
  // exactly three seconds without real waiting.
  run_for(3000);
  EXPECT_EQ(seconds_counter, 3u);
  // Time spent inactive or minimised is not made up later: the count goes 3, 3, then 3 + 2 = 5,
  // and 5 + 1 = 6 after the restore.
  headless::activate(false);
  run_for(3000);
  EXPECT_EQ(seconds_counter, 3u);
  headless::activate(true);
  run_for(2000);
  EXPECT_EQ(seconds_counter, 5u);
  headless::minimise();
  run_for(3000);
  EXPECT_EQ(seconds_counter, 5u);
  headless::restore();
  run_for(1000);
  EXPECT_EQ(seconds_counter, 6u);
  // Zero halts the count while the window stays active, and 1 resumes from the 6 reached, where
  // the reset value clears the count and leaves it running.
  set_game_timer(0);
  run_for(2000);
  EXPECT_EQ(seconds_counter, 6u);
  set_game_timer(1);
  run_for(1000);
  EXPECT_EQ(seconds_counter, 7u);
  set_game_timer(GAME_TIMER_RESET);
  EXPECT_EQ(seconds_counter, 0u);
  EXPECT_TRUE(timer_counting);
}

TEST_F(WindowStartup, APaintWithTheRepaintRequestRedrawsBeforeCopying) {
  // Full screen, so that a point has the same coordinates on the back buffer and on the primary
  // surface; a window would shift them by its position.
  ASSERT_TRUE(start(0));
  // The screen shows something the back buffer does not hold.
  display_testing::set_pixel(*back_buffer, 10, 10, 0xFFFF);
  repaint_request = true;
  const Rect area{0, 0, 64, 64};
  headless::expose(&area);
  pump();
  EXPECT_EQ(repaint_kinds(), std::vector<std::uint8_t>{2});
  EXPECT_TRUE(repaints()[0].inside_redraw);
  EXPECT_FALSE(repaint_request);
  EXPECT_FALSE(redraw_in_progress);
  // The repaint cleared the back buffer first, so the copy brought black.
  EXPECT_EQ(display_testing::pixel_at(*primary_surface, 10, 10), 0u);

  // Without the request a paint only copies the invalid area.
  display_testing::set_pixel(*back_buffer, 20, 20, 0xF800);
  // Lies outside the exposed square from 16 to 32, so it must stay black on the screen although
  // the back buffer holds it.
  display_testing::set_pixel(*back_buffer, 100, 100, 0xF800);
  const Rect small{16, 16, 32, 32};
  headless::expose(&small);
  pump();
  // Still the one repaint from the first half: this paint did not call the handler.
  EXPECT_EQ(repaints().size(), 1u);
  EXPECT_EQ(display_testing::pixel_at(*primary_surface, 20, 20), 0xF800u);
  EXPECT_EQ(display_testing::pixel_at(*primary_surface, 100, 100), 0u);
}

TEST_F(WindowStartup, APaintWithoutADeviceContextStillHonoursTheRepaintRequest) {
  ASSERT_TRUE(start());
  repaint_request = true;
  // With no device context there is nothing to copy into, yet the redraw must still run, the
  // request be cleared and the message guard be released.
  headless::fail_next_begin_paint();
  headless::expose();
  pump();
  EXPECT_EQ(repaint_kinds(), std::vector<std::uint8_t>{2});
  EXPECT_TRUE(repaints()[0].inside_redraw);
  EXPECT_FALSE(repaint_request);
  EXPECT_TRUE(message_guard_free);
}

TEST_F(WindowStartup, TheWindowProcedureAnswersAsItsTableSays) {
  ASSERT_TRUE(start());
  struct Case {
    std::uint32_t message;
    std::uint32_t wparam;
    std::int32_t lparam;
  };
  // Messages the procedure keeps from the default handling.
  for (const Case& c : {Case{WM_SYSCOMMAND, SC_SCREENSAVE, 0}, Case{WM_LBUTTONDOWN, 0, 0}, Case{WM_RBUTTONUP, 0, 0},
                        Case{WM_MBUTTONDOWN, 0, 0}}) {
    // Zero means the message was handled; calling the procedure directly shows its answer, which
    // the pump would discard.
    EXPECT_EQ(window_proc(app_window, c.message, c.wparam, c.lparam), 0);
    EXPECT_EQ(win().show, host::model::ShowState::normal);
  }
  // The screen saver request queued by the system never reaches the default handling either.
  headless::screen_saver();
  pump();
  EXPECT_EQ(win().handle, app_window);
  window_proc(app_window, WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_TRUE(running);
  headless::close();
  pump();
  EXPECT_FALSE(running);
  // Raised again so that WM_DESTROY is seen to clear it by itself, apart from the close before.
  running = true;
  window_proc(app_window, WM_DESTROY, 0, 0);
  EXPECT_FALSE(running);
  running = true;
  stop();
  // Read after stop, which closes the log; the entry comes from the double click sent above.
  EXPECT_NE(boot_log().find("mouse_double_click 1\r\n"), std::string::npos);
}

TEST_F(WindowStartup, ShutdownGivesEverythingBack) {
  // Full screen, so that the display mode really differs from the desktop's and its return can be
  // checked.
  ASSERT_TRUE(start(0));
  make_test_image(1);
  stop();
  EXPECT_EQ(win().handle, 0u);
  EXPECT_EQ(host::live_surface_count(), 0u);
  // The fixture's slots() map outlives stop, so it still gives the old slot number, which must now
  // be empty.
  EXPECT_EQ(image_slot(slots()[1]), nullptr);
  EXPECT_EQ(headless::current_mode(), headless::desktop_mode());
  EXPECT_EQ(host::model::directdraw_references(), 0u);
  EXPECT_FALSE(boot_log_is_open());
  const std::string log = boot_log();
  EXPECT_NE(log.find("SCR - 0\r\nDW - TRUE\r\nUC - TRUE\r\n"), std::string::npos) << log;
  // The class is gone, so a second start in the same process registers it again.
  ASSERT_TRUE(start(1));
  EXPECT_TRUE(win_fs);
}

}  // namespace
