// The whole way a user takes on the real programs under the virtual X server: the launcher, started
// from another folder, opens the editor; a new level is drawn with real key presses, saved with "S"
// (a second launcher, tried meanwhile, ends with exit code 1), and the editor left; then the
// launcher, started again, starts the game, which lists the level under "User boards" and shows it
// when its level 1 starts. Screenshots of each step are kept as the test's outputs
// (tests/launcher/outputs/editor_desktop/). Everything waits for what the programs do — windows,
// files, what the screen shows — never for a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "assets/codec/codec.h"
#include "assets/config/configuration.h"
#include "assets/files/game_folder.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/pack_record.h"
#include "launcher/hot_areas.h"
#include "platform/system/dx_state.h"
#include "tests/launcher/program_run.h"
#include "tests/support/x11_screen.h"

namespace {

using program_testing::ProgramRun;
using Screen = dxsystem::host::RgbImage;

// Walls along row 4 and two blocks of colour 2 on them, at (5, 3) and (7, 3).
const std::string LEVEL =
    "..........\n..........\n....2.2...\n##########\n..........\n..........\n"
    "..........\n..........\n..........\n..........\n..........\n..........\n";

void click_area(const ProgramRun& run, const std::string& window, launcher::Action action) {
  for (const launcher::HotArea& a : launcher::HOT_AREAS)
    if (a.action == action) run.click(window, (a.left + a.right) / 2, (a.top + a.bottom) / 2);
}

// Where the window's client area lies on the screen.
struct Origin {
  int x = 0, y = 0;
};
Origin origin_of(const std::string& window) {
  Origin o;
  if (FILE* pipe = ::popen(("xdotool getwindowgeometry --shell " + window + " 2>/dev/null").c_str(), "r")) {
    char line[128];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
      std::sscanf(line, "X=%d", &o.x);
      std::sscanf(line, "Y=%d", &o.y);
    }
    ::pclose(pipe);
  }
  return o;
}

// Whether two board cells show the same picture (the board's cell (1, 1) is at (333, 55)).
bool same_cells(const Screen& s, Origin o, int x1, int y1, int x2, int y2) {
  for (int dy = 0; dy < 40; ++dy)
    for (int dx = 0; dx < 40; ++dx)
      if (x11_screen::pixel_at(s, o.x + 333 + 40 * (x1 - 1) + dx, o.y + 55 + 40 * (y1 - 1) + dy) !=
          x11_screen::pixel_at(s, o.x + 333 + 40 * (x2 - 1) + dx, o.y + 55 + 40 * (y2 - 1) + dy))
        return false;
  return true;
}

// The level as a board shows it: a wall row (its two ends alike, unlike the cell below), the
// right block unlike the empty cell above it, an empty cell beside it like the one above.
bool shows_level(const Screen& s, Origin o) {
  return same_cells(s, o, 1, 4, 10, 4) && !same_cells(s, o, 1, 4, 1, 5) && !same_cells(s, o, 7, 3, 7, 2) &&
         same_cells(s, o, 8, 3, 8, 2);
}

// The title plate holds more than the black of a cleared screen once a menu has been drawn.
bool drawn(const Screen& s, Origin o) { return x11_screen::pixel_at(s, o.x + 400, o.y + 25) != 0; }

TEST(EditorDesktop, ALevelMadeInTheEditorIsPlayedFromUserBoards) {
  if (!program_testing::have_xdotool()) GTEST_SKIP() << "no X server or no xdotool (scripts/deps.sh installs it)";
  ProgramRun run("editor_desktop");
  // The game in a window, as a player who chose it would have it.
  assets::set_game_folder(run.folder());
  assets::configuration = assets::DefaultConfiguration();
  dxsystem::win_fs = true;
  assets::SaveConfiguration();

  const pid_t launcher = run.start();
  std::string start_window;
  ASSERT_TRUE(run.wait_for(launcher, [&] {
    const auto w = run.find_window("Start Center");
    if (w) start_window = *w;
    return w && run.shows_start_window(run.screenshot("01_start_window"), "MAIN_R");
  })) << "the launcher ended before its window came to rest";
  click_area(run, start_window, launcher::Action::editor);

  std::string editor;
  ASSERT_TRUE(run.wait_for(launcher, [&] {
    const auto w = run.find_window("Editor");
    if (w) editor = *w;
    return w && drawn(run.screenshot("02_editor_main_menu"), origin_of(*w));
  })) << "the editor's main menu never showed; the launcher ended with " << run.exit_code(launcher, false);
  const Origin eo = origin_of(editor);
  run.type(editor, "key --delay 60 Return");  // New level
  // The floor: the wall tool is selected; Return held along row 4.
  run.type(editor, "key --delay 60 Down Down Down keydown Return key --delay 60 Right Right Right Right Right Right "
                   "Right Right Right keyup Return");
  // The blocks: tool "3" (colour 2), then a tap of Return on each cell.
  run.type(editor, "key --delay 60 3 Up Left Left Left Return Left Left Return s");
  const auto saved_level = [&] {
    if (!run.read_text("Data/userpack.dat").size()) return std::string();
    try {
      const puzzle::PackRecord pack =
          puzzle::ReadPackRecord(assets::UnpackBuffer(assets::read_game_file("data\\userpack.dat")));
      return pack.level_count == 1 ? puzzle::FormatBoardText(puzzle::TextOfLevel(pack, 1)) : std::string();
    } catch (const std::exception&) {
      return std::string();
    }
  };
  ASSERT_TRUE(run.wait_for(launcher, [&] { return saved_level() == LEVEL; })) << saved_level();
  EXPECT_TRUE(shows_level(run.screenshot("03_board_saved"), eo));
  // While the editor runs, another launcher is refused: exit code 1, no window, the log untouched.
  const std::string log = run.read_text("Data/bootlog_sc.txt");
  EXPECT_EQ(run.exit_code(run.start()), 1);
  EXPECT_EQ(run.read_text("Data/bootlog_sc.txt"), log);
  EXPECT_FALSE(run.find_window("Start Center"));
  run.type(editor, "key --delay 60 Escape Down Down Down Down Down Return");  // the main menu, Quit
  EXPECT_EQ(run.exit_code(launcher), 0);
  EXPECT_EQ(saved_level(), LEVEL);

  const pid_t second = run.start();
  ASSERT_TRUE(run.wait_for(second, [&] {
    const auto w = run.find_window("Start Center");
    if (w) start_window = *w;
    return w && run.shows_start_window(run.screenshot("04_start_window_again"), "MAIN_R");
  }));
  click_area(run, start_window, launcher::Action::play);
  std::string game;
  ASSERT_TRUE(run.wait_for(second, [&] {
    const auto w = run.find_window("Tumblix");
    if (w) game = *w;
    return w && drawn(run.screenshot("05_game_main_menu"), origin_of(*w));
  })) << "the game's main menu never showed";
  const Origin go = origin_of(game);
  run.type(game, "key --delay 60 Return");  // Game: the board list
  run.screenshot("06_board_list");
  // "User boards", the first player's prompt, the player ANN, and level 1 at once.
  run.type(game, "key --delay 60 Down Return a n n Return");
  ASSERT_TRUE(run.wait_for(second, [&] { return shows_level(run.screenshot("07_user_level_1"), go); }))
      << "the game never showed the level";
  run.type(game, "key --delay 60 Escape Down Down Down Return Left Return");  // "Leave game", "Yes"
  EXPECT_EQ(run.exit_code(second), 0);
  assets::ConfigurationRecord saved = assets::DefaultConfiguration();
  assets::OverlayConfiguration(saved, assets::UnpackBuffer(assets::read_game_file(assets::CONFIG_FILE)));
  EXPECT_EQ(saved.player_count, 1);
  EXPECT_EQ(assets::PlayerName(saved.entry(1, 2)), "ANN");
}

}  // namespace
