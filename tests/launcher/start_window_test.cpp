// The start window on the headless host: where it opens, the slide, what a repaint shows, every
// hot area in both panels, the pages and the read-me given to the desktop's opener, the cursor.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "launcher/hot_areas.h"
#include "launcher/web_pages.h"
#include "tests/launcher/launcher_fixture.h"
#include "tools/databuild/pictures/launcher.h"

namespace {

using launcher::state;
using launcher_testing::editor_calls;
using launcher_testing::game_calls;
using launcher_testing::LauncherTest;
namespace host = dxsystem::host;

// Handles what waits without letting the slide move on.
void dispatch_waiting() {
  // Looking before taking means get_message() is called only when something waits, so an empty
  // queue ends the loop instead of starting a wait. SlideStep() is not called here, so a slide
  // that a message starts stays at its first position.
  dxsystem::Msg m;
  while (host::window.peek_message(m, 0) && host::window.get_message(m, 0)) host::window.dispatch_message(m);
}

// Sends the press alone and handles it at once, so a test can look at the state before the slide's
// first step. `n` counts from 1, as the area numbers do.
void press_area(int n) {
  const auto& a = launcher::HOT_AREAS[static_cast<std::size_t>(n - 1)];
  host::headless::mouse(dxsystem::WM_LBUTTONDOWN, (a.left + a.right) / 2, (a.top + a.bottom) / 2);
  dispatch_waiting();
}

TEST(HotAreas, AreFoundToTheirEdgesAndOnlyInTheirPanels) {
  struct Case {
    std::int32_t x, y;
    std::uint8_t panel;
    // The expected area number, 0 for none.
    int area;
  };
  // Both edges belong to an area. Area 1 runs from (26, 36) to (202, 65), so (202, 65) is inside
  // while (25, 36) and (202, 66) are not. The panel decides where areas overlap: (284, 203) is
  // area 5 on panel 1 and area 8 on panel 2.
  const Case cases[] = {
      {26, 36, 1, 1},    {202, 65, 2, 1},   {25, 36, 1, 0},   {202, 66, 1, 0},  // panel 1's corners, just outside
      {13, 112, 1, 2},   {212, 141, 2, 2},  {50, 183, 2, 3},  {181, 214, 1, 3}, {49, 331, 1, 4}, {181, 361, 2, 4},
      {235, 158, 1, 5},  {334, 248, 1, 5},  {240, 240, 2, 0},  // play: nothing on panel 2
      {372, 264, 1, 6},  {459, 358, 1, 6},  {458, 300, 2, 0},  // editor: nothing on panel 2
      {273, 143, 2, 7},  {446, 174, 2, 7},  {359, 158, 1, 0},  // the pages: nothing on panel 1
      {262, 183, 2, 8},  {284, 203, 2, 8},  {284, 203, 1, 5},  // play's area and a page's overlap
      {270, 225, 2, 9},  {261, 267, 2, 10}, {456, 298, 2, 10}, {269, 309, 2, 11}, {262, 350, 2, 12},
      {455, 382, 2, 12}, {455, 383, 2, 0},  {0, 0, 1, 0},      {499, 399, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(launcher::HotAreaAt(c.x, c.y, c.panel), c.area) << c.x << "," << c.y << " on panel " << int{c.panel};
}

TEST(HotAreas, AreWhereTheDataSetDrawsItsButtons) {
  const auto& drawn = databuild::launcher_hot_areas();
  // Fatal, because the loop uses one index for both lists. They must also agree in order, not just
  // in content.
  ASSERT_EQ(drawn.size(), launcher::HOT_AREAS.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const auto& a = launcher::HOT_AREAS[i];
    const auto& d = drawn[i];
    SCOPED_TRACE(d.label);
    // `panel` is widened to int because std::array deduces its type from elements that must all
    // have the same one. The outer parentheses keep the macro from splitting its arguments at the
    // commas inside the braces.
    EXPECT_EQ((std::array{a.left, a.top, a.right, a.bottom, int{a.panel}}),
              (std::array{d.left, d.top, d.right, d.bottom, d.panel}));
  }
}

TEST_F(LauncherTest, TheWindowOpensCentredAndPanel1SlidesUpInto132Steps) {
  // Opening the window writes to the boot log, so the log is opened first. Without a banner the
  // file holds just the lines compared at the end.
  dxsystem::open_boot_log("DATA\\bootlog_sc.txt", dxsystem::LogBanner::none);
  ASSERT_TRUE(launcher::OpenStartWindow());
  const host::model::ModelWindow& w = host::model::window();
  EXPECT_EQ(w.class_name, "Start Center");
  EXPECT_EQ(w.title, "Start Center");
  EXPECT_EQ(w.style, dxsystem::WS_POPUP);
  // 500 by 400 pixels around the point (512, 384), the middle of a 1024 by 768 screen: (1024 -
  // 500) / 2 = 262 and (768 - 400) / 2 = 184.
  EXPECT_EQ(w.outer, (host::Rect{262, 184, 762, 584}));
  EXPECT_EQ(w.show, host::model::ShowState::normal);
  dispatch_waiting();  // the first paint
  int steps = 0;
  std::int32_t y = launcher::SLIDE_START_Y;
  while (state.sliding) {
    launcher::SlideStep();
    // The call that ends the slide is not counted as a step, so SlideStep() runs once more than
    // `steps` says.
    if (!state.sliding) break;
    ++steps;
    // Each step moves the panel up by 2 pixels. The slide starts at 400, the height of the window,
    // and 132 steps cover 264 pixels, which brings the panel to 136.
    y -= 2;
    ASSERT_EQ(state.panel_y, y);
  }
  EXPECT_EQ(steps, 132);
  EXPECT_EQ(state.panel_y, launcher::PANEL_REST_Y);
  EXPECT_TRUE(panel_shown_at("MAIN_R", launcher::PANEL_REST_Y));
  // Points beside the resting panel and, with (300, 135), in the row just above it.
  for (auto [x, yy] : {std::pair{10, 10}, {222, 399}, {300, 135}, {499, 0}}) EXPECT_TRUE(background_shown(x, yy)) << x << "," << yy;
  // Closed before it is read, so that the file is complete.
  dxsystem::close_boot_log();
  EXPECT_EQ(folder.read_text("Data/bootlog_sc.txt"), "checkpoint 1\r\ncheckpoint 2\r\ncheckpoint 3\r\npaint!!!\r\n");
}

TEST_F(LauncherTest, ARepaintDuringTheSlideShowsPanel1AtRestAndPanel2WhereItHasGot) {
  open_settled();
  struct Case {
    int area;
    const char* panel;
    // Where the repaint must draw the panel, which need not be state.panel_y: panel 1 is painted
    // at its resting place even while its slide is only at 320.
    std::int32_t painted_y;
  };
  // From panel 1 to panel 2, then back to panel 1 while panel 2 still slides.
  for (const Case& c : {Case{2, "COMMUN_R", 320}, Case{1, "MAIN_R", launcher::PANEL_REST_Y}}) {
    SCOPED_TRACE(c.panel);
    // The second press comes while panel 2 is still at 320 and starts a new slide from the bottom,
    // so the same 40 steps lead to 320 again.
    press_area(c.area);
    ASSERT_TRUE(state.sliding);
    // 40 steps of 2 pixels are 80, from 400 up to 320.
    for (int i = 0; i < 40; ++i) launcher::SlideStep();
    ASSERT_EQ(state.panel_y, 320);
    host::headless::expose();
    dispatch_waiting();
    EXPECT_TRUE(panel_shown_at(c.panel, c.painted_y));
    // The panel's last row fills the window's bottom row; above the panel, the background.
    const host::Bitmap p = host::load_bitmap_resource(c.panel);
    // The mask drops the top byte of the picture's pixel, so only the colour is compared.
    EXPECT_EQ(host::model::window_picture().at(launcher::PANEL_X + 100, 399), p.at(100, p.height - 1) & 0xFFFFFF);
    EXPECT_TRUE(background_shown(400, c.painted_y - 1));
  }
  // The interrupted slide must still run to its end with the panel it was changed to.
  settle();
  EXPECT_TRUE(panel_shown_at("MAIN_R", launcher::PANEL_REST_Y));
}

TEST_F(LauncherTest, TheShownPanelsAreaDoesNotRestartTheSlide) {
  open_settled();
  for (int area : {1, 2, 2}) {
    // Worked out before the press, which itself changes current_panel. From panel 1, area 1
    // changes nothing, area 2 starts a slide, and area 2 again changes nothing.
    const bool changes = (area == 2) != (state.current_panel == 2);
    press_area(area);
    EXPECT_EQ(state.sliding, changes) << "area " << area;
    // No step has run since the press, so a new slide is still exactly at its start.
    EXPECT_EQ(state.panel_y, changes ? launcher::SLIDE_START_Y : launcher::PANEL_REST_Y);
    settle();
  }
}

TEST_F(LauncherTest, EachAreaDoesWhatItSaysInItsPanelAndNothingInTheOther) {
  enum class Outcome { nothing, panel_1, panel_2, opens, close, play, editor };
  struct Case {
    std::uint8_t panel;
    std::int32_t x, y;
    Outcome outcome;
    const char* address;  // for opens: after "http://127.0.0.1:8040", or "readme"
  };
  // The same points are tried on both panels. (359, 158) does nothing on panel 1 and opens the
  // message board's address on panel 2; (115, 198) opens the read-me on either. The areas at (359,
  // 198) and (358, 240) share one address.
  const Case cases[] = {
      {1, 114, 50, Outcome::nothing, nullptr},   {1, 112, 126, Outcome::panel_2, nullptr},
      {1, 115, 198, Outcome::opens, "readme"},   {1, 115, 346, Outcome::close, nullptr},
      {1, 284, 203, Outcome::play, nullptr},     {1, 415, 311, Outcome::editor, nullptr},
      {1, 359, 158, Outcome::nothing, nullptr},  {1, 359, 198, Outcome::nothing, nullptr},
      {1, 358, 240, Outcome::nothing, nullptr},  {1, 358, 282, Outcome::nothing, nullptr},
      {1, 357, 319, Outcome::nothing, nullptr},  {1, 358, 366, Outcome::nothing, nullptr},
      {1, 5, 5, Outcome::nothing, nullptr},
      {2, 114, 50, Outcome::panel_1, nullptr},   {2, 112, 126, Outcome::nothing, nullptr},
      {2, 115, 198, Outcome::opens, "readme"},   {2, 115, 346, Outcome::close, nullptr},
      {2, 240, 240, Outcome::nothing, nullptr},  {2, 458, 300, Outcome::nothing, nullptr},
      {2, 359, 158, Outcome::opens, "/tumblix/index.shtml#mboard"},
      {2, 359, 198, Outcome::opens, "/tumblix/demo.cgi"},
      {2, 358, 240, Outcome::opens, "/tumblix/demo.cgi"},
      {2, 358, 282, Outcome::opens, "/tumblix/skins/"},
      {2, 357, 319, Outcome::opens, "/tumblix/boards/"},
      {2, 358, 366, Outcome::opens, "/updates/updates.cgi?TUMBLIX=b138"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " on panel " + std::to_string(c.panel));
    // An outcome such as close or play ends the launcher, so every case needs a fresh one.
    TearDown();
    SetUp();
    open_settled();
    // The window opens on panel 1, so panel 2 has to be reached by a click of its own.
    if (c.panel == 2) click_area(2);
    // Counted from here, so that addresses opened earlier cannot be taken for this click's.
    const std::size_t opened_before = host::model::opened_addresses().size();
    click(c.x, c.y);
    const bool ends = c.outcome == Outcome::close || c.outcome == Outcome::play || c.outcome == Outcome::editor;
    EXPECT_EQ(state.running, !ends);
    // A click on play is only recorded as pending, while the editor has already been called by the
    // time the click is handled.
    EXPECT_EQ(state.pending == launcher::PendingAction::play, c.outcome == Outcome::play);
    // The panel expected afterwards: 1 or 2 when the click switches panels, otherwise the one the
    // case began with.
    const std::uint8_t panel = c.outcome == Outcome::panel_1 ? 1 : c.outcome == Outcome::panel_2 ? 2 : c.panel;
    EXPECT_EQ(state.current_panel, panel);
    ASSERT_EQ(editor_calls().size(), c.outcome == Outcome::editor ? 1u : 0u);
    if (c.outcome == Outcome::editor) {
      EXPECT_TRUE(editor_calls()[0].launcher_window_gone);
    }
    const auto& opened = host::model::opened_addresses();
    ASSERT_EQ(opened.size() - opened_before, c.outcome == Outcome::opens ? 1u : 0u);
    if (c.outcome == Outcome::opens) {
      const std::string expected = std::string(c.address) == "readme"
                                       ? "file://" + (folder.path() / "docs" / "readme.html").string()
                                       : std::string("http://127.0.0.1:8040") + c.address;
      EXPECT_EQ(opened.back(), expected);
    }
    // The editor is entered after the launcher's window has gone, so there is no show state to
    // check for it.
    if (c.outcome != Outcome::editor) {
      EXPECT_EQ(host::model::window().show == host::model::ShowState::minimised, c.outcome == Outcome::opens);
    }
    EXPECT_TRUE(game_calls().empty());  // the game starts only once the loop has ended
  }
}

TEST_F(LauncherTest, PagesGoToTheServerTheOnlineSettingNames) {
  struct Case {
    const char* settings;
    std::optional<std::string> address;
  };
  // Comment lines, CR LF and spaces around "=" are accepted, and a name without a port gives an
  // address without one. A name with a space or "!" and an empty name give no address.
  const Case cases[] = {
      {"server=games.example:8080\n", "http://games.example:8080/tumblix/skins/"},
      {"# ours\r\nserver = play.example\r\n", "http://play.example/tumblix/skins/"},
      {"server=bad host!\n", std::nullopt},
      {"server=\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // The file changes between calls with nothing reopened, so PageAddress() has to read the
    // setting afresh each time.
    folder.write("Data/online.cfg", c.settings);
    EXPECT_EQ(launcher::PageAddress(launcher::SKINS_PAGE), c.address);
  }
  // With no usable server a click opens nothing and leaves the window as it was.
  open_settled();
  // The file still holds the last case's empty server name, and these clicks depend on it; a
  // usable case placed last would break them. Area 10 exists on panel 2 only, hence the click on
  // area 2 first.
  click_area(2);
  click_area(10);
  EXPECT_TRUE(host::model::opened_addresses().empty());
  EXPECT_EQ(host::model::window().show, host::model::ShowState::normal);
}

TEST(WebPages, FileAddressesAreEscaped) {
  testing_support::TempGameFolder folder;
  const std::string base = "file://" + folder.path().string();
  EXPECT_EQ(launcher::FileAddress("docs/readme.html"), base + "/docs/readme.html");
  // Backslashes become slashes and the rest is escaped byte by byte: a space is %20, "#" is %23
  // and "%" is %25. So "#2%" turns into "%232%25", where the middle 2 is the plain digit.
  EXPECT_EQ(launcher::FileAddress("docs\\my read me#2%.html"), base + "/docs/my%20read%20me%232%25.html");
  // Characters beyond ASCII are escaped as their UTF-8 bytes, here C3 A9 for each accented letter.
  EXPECT_EQ(launcher::FileAddress("docs/\xC3\xA9t\xC3\xA9.html"), base + "/docs/%C3%A9t%C3%A9.html");
}

TEST_F(LauncherTest, OpeningAPageMinimisesTheLauncherWhichCanBeRestoredAndUsed) {
  open_settled();
  click_area(2);
  click_area(12);
  EXPECT_EQ(host::model::window().show, host::model::ShowState::minimised);
  EXPECT_TRUE(state.running);
  // A pass that returned true here would mean the minimised launcher still finds work to do.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(launcher::LoopPass()) << "it waits, minimised";
  host::headless::restore();
  settle();
  EXPECT_EQ(host::model::window().show, host::model::ShowState::normal);
  EXPECT_TRUE(panel_shown_at("COMMUN_R", launcher::PANEL_REST_Y)) << "repainted on restoring";
  // Play works on panel 1 only, so the panel is changed back before area 5 is clicked.
  click_area(1);
  click_area(5);
  EXPECT_FALSE(state.running);
  EXPECT_EQ(state.pending, launcher::PendingAction::play);
}

TEST_F(LauncherTest, TheHandShowsOverTheAreasOfTheShownPanel) {
  open_settled();
  struct Case {
    std::uint8_t panel;
    std::int32_t x, y;
    host::CursorHandle cursor;
  };
  // The cursor follows the shown panel: (359, 158) gives the arrow on panel 1 and the hand on
  // panel 2, and the play area at (240, 240) gives the arrow on panel 2.
  const Case cases[] = {
      {1, 284, 203, dxsystem::IDC_HAND}, {1, 5, 5, dxsystem::IDC_ARROW},     {1, 359, 158, dxsystem::IDC_ARROW},
      {1, 115, 346, dxsystem::IDC_HAND}, {2, 240, 240, dxsystem::IDC_ARROW}, {2, 359, 158, dxsystem::IDC_HAND},
      {2, 114, 50, dxsystem::IDC_HAND},  {2, 222, 140, dxsystem::IDC_ARROW},
  };
  for (const Case& c : cases) {
    // The number of the panel is also the number of the area that shows it. An unneeded click is
    // left out.
    if (state.current_panel != c.panel) click_area(c.panel);
    host::headless::mouse(dxsystem::WM_MOUSEMOVE, c.x, c.y);
    settle();
    EXPECT_EQ(host::model::cursor_shape(), c.cursor) << c.x << "," << c.y << " on panel " << int{c.panel};
  }
}

TEST_F(LauncherTest, KeysDoNothingAndClosingTheWindowEndsTheLauncher) {
  open_settled();
  // The cast on 'P' gives the list a single element type, which the loop over the braces needs.
  for (std::uint32_t key : {dxsystem::VK_ESCAPE, dxsystem::VK_RETURN, dxsystem::VK_SPACE, std::uint32_t{'P'}})
    host::headless::tap_key(key);
  settle();
  EXPECT_TRUE(state.running);
  EXPECT_EQ(state.current_panel, 1);
  host::headless::close();
  settle();
  EXPECT_FALSE(state.running);
  // Closing leaves nothing pending, so the game is not entered once the loop ends.
  EXPECT_EQ(state.pending, launcher::PendingAction::none);
}

}  // namespace
