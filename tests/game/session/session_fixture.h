// The whole game on the headless host: a game folder holding the staged data set (pictures,
// sounds, music, text) with a small fixture pack as the standard pack and a configuration with
// fixture players, the session started as PLAY_GAME starts it, the main loop stepped pass by
// pass on the virtual clock, and keys typed as a player types them. Until the menus are
// plugged in, the main menu's entry is the test's: it starts the game at once, or just counts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assets/config/configuration.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/pack_record.h"
#include "game/puzzle/rules.h"
#include "platform/host/png_capture.h"
#include "tests/support/scripted_loop.h"
#include "tests/support/temp_folder.h"

namespace session_testing {

// Three small levels, each solved by pushing a block against its twin:
//   level 1: the cursor starts on the left block; grab, push right.
//   level 2: the cursor walks one cell right first.
//   level 3: two pairs: the first as in level 1 (200 points), then the pair three rows below.
inline const std::vector<std::string> FIXTURE_LEVELS = {
    "##########\n#........#\n#...2.2..#\n##########\n#........#\n#........#\n"
    "#........#\n#........#\n#........#\n#........#\n#........#\n##########\n",
    "##########\n#........#\n#....3.3.#\n##########\n#........#\n#........#\n"
    "#........#\n#........#\n#........#\n#........#\n#........#\n##########\n",
    "##########\n#........#\n#...2.2..#\n##########\n#........#\n#...3.3..#\n"
    "##########\n#........#\n#........#\n#........#\n#........#\n##########\n",
};

// The key events that solve level 1 from its start, as a demo holds them.
inline const std::vector<puzzle::DemoEvent> LEVEL_1_SOLUTION = {
    {0, puzzle::KEY_CTRL, 0}, {1, puzzle::KEY_RIGHT, 0}, {2, puzzle::KEY_RIGHT, 1}, {3, puzzle::KEY_CTRL, 1}};

struct Player {
  Player(std::string n, std::uint16_t reached = 1, std::vector<std::uint32_t> s = {})
      : name(std::move(n)), level_reached(reached), scores(std::move(s)) {}
  std::string name;
  std::uint16_t level_reached;
  std::vector<std::uint32_t> scores;  // levels 1, 2, … of pack index 1
};

// The pieces of the harness, for the benchmarks too: the headless host back to its start and
// released again, the game folder, and PLAY_GAME's start-up and shutdown around the loop.
void ResetHost();
void ReleaseHost();
void MakeGameFolder(const std::filesystem::path& folder, const std::vector<Player>& players, bool default_pack,
                    std::uint32_t depth, bool user_pack);
void StartRun(bool start_game, std::uint8_t pack);
void StopRun();

class Session : public ::testing::Test, public testing_support::ScriptedLoop<dxsystem::GAME_MAIN_LOOP> {
 public:
  // Calls of the menus' entries.
  static int main_menu_entries;
  static int returns_to_main_menu;
  static int returns_to_level_selection;

 protected:
  void SetUp() override;
  void TearDown() override;

  // The game folder, emptied first: the staged data set, "data\lev.dat" replaced by the fixture
  // pack unless `default_pack` (and the fixture levels as the user pack "data\userpack.dat" with
  // `user_pack`), a configuration with these players unless none are given; a desktop of that depth.
  void make_folder(const std::vector<Player>& players, bool default_pack = false, std::uint32_t depth = 16,
                   bool user_pack = false);

  // PLAY_GAME's start-up and RunGame's set-up, the first player of make_folder's list as the
  // current player; the main menu's entry starts the game at pack index `pack` when
  // `start_game`, otherwise it only counts its calls.
  void start(bool start_game = true, std::uint8_t pack = 1);
  // Runs RunGame's end and the shutdown (TearDown does it for a test that stopped early, so the
  // sound thread never outlives the test).
  void stop();


  // Walks the cursor to (x, y) with arrow taps, one cell at a time.
  static bool walk_to(int x, int y);
  // Grabs the block under the cursor and pushes it one cell with `arrow`.
  static bool push(std::uint32_t arrow);
  // Writes the demo file of a level of the standard pack with these events.
  static void write_demo(int level, const std::vector<puzzle::DemoEvent>& events, std::uint32_t score = 1000);
  // Solves a level of the fixture pack and runs until the tally has started.
  static bool solve_fixture_level(int level);
  // Runs the tally to "Press any key" (skipping the count with a key when asked).
  static bool run_tally_to_end(bool skip = false);

  // Whether an effect was started since the last look; every effect is stopped, so the next
  // look sees only new starts.
  static bool heard(int effect);
  static void hush();

  // The screen's own pixels, in its format (cheap to take and to compare every frame).
  static std::vector<std::uint8_t> screen_pixels();
  // The screen as the player sees it, or a part of it.
  static dxsystem::host::RgbImage screen();
  static dxsystem::host::RgbImage screen(int left, int top, int width, int height);
  // Compares with tests/game/session/screenshots/NAME.png, pixel for pixel. With the environment
  // variable TUMBLIX_UPDATE_SCREENSHOTS=1 the picture is written there instead (review it!);
  // on a difference the actual picture is written beside the test binary.
  static void expect_screenshot(const std::string& name, const dxsystem::host::RgbImage& picture);

  std::string read(const std::string& name) const { return folder.read_text(name); }
  static assets::BoardEntry& entry(int player, int pack = 1) { return assets::configuration.entry(player, pack); }
  // The entry of the player who plays (the first of make_folder's list).
  static assets::BoardEntry& playing(int pack = 1) { return entry(assets::current_player + 1, pack); }

  testing_support::TempGameFolder folder;

 private:
  bool started_ = false;
};

}  // namespace session_testing
