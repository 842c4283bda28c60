// Display-mode changes and activation on the headless host: Alt+Enter both ways, the maximise
// button, desktop changes of size and depth, switching away and back with lost surfaces, and the
// failure paths with last_DRX_error.
#include <gtest/gtest.h>

#include "platform/host/dx_result.h"
#include "tests/platform/window_fixture.h"

namespace {

using namespace dxsystem;
using namespace window_testing;
namespace headless = dxsystem::host::headless;
using host::model::ShowState;

class ModeChange : public WindowTest {
 protected:
  // The game's images: numbers below 4005 are rebuilt by check_image_list, 4005 and up are not.
  void load_images() {
    make_test_image(1);
    make_test_image(2);
    make_test_image(4005);
    reloads().clear();
  }
};

TEST_F(ModeChange, OnADesktopOfTheGamesSizeAltEnterDoesNothing) {
  headless::set_desktop(800, 600, 16);
  ASSERT_TRUE(start());
  ASSERT_FALSE(win_fs);
  const auto levels = headless::cooperative_levels().size();
  alt_enter();
  EXPECT_FALSE(win_fs);
  EXPECT_EQ(headless::cooperative_levels().size(), levels);
  EXPECT_TRUE(message_guard_free);
  stop();
  const std::string log = boot_log();
  EXPECT_NE(log.find("IDM_TOGGLEFULLSCREEN...\r\nSCR - "), std::string::npos) << log;
}

TEST_F(ModeChange, AltEnterGoesFullScreenAndBackToTheOldPlaceRepaintingAtTheNextPaint) {
  ASSERT_TRUE(start());
  headless::move_client(203, 144);
  pump();
  EXPECT_EQ(primary_rect, (Rect{203, 144, 1003, 744}));
  const Rect windowed_at = win().outer;
  repaints().clear();

  alt_enter();
  EXPECT_FALSE(win_fs);
  EXPECT_EQ(app_win_rect, windowed_at);
  EXPECT_EQ(win().style, WS_POPUP);
  EXPECT_TRUE(win().topmost);
  EXPECT_EQ(headless::current_mode(), (ModeRecord{800, 600, 16}));
  EXPECT_EQ(win().cooperative_level, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  EXPECT_FALSE(primary_surface->clipper);
  // The toggle itself draws nothing; the paint it causes redraws through the request.
  EXPECT_EQ(repaint_kinds(), std::vector<std::uint8_t>{2});
  EXPECT_FALSE(repaint_request);
  EXPECT_TRUE(drawing_enabled);

  repaints().clear();
  alt_enter();
  EXPECT_TRUE(win_fs);
  EXPECT_EQ(win().outer, windowed_at);
  EXPECT_EQ(win().style, WINDOWED_STYLE);
  EXPECT_FALSE(win().topmost);
  EXPECT_EQ(headless::current_mode(), headless::desktop_mode());
  EXPECT_EQ(win().cooperative_level, DDSCL_NORMAL);
  EXPECT_EQ(primary_rect, (Rect{203, 144, 1003, 744}));
  EXPECT_TRUE(primary_surface->clipper);
  EXPECT_EQ(repaint_kinds(), std::vector<std::uint8_t>{2});
  EXPECT_EQ(last_DRX_error, 0u);
  EXPECT_TRUE(message_guard_free);
}

TEST_F(ModeChange, AltEnterBetweenDepthsRebuildsEveryImage) {
  headless::set_desktop(1024, 768, 32);
  ASSERT_TRUE(start());
  load_images();
  EXPECT_EQ(put_frame_blend, put_frame_blend32);
  alt_enter();
  EXPECT_EQ(screen_format, host::FORMAT_565);
  EXPECT_EQ(put_frame_blend, put_frame_blend16);
  EXPECT_EQ(reloads(), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_FALSE(dd_release);
  EXPECT_EQ(image_slot(slots()[1])->sheet->format, host::FORMAT_565);
  reloads().clear();
  alt_enter();
  EXPECT_EQ(put_frame_blend, put_frame_blend32);
  EXPECT_EQ(reloads(), (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(ModeChange, TheMaximiseButtonGoesFullScreen) {
  ASSERT_TRUE(start());
  repaints().clear();
  headless::maximise();
  pump();
  EXPECT_FALSE(win_fs);
  EXPECT_EQ(win().style, WS_POPUP);
  EXPECT_EQ(headless::current_mode(), (ModeRecord{800, 600, 16}));
  EXPECT_EQ(win().cooperative_level, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  ASSERT_FALSE(repaints().empty());
  EXPECT_EQ(repaints()[0].kind, 2);
  EXPECT_TRUE(repaints()[0].inside_redraw);
  // Back to a window only with Alt+Enter.
  alt_enter();
  EXPECT_TRUE(win_fs);
  EXPECT_EQ(win().show, ShowState::normal);
}

TEST_F(ModeChange, DesktopChangesWhileWindowed) {
  struct Case {
    std::uint32_t w, h, depth;
    bool full_screen;
    bool minimised;
    bool enable_fs;
    std::vector<std::uint8_t> repaints;
  };
  const Case cases[] = {
      {800, 600, 16, true, false, true, {}},          // the game's size: full screen
      {640, 480, 32, true, false, true, {}},          // smaller: full screen
      {1280, 1024, 8, false, true, false, {}},        // larger but shallow: minimised
      {1280, 1024, 16, false, false, true, {1}},      // larger: stays windowed, redrawn
      {1280, 1024, 32, false, false, true, {1}},      // and deeper: the images rebuilt too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.depth);
    SetUp();
    ASSERT_TRUE(start());
    load_images();
    repaints().clear();
    headless::change_display(c.w, c.h, c.depth);
    pump();
    EXPECT_EQ(active_mode, (ModeRecord{c.w, c.h, c.depth}));
    EXPECT_EQ(previous_mode, (ModeRecord{1024, 768, 16}));
    EXPECT_EQ(win_fs, !c.full_screen);
    EXPECT_EQ(win().show == ShowState::minimised, c.minimised);
    EXPECT_EQ(enable_FS, c.enable_fs);
    if (c.full_screen) {
      EXPECT_EQ(headless::current_mode(), (ModeRecord{800, 600, 16}));
    }
    // Kind 1 from the display change; a switch to full screen or a minimised game draws nothing yet.
    std::vector<std::uint8_t> kinds = repaint_kinds();
    if (c.full_screen) kinds.erase(std::remove(kinds.begin(), kinds.end(), 2), kinds.end());  // its next paint
    EXPECT_EQ(kinds, c.repaints);
    if (c.depth == 32 && !c.full_screen) {
      EXPECT_EQ(put_frame_blend, put_frame_blend32);
      EXPECT_EQ(reloads(), (std::vector<std::uint32_t>{1, 2}));
      EXPECT_EQ(image_slot(slots()[2])->sheet->format, host::FORMAT_888_32);
    }
    if (c.depth == 16 && !c.full_screen) {
      // Lost by the change, so rebuilt all the same.
      EXPECT_EQ(reloads(), (std::vector<std::uint32_t>{1, 2}));
    }
    EXPECT_TRUE(message_guard_free);
    TearDown();
  }
}

TEST_F(ModeChange, AShallowDesktopKeepsTheGameFullScreenUntilItIsDeepAgain) {
  ASSERT_TRUE(start());
  headless::change_display(1280, 1024, 8);
  pump();
  ASSERT_FALSE(enable_FS);
  ASSERT_EQ(win().show, ShowState::minimised);
  // Coming back while the desktop cannot host the window: full screen.
  headless::restore();
  pump();
  EXPECT_FALSE(win_fs);
  EXPECT_EQ(headless::current_mode(), (ModeRecord{800, 600, 16}));
  // Alt+Enter to a window is refused: the game minimises instead.
  alt_enter();
  EXPECT_TRUE(win_fs);
  EXPECT_EQ(win().show, ShowState::minimised);
  EXPECT_FALSE(app_active_flag);
  // A deep desktop again: the window comes back where it was.
  headless::change_display(1280, 1024, 16);
  pump();
  EXPECT_TRUE(enable_FS);
  EXPECT_TRUE(win_fs);
  EXPECT_EQ(win().style, WINDOWED_STYLE);
  EXPECT_EQ(win().outer, app_win_rect);
  EXPECT_EQ(primary_rect.width(), 800);
  EXPECT_EQ(primary_rect.height(), 600);
}

TEST_F(ModeChange, AMinimisedGameRedrawsAtItsNextActivationNotAtTheDisplayChange) {
  ASSERT_TRUE(start());
  headless::minimise();
  pump();
  EXPECT_FALSE(app_active_flag);
  EXPECT_FALSE(drawing_enabled);
  repaints().clear();
  headless::change_display(1280, 1024, 32);
  pump();
  EXPECT_TRUE(repaints().empty());
  headless::restore();
  pump();
  EXPECT_EQ(repaint_kinds(), std::vector<std::uint8_t>{2});
  EXPECT_TRUE(app_active_flag);
  EXPECT_TRUE(drawing_enabled);
}

TEST_F(ModeChange, SwitchingAwayAndBackRebuildsLostImagesAndRepaints) {
  ASSERT_TRUE(start(0));
  load_images();
  headless::switch_away(true);
  pump();
  EXPECT_FALSE(app_active_flag);
  EXPECT_FALSE(drawing_enabled);
  repaints().clear();
  headless::activate(true);
  pump();
  EXPECT_TRUE(app_active_flag);
  EXPECT_TRUE(drawing_enabled);
  EXPECT_FALSE(win_fs);
  EXPECT_EQ(headless::current_mode(), (ModeRecord{800, 600, 16}));
  EXPECT_EQ(reloads(), (std::vector<std::uint32_t>{1, 2}));
  ASSERT_FALSE(repaints().empty());
  EXPECT_EQ(repaints()[0].kind, 2);
  EXPECT_TRUE(repaints()[0].inside_redraw);
  // The image numbered 4005 was not rebuilt: it keeps its (lost) sheet.
  EXPECT_NE(image_slot(slots()[4005]), nullptr);

  // A switch that loses nothing rebuilds nothing.
  reloads().clear();
  headless::switch_away(false);
  headless::activate(true);
  pump();
  EXPECT_TRUE(reloads().empty());
}

TEST_F(ModeChange, AFailedRestoreAfterAltEnterIsFinal) {
  ASSERT_TRUE(start());
  headless::fail_surface_creations(1);
  alt_enter();
  EXPECT_EQ(last_DRX_error, 590u);
  EXPECT_TRUE(win_fs);
  EXPECT_EQ(win().show, ShowState::minimised);
  EXPECT_FALSE(app_active_flag);
  EXPECT_FALSE(drawing_enabled);
  EXPECT_TRUE(message_guard_free);
  // Every later activation minimises again, and the error stays.
  for (int i = 0; i < 2; ++i) {
    headless::restore();
    pump();
    EXPECT_EQ(win().show, ShowState::minimised);
    EXPECT_FALSE(app_active_flag);
    EXPECT_EQ(last_DRX_error, 590u);
  }
  stop();
  EXPECT_NE(boot_log().find("restore_surface failed (3) on stage 4"), std::string::npos);
}

TEST_F(ModeChange, AFailedRestoreAfterTheMaximiseButtonIsFinalToo) {
  ASSERT_TRUE(start());
  headless::fail_cooperative_levels(host::DDERR_GENERIC, 1);
  headless::maximise();
  pump();
  EXPECT_EQ(last_DRX_error, 590u);
  EXPECT_TRUE(win_fs);
  EXPECT_EQ(win().show, ShowState::minimised);
}

TEST_F(ModeChange, AFailedRestoreOnActivationIsRetriedAtTheNextActivation) {
  ASSERT_TRUE(start(0));
  load_images();
  headless::switch_away(true);
  pump();
  headless::fail_surface_creations(1);
  headless::activate(true);
  pump();
  EXPECT_EQ(win().show, ShowState::minimised);
  EXPECT_EQ(last_DRX_error, 0u);
  EXPECT_TRUE(surfaces_ready);
  repaints().clear();
  headless::restore();
  pump();
  EXPECT_TRUE(app_active_flag);
  EXPECT_EQ(win().show, ShowState::normal);
  EXPECT_EQ(headless::current_mode(), (ModeRecord{800, 600, 16}));
  EXPECT_EQ(reloads(), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_FALSE(repaints().empty());
}

TEST_F(ModeChange, MessagesOfAModeChangeInProgressFallThrough) {
  ASSERT_TRUE(start());
  // The guard is held by a handler: a nested activation, paint or display change is not handled.
  message_guard_free = false;
  repaints().clear();
  EXPECT_EQ(window_proc(app_window, WM_ACTIVATE, WA_ACTIVE, 0), 0);
  repaint_request = true;
  headless::expose();
  pump();
  window_proc(app_window, WM_DISPLAYCHANGE, 32, make_lparam(1280, 1024));
  EXPECT_TRUE(repaints().empty());
  EXPECT_EQ(active_mode, (ModeRecord{1024, 768, 16}));
  message_guard_free = true;
  // While a restore runs, surfaces_ready is false and the same holds.
  surfaces_ready = false;
  window_proc(app_window, WM_DISPLAYCHANGE, 32, make_lparam(1280, 1024));
  EXPECT_EQ(active_mode, (ModeRecord{1024, 768, 16}));
  surfaces_ready = true;
}

}  // namespace
