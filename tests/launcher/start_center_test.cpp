// The launcher's main sequence on the headless host, with real game libraries loaded by name from
// the game folder (a stand-in whose PLAY_GAME notes its call, one without PLAY_GAME, none): the
// exit codes, the log's lines in their order, when the game and the editor are entered, and the
// refusal to run beside another launcher, the game or the editor.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "assets/files/io_error.h"
#include "launcher/start_center.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

using launcher_testing::LauncherTest;
namespace host = dxsystem::host;
namespace fs = std::filesystem;

// The user's clicks, one each time the launcher waits for its next message.
std::deque<int>& clicks() {
  // The idle handler takes no arguments, so the queue is a static that the test fills and
  // next_click() drains.
  static std::deque<int> c;
  return c;
}

// Queues a move, a press and a release at the middle of the next area and returns true; with no
// click left it queues nothing and returns false.
bool next_click() {
  if (clicks().empty()) return false;
  // Area numbers start at 1, so click 5 reads HOT_AREAS[4]. A 0 in the queue would wrap round to a
  // huge index.
  const auto& a = launcher::HOT_AREAS[static_cast<std::size_t>(clicks().front() - 1)];
  clicks().pop_front();
  const std::int32_t x = (a.left + a.right) / 2, y = (a.top + a.bottom) / 2;
  host::headless::mouse(dxsystem::WM_MOUSEMOVE, x, y);
  host::headless::mouse(dxsystem::WM_LBUTTONDOWN, x, y);
  host::headless::mouse(dxsystem::WM_LBUTTONUP, x, y);
  return true;
}

// The log's lines, the handle of the first replaced by "N" when it is not 0.
std::vector<std::string> log_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // `at` moves past each CR LF, so it reaches the end of the text only when the last line is
  // terminated too. Empty text gives no lines and passes.
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  EXPECT_EQ(at, text.size()) << "every line ends with CR LF";
  const std::string load = "Load DLL 1 time...";
  // rfind with position 0 matches at the start of the line only, so this is a "starts with" test.
  if (!lines.empty() && lines[0].rfind(load, 0) == 0) {
    const std::string handle = lines[0].substr(load.size());
    EXPECT_FALSE(handle.empty());
    EXPECT_EQ(handle.find_first_not_of("0123456789"), std::string::npos) << handle;
    // A real handle differs from run to run and cannot be compared; "0" is kept because it is how
    // the log shows that no library was loaded.
    if (handle != "0") lines[0] = load + "N";
  }
  return lines;
}

enum class Library { stand_in, none, without_entry };

class StartCenter : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    // The queue outlives a test, and a run that is refused or ends early leaves its click behind.
    clicks().clear();
    host::headless::set_idle_handler(next_click);
  }
  // copy_file throws when libgame.so is already there, and `none` removes nothing, so a test that
  // reuses its folder has to clear or check for the old library first.
  void install(Library library) {
    if (library == Library::none) return;
    fs::copy_file(library == Library::stand_in ? FAKE_GAME_LIBRARY : NO_ENTRY_LIBRARY, folder.path() / "libgame.so");
  }
};

const std::vector<std::string> WINDOW_RUN = {"checkpoint 2", "checkpoint 1", "checkpoint 2", "checkpoint 3", "paint!!!",
                                             "checkpoint 4", "checkpoint 5", "checkpoint 6", "exiting..."};

// `rest` is taken by value, so the load line goes in front of a copy and WINDOW_RUN stays as it
// is. The default "N" is what log_lines() puts in place of a handle other than 0.
std::vector<std::string> after_load(std::vector<std::string> rest, const char* handle = "N") {
  rest.insert(rest.begin(), std::string("Load DLL 1 time...") + handle);
  return rest;
}

TEST_F(StartCenter, RunsTheWindowAndThenTheChosenProgram) {
  struct Case {
    const char* name;
    // Area numbers in the order they are clicked. Each list ends with an area that ends the
    // launcher (4, 5 or 6); otherwise the run would go on waiting with no click left.
    std::vector<int> clicks;
    bool plays;
    bool edits;
  };
  const Case cases[] = {
      {"play", {5}, true, false},
      {"close", {4}, false, false},
      {"editor", {6}, false, true},
      {"panel 2, back, play", {2, 1, 5}, true, false},
      {"a page, then close", {2, 7, 4}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Done by hand to give every case a fresh launcher. The order keeps the calls paired: the
    // framework has already run SetUp() and will run the last TearDown().
    TearDown();
    SetUp();
    fs::remove(folder.path() / "libgame.so");
    // A note left by an earlier case would make a run that never entered the game look as if it
    // had.
    fs::remove(folder.path() / "Data" / "played.txt");
    install(Library::stand_in);
    clicks().assign(c.clicks.begin(), c.clicks.end());
    EXPECT_EQ(launcher::RunStartCenter(), 0);
    EXPECT_TRUE(clicks().empty());
    // The expected log is the same whichever program was chosen, so the choice itself leaves no
    // line.
    EXPECT_EQ(log_lines(folder.read_text("Data/bootlog_sc.txt")), after_load(WINDOW_RUN));
    // PLAY_GAME got a zero byte, after the window had gone ("checkpoint 4" is written just before).
    const std::string played = folder.read_text("Data/played.txt");
    // The note's first line is the flag; the rest is the log as it stood when PLAY_GAME was
    // called. It stops at "checkpoint 4", so "checkpoint 5" is written after the game returns.
    if (c.plays) {
      EXPECT_EQ(played.substr(0, played.find('\n') + 1), "flag 0\n");
      EXPECT_EQ(log_lines(played.substr(played.find('\n') + 1)),
                after_load({"checkpoint 2", "checkpoint 1", "checkpoint 2", "checkpoint 3", "paint!!!", "checkpoint 4"}));
    } else {
      EXPECT_EQ(played, "");
    }
    // Fatal, because the next check reads element 0.
    ASSERT_EQ(launcher_testing::editor_calls().size(), c.edits ? 1u : 0u);
    if (c.edits) {
      EXPECT_TRUE(launcher_testing::editor_calls()[0].launcher_window_gone);
    }
    EXPECT_EQ(host::model::window().handle, 0u);
  }
}

TEST_F(StartCenter, EndsWithoutAWindowWhenTheGameCannotBeEntered) {
  struct Case {
    const char* name;
    Library library;
    const char* handle;
  };
  for (const Case& c : {Case{"no game library", Library::none, "0"}, Case{"no PLAY_GAME", Library::without_entry, "N"}}) {
    SCOPED_TRACE(c.name);
    fs::remove(folder.path() / "libgame.so");
    install(c.library);
    // This click must stay unused: a launcher that opened its window would take it from the queue.
    // assign() also drops the one left by the case before.
    clicks().assign({5});
    EXPECT_EQ(launcher::RunStartCenter(), 0);
    // The load line is the whole log. Both cases share one folder, so this also shows that a run
    // starts its log anew instead of adding to the old one.
    EXPECT_EQ(log_lines(folder.read_text("Data/bootlog_sc.txt")), after_load({}, c.handle));
    EXPECT_EQ(clicks().size(), 1u) << "no window waited for a click";
    EXPECT_EQ(folder.read_text("Data/played.txt"), "");
  }
}

TEST_F(StartCenter, RefusesToRunBesideTheLauncherTheGameOrTheEditor) {
  struct Case {
    const char* class_name;
    const char* title;
    // Refusal needs the class name and the title of the same program: a "Tumblix" window titled
    // "Start Center" does not count.
    bool refused;
  };
  const Case cases[] = {
      {"Start Center", "Start Center", true}, {"Tumblix", "Tumblix", true}, {"Editor", "Editor", true},
      {"Tumblix", "Start Center", false},     {"Editor", "Tumblix", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.class_name) + " / " + c.title);
    TearDown();
    SetUp();
    // With the old log gone, a log found after the run can only come from that run.
    fs::remove(folder.path() / "Data" / "bootlog_sc.txt");
    if (!fs::exists(folder.path() / "libgame.so")) install(Library::stand_in);
    host::headless::add_other_window(c.class_name, c.title);
    // Area 4 closes the launcher, so a run that is not refused ends by itself; a refused one
    // leaves the click in the queue.
    clicks().assign({4});
    EXPECT_EQ(launcher::RunStartCenter(), c.refused ? 1 : 0);
    EXPECT_EQ(fs::exists(folder.path() / "Data" / "bootlog_sc.txt"), !c.refused) << "no log when refused";
    EXPECT_EQ(clicks().empty(), !c.refused) << "no window when refused";
  }
}

TEST_F(StartCenter, EndsWithExitCode1WhenTheWindowCannotBeMade) {
  install(Library::stand_in);
  host::headless::fail_class_registration(true);
  EXPECT_EQ(launcher::RunStartCenter(), 1);
  // The log tells the two failures apart: it stops at "checkpoint 1" when the class cannot be
  // registered and reaches the next "checkpoint 2" when the window cannot be created.
  EXPECT_EQ(log_lines(folder.read_text("Data/bootlog_sc.txt")), after_load({"checkpoint 2", "checkpoint 1"}));
  host::headless::fail_class_registration(false);
  host::headless::fail_window_creation(true);
  EXPECT_EQ(launcher::RunStartCenter(), 1);
  EXPECT_EQ(log_lines(folder.read_text("Data/bootlog_sc.txt")),
            after_load({"checkpoint 2", "checkpoint 1", "checkpoint 2"}));
  // The class went with the window that could not be made: the next run registers it again.
  host::headless::fail_window_creation(false);
  clicks().assign({4});
  EXPECT_EQ(launcher::RunStartCenter(), 0);
}

TEST_F(StartCenter, ALogThatCannotBeCreatedIsTheRunTimeError) {
  install(Library::stand_in);
  // The log is written inside Data, so without that folder it cannot be created.
  fs::remove_all(folder.path() / "Data");
  EXPECT_THROW(launcher::RunStartCenter(), assets::IoError);
}

TEST_F(StartCenter, AMissingPictureIsTheRunTimeErrorNamingIt) {
  install(Library::stand_in);
  // fs::remove takes one entry and throws on a folder with contents, so `res` has to be a link or
  // empty here. Removing a link leaves its target alone, and the new folder can then lack a
  // picture.
  fs::remove(folder.path() / "res");
  fs::create_directories(folder.path() / "res");
  for (const char* name : {"MAIN.bmp", "MAIN_R.bmp"}) fs::copy_file(fs::path(TUMBLIX_GAME_DIR) / "res" / name, folder.path() / "res" / name);
  try {
    launcher::RunStartCenter();
    // Reached only when nothing was thrown; without it the test would pass silently.
    ADD_FAILURE() << "no error";
  } catch (const assets::IoError& e) {
    // The error carries the name as the launcher asks for it, with a backslash, not the path on
    // the host.
    EXPECT_EQ(e.file, "res\\COMMUN_R.bmp");
  }
}

}  // namespace
