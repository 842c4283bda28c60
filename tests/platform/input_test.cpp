// Keyboard, joystick and mouse: the SDL key table, the joystick's dead zones, repeat counters and
// first presses on the virtual clock, its set-up and activation, the system cursor's count and
// the software pointer.
#include <gtest/gtest.h>

#include "platform/host/dx_result.h"
#include "platform/host/joystick_scale.h"
#include "platform/host/sdl_keys.h"
#include "tests/platform/window_fixture.h"

namespace {

using namespace dxsystem;
using namespace window_testing;
namespace headless = dxsystem::host::headless;

// A key is looked up from key code, scan code and modifiers together, since no single one is
// enough. Keypad 4 gives 0x64 with KMOD_NUM but 37, the left arrow, without it, and key code 0xF6
// still gives 186 because its scan code is that of the semicolon. Left and right Ctrl, and left
// and right Shift, share one code.
TEST(VirtualKeys, SdlKeysGiveWindowsCodes) {
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scan;
    std::uint16_t mod;
    std::uint32_t vk;
  };
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 0, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, KMOD_SHIFT, 'Z'},
      {SDLK_0, SDL_SCANCODE_0, 0, '0'},
      {SDLK_9, SDL_SCANCODE_9, 0, '9'},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 37},
      {SDLK_UP, SDL_SCANCODE_UP, 0, 38},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, 39},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 40},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 13},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 13},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 27},
      {SDLK_TAB, SDL_SCANCODE_TAB, 0, 9},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 8},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 46},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 32},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0, 17},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0, 17},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, 16},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, 16},
      {SDLK_LALT, SDL_SCANCODE_LALT, 0, 18},
      {SDLK_F1, SDL_SCANCODE_F1, 0, 0x70},
      {SDLK_F9, SDL_SCANCODE_F9, 0, 0x78},
      {SDLK_F12, SDL_SCANCODE_F12, 0, 0x7B},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 107},
      {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, 109},
      {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM, 0x64},
      {SDLK_KP_4, SDL_SCANCODE_KP_4, 0, 37},  // Num Lock off: the arrow
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, 186},
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, 187},
      {SDLK_COMMA, SDL_SCANCODE_COMMA, 0, 188},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, 0, 189},
      {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0, 190},
      {SDLK_SLASH, SDL_SCANCODE_SLASH, 0, 191},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, 192},
      {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0, 219},
      {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0, 220},
      {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0, 221},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, 222},
      {0xF6, SDL_SCANCODE_SEMICOLON, 0, 186},  // a layout's own letter on the US ';' key
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::sdl_host::virtual_key_of(c.key, c.scan, c.mod), c.vk) << SDL_GetKeyName(c.key) << " " << c.scan;
}

// The two halves of the raw range differ by one step, yet both ends must land exactly on -1000 and
// 1000, and zero must stay zero.
TEST(JoystickScale, TheDevicesRangeMapsOntoTheLayersRange) {
  struct Case {
    std::int32_t raw, want;
  };
  // The expected values follow rounding to the nearest step, not cutting off: 8191 * 1000 / 32767
  // is 249.98 and gives 250, while 8220 gives 250.86 and so 251. Negative values mirror this, with
  // -8220 giving -251 and -1 giving 0.
  for (const Case& c : {Case{-32768, -1000}, Case{32767, 1000}, Case{0, 0}, Case{-1, 0}, Case{8191, 250},
                        Case{8200, 250}, Case{8220, 251}, Case{-8220, -251}, Case{16384, 500}}) {
    EXPECT_EQ(host::scale_axis(c.raw, -32768, 32767, -1000, 1000), c.want) << c.raw;
  }
}

// Fixture for the joystick tests. Time moves only through run_for, so a test can place a stick
// movement exactly between two polls.
class Joystick : public WindowTest {
 protected:
  // Devices are attached first because the set-up looks for them once, inside init_joystick. The
  // 1000 becomes the axis range and 200 the first key code. Events from the start are dropped, so
  // tests see only their own. A failed ASSERT leaves just this helper, not the calling test.
  void start_with(int devices) {
    for (int i = 0; i < devices; ++i) headless::attach_joystick();
    ASSERT_TRUE(start());
    init_joystick(1000, 200);
    keys().clear();
  }
  // Events of one code, as (virtual time, up) pairs relative to `from`.
  static std::vector<std::pair<std::uint32_t, std::uint8_t>> events_since(std::uint32_t from) {
    std::vector<std::pair<std::uint32_t, std::uint8_t>> out;
    // The subtraction is unsigned, so an event older than `from` would show up as a huge time. The
    // key code is dropped here and has to be checked separately.
    for (const KeyEvent& k : keys()) out.push_back({k.at - from, k.up});
    return out;
  }
};

TEST_F(Joystick, HoldingTheStickGivesOnePressThenAPauseThenAPressEveryPoll) {
  start_with(1);
  EXPECT_TRUE(joystick_present);
  EXPECT_TRUE(polling_on);
  // The range passed to init_joystick must have reached the device on both sides of zero.
  EXPECT_EQ(headless::joystick_range(0, 0), (std::pair<std::int32_t, std::int32_t>{-1000, 1000}));
  run_for(7);  // between polls
  const std::uint32_t t0 = now();
  headless::set_joystick(0, -1000, 0);
  run_for(1000);
  headless::set_joystick(0, 0, 0);
  run_for(200);
  // Polls fall every 50 ms from the set-up: the first after 43 ms here.
  std::vector<std::pair<std::uint32_t, std::uint8_t>> want = {{43, 0}};
  // Repeats begin 300 ms after the first press and then come with every poll: 343, 393 and so on
  // up to 993. The stick is centred at 1000, which is noticed only by the next poll, so the
  // release comes at 1043.
  for (std::uint32_t t = 43 + 300; t <= 1000; t += 50) want.push_back({t, 0});
  want.push_back({1043, 1});
  EXPECT_EQ(events_since(t0), want);
  for (const KeyEvent& k : keys()) EXPECT_EQ(k.key, 200u);
}

// Codes count up from the 200 given at set-up: left, up, right, down, then the two buttons.
TEST_F(Joystick, EachDirectionAndButtonHasItsCode) {
  start_with(1);
  struct Case {
    std::int32_t x, y;
    bool b1, b2;
    std::uint32_t code;
  };
  for (const Case& c : {Case{-700, 0, false, false, 200}, Case{0, -700, false, false, 201},
                        Case{700, 0, false, false, 202}, Case{0, 700, false, false, 203},
                        Case{0, 0, true, false, 204}, Case{0, 0, false, true, 205}}) {
    keys().clear();
    headless::set_joystick(0, c.x, c.y, c.b1, c.b2);
    // 100 ms is enough for a poll to see the input but well under the 300 ms before the first
    // repeat, so exactly one press is expected.
    run_for(100);
    // The buttons are left out of this call, which lets them go too, so it ends the direction
    // cases and the button cases alike.
    headless::set_joystick(0, 0, 0);
    run_for(100);
    const std::vector<KeyEvent> want = {{c.code, 0}, {c.code, 1}};
    EXPECT_EQ(keys(), want) << c.code;
  }
}

TEST_F(Joystick, TheDeadZoneEndsAtAQuarterOfTheRange) {
  start_with(1);
  struct Case {
    std::int32_t x, y;
    bool event;
  };
  // The limit itself still counts as centred: 250 of 1000 gives nothing, 251 gives a press. Both
  // axes are tried in both directions.
  for (const Case& c : {Case{250, 0, false}, Case{-250, 0, false}, Case{0, 250, false}, Case{0, -250, false},
                        Case{251, 0, true}, Case{-251, 0, true}, Case{0, 251, true}, Case{0, -251, true}}) {
    keys().clear();
    headless::set_joystick(0, c.x, c.y);
    // Longer than the 50 ms poll interval, so at least one poll sees the stick before it is
    // centred again. An event case therefore yields two entries, the press and the release.
    run_for(60);
    headless::set_joystick(0, 0, 0);
    run_for(60);
    EXPECT_EQ(keys().size(), c.event ? 2u : 0u) << c.x << "," << c.y;
  }
}

TEST_F(Joystick, LeftToRightWithinOnePollPressesRightWithoutReleasingLeft) {
  start_with(1);
  headless::set_joystick(0, -1000, 0);
  run_for(400);
  // No time passes between the two positions, so no poll ever sees the stick centred. The change
  // goes straight from code 200 to 202, and the game gets no release for 200.
  headless::set_joystick(0, 1000, 0);
  run_for(400);
  headless::set_joystick(0, 0, 0);
  run_for(100);
  bool right_pressed = false;
  for (const KeyEvent& k : keys()) {
    EXPECT_FALSE(k.key == 200 && k.up == 1);
    right_pressed |= k.key == 202 && k.up == 0;
  }
  EXPECT_TRUE(right_pressed);
  // Centring the stick releases only the direction held last.
  EXPECT_EQ(keys().back(), (KeyEvent{202, 1}));
}

TEST_F(Joystick, OnlyTheFirstOfTwoJoysticksIsRead) {
  start_with(2);
  // The second device gets a full deflection and both buttons, so reading it by mistake could not
  // go unnoticed.
  headless::set_joystick(1, -1000, 0, true, true);
  run_for(200);
  EXPECT_TRUE(keys().empty());
  EXPECT_FALSE(headless::joystick_acquired(1));
  headless::set_joystick(0, 1000, 0);
  run_for(60);
  EXPECT_EQ(keys().front(), (KeyEvent{202, 0}));
  stop();
  // One "!" line per device found.
  const std::string log = boot_log();
  const std::string bangs(36, '!');
  EXPECT_NE(log.find(bangs + "\r\n" + bangs + "\r\nenumeration - res 0\r\n"), std::string::npos) << log;
}

TEST_F(Joystick, ActivationAcquiresAndDeactivationStopsThePolling) {
  start_with(1);
  headless::activate(false);
  // The change of activation takes effect only once its message has been pumped.
  pump();
  EXPECT_FALSE(polling_on);
  EXPECT_FALSE(headless::joystick_acquired(0));
  // The stick is pushed while polling is off and stays there. After activation the press must come
  // from this held position, without any new movement.
  headless::set_joystick(0, -1000, 0);
  run_for(200);
  EXPECT_TRUE(keys().empty());
  headless::activate(true);
  pump();
  EXPECT_TRUE(polling_on);
  EXPECT_TRUE(headless::joystick_acquired(0));
  run_for(60);
  EXPECT_EQ(keys().front(), (KeyEvent{200, 0}));
}

TEST_F(Joystick, AFailingReadReleasesWhatWasHeld) {
  start_with(1);
  headless::set_joystick(0, 0, 0, true, false);
  run_for(100);
  // The button is still down on the device, so the release expected below can come only from the
  // failed read being treated as nothing held.
  headless::fail_joystick_call(headless::JoystickCall::get_state, host::DIERR_INPUTLOST);
  run_for(60);
  EXPECT_EQ(keys().back(), (KeyEvent{204, 1}));
}

TEST_F(Joystick, WithoutAJoystickTheGameRunsOnTheKeyboardAndTheLogSaysSo) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing. It runs before
    // start(), so that the failure is in place when the joystick is set up.
    void (*arrange)();
    bool present;
    // Error codes appear in the log as their low 16 bits: DIERR_INVALIDPARAM, 0x80070057, as 87
    // and DIERR_NOTINITIALIZED, 0x80070015, as 21.
    const char* line;
  };
  const Case cases[] = {
      {"none attached", [] {}, false, "enumeration - res 0\r\nno joystick - keyboard only\r\n"},
      {"no DirectInput", [] { headless::fail_joystick_call(headless::JoystickCall::create_input, host::DIERR_NOTINITIALIZED); },
       false, "directinput - res pointer 21 0\r\nno joystick - keyboard only\r\n"},
      {"enumeration fails", [] { headless::fail_joystick_call(headless::JoystickCall::enumerate, host::DIERR_INVALIDPARAM); },
       false, "enumeration - res 87\r\nno joystick - keyboard only\r\n"},
      {"found by Manual Detect", [] {
         // A device is attached but creating it fails. Enumeration still reports 0, and the
         // joystick must end up present through the Manual Detect step.
         headless::attach_joystick();
         headless::fail_joystick_call(headless::JoystickCall::create_device, host::DIERR_DEVICENOTREG);
       }, true, "enumeration - res 0\r\nManual Detect - 0\r\nsetdataformat - res 0 0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh fixture by hand, on top of the calls the test framework makes around
    // the whole test, so SetUp and TearDown must both stand being called repeatedly.
    SetUp();
    c.arrange();
    ASSERT_TRUE(start());
    init_joystick(1000, 200);
    EXPECT_EQ(joystick_present, c.present);
    run_for(100);
    stop();
    EXPECT_NE(boot_log().find(c.line), std::string::npos) << boot_log();
    TearDown();
  }
}

// Windows shows the cursor while its count is zero or more. The count is first lowered until it is
// negative ("mb"), then raised to exactly zero ("mb2"), then lowered once more if the cursor is to
// be hidden. From 2 this gives 1, 0, -1, 0; from -3 the first loop has nothing to do and the
// second gives -2, -1, 0.
TEST(SystemCursor, TheCountIsBroughtToZeroThenHiddenOnceWhenAsked) {
  struct Case {
    std::int32_t start;
    bool show;
    const char* log;
    std::int32_t end;
  };
  const Case cases[] = {
      {0, false, "mb start - 0\r\nmb - -1\r\nmb2 - 0\r\nmb end - -1\r\n", -1},
      {0, true, "mb start - 0\r\nmb - -1\r\nmb2 - 0\r\nmb end - 0\r\n", 0},
      {2, true, "mb start - 2\r\nmb - 1\r\nmb - 0\r\nmb - -1\r\nmb2 - 0\r\nmb end - 0\r\n", 0},
      {-3, false, "mb start - -3\r\nmb2 - -2\r\nmb2 - -1\r\nmb2 - 0\r\nmb end - -1\r\n", -1},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the log of one from satisfying the search of another. Data
    // must exist before the log is opened in it.
    testing_support::TempGameFolder folder;
    std::filesystem::create_directories(folder.path() / "Data");
    host::select_host(host::HostKind::headless);
    host::headless::reset_window_host();
    // Only one of these two loops runs, depending on the sign of the start value; for zero neither
    // does.
    for (std::int32_t i = 0; i < c.start; ++i) host::window.show_cursor(true);
    for (std::int32_t i = 0; i > c.start; --i) host::window.show_cursor(false);
    // The layer keeps its own count beside the host's. Both must start equal, and both are
    // compared at the end.
    system_cursor_count = c.start;
    open_boot_log();
    show_system_cursor(c.show);
    close_boot_log();
    EXPECT_EQ(system_cursor_count, c.end);
    EXPECT_EQ(host::model::cursor_count(), c.end);
    const std::string log = folder.read_text("Data/bootlog.txt");
    EXPECT_NE(log.find(c.log), std::string::npos) << log;
  }
}

// Fixture for the drawn pointer. Tests read pixels from the primary surface, since that is where
// the pointer is drawn.
class SoftwarePointer : public WindowTest {
 protected:
  std::uint32_t pointer = 0;
  void start_pointer(std::uint8_t windowed) {
    ASSERT_TRUE(start(windowed));
    pointer = make_test_image(17, 24, 24);
    // The image's top left corner lies at the cursor position, so screen pixel 305,205 shows image
    // pixel 5,5.
    headless::set_cursor_pos(300, 200);
    pump();
  }
  std::uint32_t screen_pixel(std::int32_t x, std::int32_t y) const {
    return display_testing::pixel_at(*primary_surface, x, y);
  }
};

TEST_F(SoftwarePointer, FullScreenTheGameHidesThePointerAndNothingIsLeftOnTheScreen) {
  start_pointer(0);
  init_mouse(pointer, 0);
  EXPECT_TRUE(mouse_enabled);
  EXPECT_TRUE(pointer_drawn);
  EXPECT_EQ(system_cursor_count, -1);  // no arrow in full screen
  // The second argument of init_mouse picks the picture, and it matches the first argument of
  // test_pixel: 0 here, 1 in the next test. The colour is converted to the screen's pixel format
  // before comparing.
  EXPECT_EQ(screen_pixel(305, 205), convert_pixel(test_pixel(0, 5, 5), pixel_shifts));
  show_mouse(false);
  EXPECT_FALSE(pointer_drawn);
  EXPECT_FALSE(pointer_wanted);
  EXPECT_EQ(screen_pixel(305, 205), 0u);
  // Alt+Enter and back, and a display change: a hidden pointer is never drawn.
  alt_enter();
  alt_enter();
  // Covers the whole 24 by 24 area of the pointer, so even a partly restored background would be
  // found.
  for (std::int32_t y = 200; y < 224; ++y)
    for (std::int32_t x = 300; x < 324; ++x) ASSERT_EQ(screen_pixel(x, y), 0u) << x << "," << y;
}

TEST_F(SoftwarePointer, AShownPointerIsDrawnOverThePresentAndLeavesTheBackBufferAlone) {
  start_pointer(0);
  init_mouse(pointer, 1);
  clear_back_buffer();
  update_screen();
  EXPECT_EQ(screen_pixel(300, 200), convert_pixel(test_pixel(1, 0, 0), pixel_shifts));
  EXPECT_EQ(display_testing::pixel_at(*back_buffer, 300, 200), 0u);
  // At the screen's edge only the part on the screen is touched.
  headless::set_cursor_pos(790, 590);
  pump();
  // Moving the cursor is followed by a restart, after which the pointer must stand at the new
  // place.
  EXPECT_TRUE(restart_mouse(false, MOUSE_MODE_CHANGE));
  // With the corner at 790,590 only 10 by 10 pixels fit on the 800 by 600 screen, so its last
  // pixel shows image pixel 9,9.
  EXPECT_EQ(screen_pixel(799, 599), convert_pixel(test_pixel(1, 9, 9), pixel_shifts));
}

TEST_F(SoftwarePointer, InAWindowTheArrowShowsAndThePointerIsNeverDrawn) {
  start_pointer(1);
  init_mouse(pointer, 0);
  EXPECT_TRUE(mouse_enabled);
  EXPECT_FALSE(pointer_drawn);
  // In a window this only records the wish in pointer_wanted. The switch to full screen below acts
  // on it.
  show_mouse(true);
  EXPECT_FALSE(pointer_drawn);
  EXPECT_TRUE(pointer_wanted);
  alt_enter();  // to full screen: the wanted pointer is drawn, the arrow hidden
  EXPECT_TRUE(pointer_drawn);
  EXPECT_LT(system_cursor_count, 0);
  alt_enter();  // back: the arrow again
  EXPECT_FALSE(pointer_drawn);
  EXPECT_EQ(system_cursor_count, 0);
}

}  // namespace
