// Every menu screen with the default data set, pixel for pixel against the pictures checked in
// under screens/ (TUMBLIX_UPDATE_SCREENSHOTS=1 writes them anew; see tests/support/screenshots.h).
// Each screen is reached with the keys a player presses, on a configuration with three players
// (one of them with a name too long for the table) and some scores.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/menu_keys.h"
#include "game/puzzle/demo.h"
#include "platform/display/capture.h"
#include "tests/game/menu/game_menu_fixture.h"
#include "tests/support/screenshots.h"

namespace {

using namespace frontend;

// Fills a configuration with three players, scores and a stored demo, then drives the menus by key
// presses and compares the back buffer with one stored picture for each screen. The seeding runs
// before each test, so a change to any name, score or level there can alter several pictures at
// once. The table-driven test reopens the main menu before each entry's keys, while the last test
// swaps in the default configuration to reach the prompt for a first player.
class Screens : public menu_testing::GameMenuTest {
 protected:
  void SetUp() override {
    GameMenuTest::SetUp();
    add_players(3);
    assets::SetPlayerName(assets::configuration.entry(1, 1), "ANNA");
    assets::SetPlayerName(assets::configuration.entry(2, 1), "MAXIMILIAN OF TUMBLEWOOD");
    assets::SetPlayerName(assets::configuration.entry(3, 1), "BO 7");
    // One row for each player, one column for each of the first three levels; player 1 gets 3250 +
    // 1800 + 950 = 6000.
    const std::uint32_t scores[3][3] = {{3250, 1800, 950}, {2900, 0, 0}, {0, 0, 0}};
    const std::uint16_t reached[3] = {4, 2, 1};
    for (int p = 1; p <= 3; ++p) {
      assets::BoardEntry& e = assets::configuration.entry(p, 1);
      e.level_reached = reached[p - 1];
      for (int l = 0; l < 3; ++l) e.scores[static_cast<std::size_t>(l)] = scores[p - 1][l];
    }
    // The scores were written straight into the entries, so the ranking has to be worked out after
    // the loop.
    assets::RecomputeRanking();
    puzzle::DemoRecord demo{};
    puzzle::SaveDemo(demo, "ANNA", 2400, 4, 1);
  }
  // Each character's own code serves as its key code; the texts typed here hold only capital
  // letters and spaces.
  static void type(std::string_view text) {
    for (char c : text) press(static_cast<std::uint8_t>(c));
  }
  static void check(const char* name) {
    const std::filesystem::path expected =
        std::filesystem::path(TUMBLIX_SOURCE_DIR) / "tests" / "game" / "menu" / "screens" / (std::string(name) + ".png");
    // EXPECT rather than ASSERT, so one differing picture does not keep the later screens from
    // being compared.
    EXPECT_TRUE(testing_support::MatchesScreenshot(dxsystem::back_buffer_picture(), expected)) << name;
  }
};

TEST_F(Screens, EveryMenuScreen) {
  struct Screen {
    const char* name;
    std::function<void()> keys;  // from the main menu as it opens
  };
  const Screen screens[] = {
      {"main_menu", [] {}},
      {"hiscores", [] { press(KEY_DOWN), press(KEY_DOWN); }},
      {"options_skin", [] { press(KEY_DOWN), press(KEY_ENTER); }},
      {"options_skin_woodland", [] { press(KEY_DOWN), press(KEY_ENTER), press(KEY_RIGHT), frames(20); }},
      {"options_music_00",
       [] {
         // Set directly so that the single KEY_LEFT starts from 1. The loop does not restore it,
         // so the order of the entries matters.
         assets::configuration.music_volume = 1;
         press(KEY_DOWN), press(KEY_ENTER), press(KEY_DOWN), press(KEY_LEFT), frames(20);
       }},
      {"options_effects", [] { press(KEY_DOWN), press(KEY_ENTER), press(KEY_DOWN), press(KEY_DOWN); }},
      {"options_return", [] { press(KEY_DOWN), press(KEY_ENTER), press(KEY_UP), press(KEY_DOWN), press(KEY_DOWN), press(KEY_DOWN), press(KEY_DOWN); }},
      {"help_1", [] { press(KEY_UP), press(KEY_DOWN), press(KEY_DOWN), press(KEY_DOWN), press(KEY_ENTER); }},
      {"help_2", [] { press(KEY_DOWN), press(KEY_DOWN), press(KEY_DOWN), press(KEY_ENTER), press(KEY_ENTER); }},
      {"board_list", [] { press(KEY_ENTER); }},
      {"player_table", [] { press(KEY_ENTER), press(KEY_ENTER), press(KEY_DOWN); }},
      {"new_player",
       [] {
         // Three KEY_DOWN presses pass the three seeded players; with another number of players
         // this count must change too.
         press(KEY_ENTER), press(KEY_ENTER), press(KEY_DOWN), press(KEY_DOWN), press(KEY_DOWN), press(KEY_ENTER);
         type("ZOE THE ZEALOUS ZIGZAGGER");
         frames(20);
       }},
      {"level_panel", [] { press(KEY_ENTER), press(KEY_ENTER), press(KEY_ENTER), dxsystem::KeyHandler(KEY_LEFT, 0); }},
      {"level_panel_demo", [] { press(KEY_ENTER), press(KEY_ENTER), press(KEY_ENTER), press(KEY_DOWN), press(KEY_DOWN); }},
      {"exit_confirmation", [] { press(KEY_UP), press(KEY_DOWN), press(KEY_DOWN), press(KEY_DOWN), press(KEY_DOWN), press(KEY_ENTER); }},
  };
  for (const Screen& s : screens) {
    // Every key sequence counts from here; without it the keys would act on the previous entry's
    // screen.
    menu::EnterMainMenu();
    s.keys();
    check(s.name);
  }
}

TEST_F(Screens, TheFirstPlayerPrompt) {
  // Drops the players added in SetUp, so the two KEY_ENTER presses that otherwise open the player
  // table lead to the name prompt.
  assets::configuration = assets::DefaultConfiguration();
  press(KEY_ENTER);
  press(KEY_ENTER);
  type("SAM");
  frames(20);
  check("first_player");
}

}  // namespace
