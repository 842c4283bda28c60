// The whole run on the real SDL window under a virtual X server: the game started by a program
// that loads the game library by name, real key presses typed with xdotool, a first player named,
// level 1 of a small pack solved with a push, the game left through the pause menu and quit
// through "Exit to Windows"; then the configuration the shutdown wrote holds the player and score.
// The test waits for what the game does (its window, its demo file, its exit), never for a time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/codec/codec.h"
#include "assets/config/configuration.h"
#include "assets/files/game_folder.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/pack_record.h"
#include "tests/game/session/session_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

bool have_xdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

int xdotool(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }

class MenuDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path staged = TUMBLIX_GAME_DIR;
    for (const auto& e : fs::directory_iterator(staged)) {
      const std::string name = e.path().filename().string();
      if (name == "Data" || name == "demo" || e.path().extension() == ".so") continue;
      fs::create_directory_symlink(e.path(), folder.path() / name);
    }
    fs::create_symlink(staged / "libgame.so", folder.path() / "libgame.so");
    fs::copy_file(PLAY_GAME_RUNNER, folder.path() / "play-game");
    fs::create_directories(folder.path() / "Data");
    fs::create_symlink(staged / "Data" / "text.dat", folder.path() / "Data" / "text.dat");
    puzzle::PackRecord pack;
    pack.pack_id = puzzle::STANDARD_PACK_ID;
    pack.name.assign("Fixture boards", ' ');
    pack.level_count = static_cast<std::uint16_t>(session_testing::FIXTURE_LEVELS.size());
    for (std::size_t i = 0; i < session_testing::FIXTURE_LEVELS.size(); ++i) {
      const auto text = puzzle::ParseBoardText(session_testing::FIXTURE_LEVELS[i]);
      ASSERT_TRUE(text && puzzle::StoreLevelText(*text, pack, static_cast<int>(i + 1)));
    }
    assets::write_game_file("Data\\lev.dat", assets::PackBytes(puzzle::WritePackRecord(pack)));
  }
  void TearDown() override {
    if (child > 0 && waitpid(child, nullptr, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  }

  void start_game() {
    child = fork();
    if (child == 0) {
      setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);  // this run's own instance endpoint
      execl((folder.path() / "play-game").c_str(), "play-game", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  bool running() { return waitpid(child, &status, WNOHANG) == 0; }
  // Waits while the game runs until `done` holds; false when the game ended first.
  template <typename Condition>
  bool wait_for(Condition done) {
    while (!done()) {
      if (!running()) return false;
      usleep(20000);
    }
    return true;
  }
  bool window_shown() {
    const std::string command = "xdotool search --onlyvisible --name '^Tumblix$' > " + (folder.path() / "window").string() + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    window = folder.read_text("window");
    while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
    if (const auto nl = window.find('\n'); nl != std::string::npos) window.resize(nl);
    return !window.empty();
  }
  // An xdotool command chain ("key …", "keydown …", "sleep …") run on the game's window.
  void type(const std::string& chain) { EXPECT_EQ(xdotool("windowfocus --sync " + window + " " + chain), 0) << chain; }

  testing_support::TempGameFolder folder;
  pid_t child = -1;
  int status = 0;
  std::string window;
};

TEST_F(MenuDesktop, AFirstPlayerPlaysLevelOneAndTheScoreIsSaved) {
  if (!have_xdotool()) GTEST_SKIP() << "xdotool is not installed (scripts/deps.sh installs it)";
  start_game();
  ASSERT_TRUE(wait_for([this] { return window_shown(); })) << "the game ended before its window showed";
  type("key --delay 40 Return Return");  // Game, the fixture boards: the first-player prompt
  type("key --delay 40 a n n Return");   // the player ANN, and level 1 at once
  // Level 1: the cursor starts on the left block; hold it and push it right, onto its twin.
  type("sleep 0.5 keydown Control_L sleep 0.1 keydown Right sleep 0.5 keyup Right keyup Control_L");
  // Return does nothing in the game; in the tally it skips the count. However long the blocks take
  // to vanish, these only shorten the run.
  type("sleep 1 key Return sleep 1 key Return sleep 1 key Return");
  ASSERT_TRUE(wait_for([this] { return fs::exists(folder.path() / "demo" / "d1_1.log"); }))
      << "the game ended before level 1 was done";
  // The tally ignores keys until it shows "Press any key"; the Return that comes then starts level 2.
  type("sleep 1 key Return sleep 1 key Return");
  type("sleep 0.5 key Escape sleep 0.3 key --delay 40 Down Down Down Return Left Return");  // "Exit to menu", "Yes"
  type("sleep 0.3 key --delay 40 Down Down Down Down Return Left Return");                // "Quit", "Yes"
  ASSERT_EQ(waitpid(child, &status, 0), child);
  child = -1;
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);

  assets::ConfigurationRecord saved = assets::DefaultConfiguration();
  assets::OverlayConfiguration(saved, assets::UnpackBuffer(assets::read_game_file(assets::CONFIG_FILE)));
  EXPECT_EQ(saved.player_count, 1);
  EXPECT_EQ(assets::PlayerName(saved.entry(1, 1)), "ANN");
  EXPECT_GT(saved.entry(1, 1).scores[0], 0u);
  EXPECT_EQ(saved.entry(1, 1).level_reached, 2);
}

}  // namespace
