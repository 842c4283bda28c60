// The main loop and the frame grid on the headless host's virtual clock: what one pass does in
// each state of the window for the game's and the editor's loop, the calibration and the pacing
// (also across the counter's wrap), and the loop running until the flag is cleared.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/host/time_stamp.h"
#include "tests/platform/window_fixture.h"

namespace {

using namespace dxsystem;
using namespace window_testing;
namespace headless = dxsystem::host::headless;

int frames = 0;
void count_frame() { ++frames; }

class MainLoop : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    frames = 0;
  }
};

TEST_F(MainLoop, OnePassInEachStateOfTheWindow) {
  struct Case {
    const char* name;
    MainLoopVariant variant;
    bool active;
    bool hide;
    bool key_waiting;
    std::uint64_t slept_us;
    int frames;
    std::size_t keys;
    bool hidden_after;
  };
  const Case cases[] = {
      {"game, active, idle", GAME_MAIN_LOOP, true, false, false, 0, 1, 0, false},
      {"game, active, a key waiting", GAME_MAIN_LOOP, true, false, true, 0, 0, 1, false},
      {"game, inactive", GAME_MAIN_LOOP, false, false, false, 10000, 0, 0, false},
      {"game, inactive, a key waiting", GAME_MAIN_LOOP, false, false, true, 10000, 0, 1, false},
      {"game, F9 pressed", GAME_MAIN_LOOP, true, true, false, 10000, 1, 0, true},
      {"game, F9 pressed, a key waiting", GAME_MAIN_LOOP, true, true, true, 10000, 0, 1, false},
      {"editor, active, idle", EDITOR_MAIN_LOOP, true, false, false, 0, 1, 0, false},
      {"editor, inactive", EDITOR_MAIN_LOOP, false, false, false, 0, 0, 0, false},
      {"editor, inactive, a key waiting", EDITOR_MAIN_LOOP, false, false, true, 0, 0, 1, false},
      {"editor, F9 pressed", EDITOR_MAIN_LOOP, true, true, false, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_TRUE(start());
    FrameHandler = count_frame;
    app_active_flag = c.active;
    hide_to_tray = c.hide;
    if (c.key_waiting) {
      headless::tap_key('A');  // a press and a release: one message per pass
    }
    const std::uint64_t before = headless::clock_microseconds();
    main_loop_pass(c.variant);
    EXPECT_EQ(headless::clock_microseconds() - before, c.slept_us);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(keys().size(), c.keys);
    EXPECT_EQ(win().show == host::model::ShowState::hidden, c.hidden_after);
    EXPECT_EQ(host::model::tray_icon_visible(), c.hidden_after);
    if (c.hidden_after) {
      EXPECT_FALSE(hide_to_tray);
    }
    stop();
    TearDown();
  }
}

TEST_F(MainLoop, CalibrationTakesATwentiethOfAHundredMilliseconds) {
  struct Case {
    const char* name;
    std::uint32_t clock_ms;  // where the virtual clock stands
    std::uint32_t step_us;   // what each counter reading moves it on
    std::uint32_t duration;
  };
  const Case cases[] = {
      {"exact clock", 0, 0, 5000},
      {"each reading costs 10 us", 0, 10, 5000},    // 100010 / 20, rounded down
      {"each reading costs 100 us", 0, 100, 5005},  // 100100 / 20
      {"across the counter's wrap", 4294967, 0, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset_window_host();
    headless::advance_clock(c.clock_ms);
    headless::set_time_stamp_step(c.step_us);
    EXPECT_EQ(calibrate_frame_duration(), c.duration);
    EXPECT_EQ(frame_duration, c.duration);
  }
}

// The frame's own work: the virtual clock moves on by that many microseconds.
void work(std::uint32_t us) {
  headless::set_time_stamp_step(us);
  host::window.time_stamp();
  headless::set_time_stamp_step(0);
}

TEST_F(MainLoop, AFrameLastsTheDurationUnlessItsWorkTakesLonger) {
  struct Case {
    const char* name;
    std::uint32_t clock_ms;
    std::uint32_t work_us;
    std::uint64_t length_us;
  };
  const Case cases[] = {
      {"no work", 0, 0, 5000},
      {"a little work", 0, 1200, 5000},
      {"just the duration", 0, 5000, 5000},
      {"more than the duration", 0, 7000, 7000},
      {"across the counter's wrap", 4294967, 1200, 5000},  // starts 296 us before the wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset_window_host();
    headless::set_time_stamp_step(0);
    headless::advance_clock(c.clock_ms);
    frame_duration = 5000;
    const std::uint64_t before = headless::clock_microseconds();
    const std::uint32_t start = frame_start();
    work(c.work_us);
    pace_frame(start);
    EXPECT_EQ(headless::clock_microseconds() - before, c.length_us);
  }
}

// A screen that paces like every frame routine and ends the run after 200 frames.
void paced_frame() {
  const std::uint32_t start = frame_start();
  work(300);
  if (++frames == 200) running = false;
  pace_frame(start);
}

TEST_F(MainLoop, TheLoopRunsOnTheGridUntilTheRunningFlagIsCleared) {
  ASSERT_TRUE(start());
  headless::set_time_stamp_step(0);
  calibrate_frame_duration();
  FrameHandler = paced_frame;
  const std::uint64_t before = headless::clock_microseconds();
  run_main_loop(GAME_MAIN_LOOP);
  EXPECT_EQ(frames, 200);
  EXPECT_EQ(headless::clock_microseconds() - before, 1000000u);  // 200 frames a second
  EXPECT_FALSE(running);
  stop();
}

TEST_F(MainLoop, ClosingTheWindowEndsTheLoopAfterTheMessagesBeforeIt) {
  for (const MainLoopVariant variant : {GAME_MAIN_LOOP, EDITOR_MAIN_LOOP}) {
    SetUp();
    ASSERT_TRUE(start());
    FrameHandler = count_frame;
    headless::tap_key('A');
    headless::close();
    run_main_loop(variant);
    EXPECT_EQ(frames, 0);
    const std::vector<KeyEvent> want = {{'A', 0}, {'A', 1}};
    EXPECT_EQ(keys(), want);
    EXPECT_FALSE(running);
    stop();
    TearDown();
  }
}

// The SDL host's wait sleeps most of the frame: it must still never end it early, whether the
// rest is longer than its spin margin, shorter, nothing, or the start lies in the future.
TEST_F(MainLoop, TheSdlHostNeverEndsAFrameEarly) {
  host::select_host(host::HostKind::sdl);
  const std::uint32_t ms = static_cast<std::uint32_t>(SDL_GetPerformanceFrequency() / 1000);
  struct Case {
    const char* name;
    std::int32_t start_offset;  // ticks from now
    std::uint32_t duration;
  };
  const Case cases[] = {
      {"a whole frame", 0, 5 * ms},
      {"less than the margin", 0, ms / 2},
      {"nothing", 0, 0},
      {"already over", -static_cast<std::int32_t>(6 * ms), 5 * ms},
      {"a start ahead of the counter", static_cast<std::int32_t>(ms), 3 * ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t start = frame_start() + static_cast<std::uint32_t>(c.start_offset);
    host::window.wait_for_time_stamp(start, c.duration);
    EXPECT_GE(host::stamp_distance(frame_start(), start), c.duration);
  }
  host::select_host(host::HostKind::headless);
}

}  // namespace
