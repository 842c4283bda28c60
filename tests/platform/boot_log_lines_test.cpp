// The boot log of a headless start-up and shutdown, as the game runs them (window, DirectDraw,
// joystick, pointer, an activation, Alt+Enter both ways, the shutdown), compared line by line
// with the checked-in expected log. Values that differ from run to run (memory addresses) are
// masked as "#". The expected file keeps plain line ends; every line of the log must end in CR LF.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/platform/window_fixture.h"

namespace {

using namespace dxsystem;
using namespace window_testing;
namespace headless = dxsystem::host::headless;

std::string masked(const std::string& log) {
  const std::string address = "back_lock - ";
  std::istringstream in(log);
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(address)) line = address + "#";
    out << line << "\n";
  }
  return out.str();
}

std::string read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class BootLogLines : public WindowTest {};

TEST_F(BootLogLines, AStartUpAndShutdownWriteThePartsLinesInOrder) {
  headless::attach_joystick();
  ASSERT_TRUE(start());
  init_joystick(1000, 200);
  init_mouse(make_test_image(17, 24, 24), 0);
  show_mouse(false);
  start_game_timer(1);
  headless::activate(false);
  headless::activate(true);
  pump();
  alt_enter();
  alt_enter();
  stop();

  const std::string got = masked(boot_log());
  const std::filesystem::path expected_file =
      std::filesystem::path(TUMBLIX_SOURCE_DIR) / "tests/platform/fixtures/startup_boot_log.txt";
  if (std::getenv("TUMBLIX_WRITE_EXPECTED") != nullptr) {
    std::ofstream(expected_file, std::ios::binary) << got;
  }
  const std::string want = read(expected_file);
  ASSERT_FALSE(want.empty()) << expected_file;
  std::istringstream g(got), w(want);
  std::string gl, wl;
  for (int n = 1;; ++n) {
    const bool more_g = static_cast<bool>(std::getline(g, gl));
    const bool more_w = static_cast<bool>(std::getline(w, wl));
    if (!more_g && !more_w) break;
    ASSERT_EQ(gl, wl) << "line " << n;
  }
}

TEST_F(BootLogLines, TheEditorsCopyNamesItsWindowEditorAndLeavesOutItsLines) {
  set_library_variant(LibraryVariant::editor);
  ASSERT_TRUE(start());
  EXPECT_EQ(win().class_name, "Editor");
  EXPECT_EQ(win().title, "Editor");
  // No cooperative-level reset: the windowed level only.
  EXPECT_EQ(headless::cooperative_levels(), std::vector<std::uint32_t>{DDSCL_NORMAL});
  stop();
  set_library_variant(LibraryVariant::game);
  const std::string log = boot_log();
  EXPECT_EQ(log.find("getsystemmetrics"), std::string::npos);
  EXPECT_EQ(log.find("wx - "), std::string::npos);
  EXPECT_EQ(log.find("setcooperativelevel (r) - "), std::string::npos);
  EXPECT_NE(log.find("starting init_window_system\r\nleft - -3\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("UC - TRUE"), std::string::npos);
  // It refuses to start while the game runs, and only then.
  SetUp();
  set_library_variant(LibraryVariant::editor);
  headless::add_other_window("Editor", "Editor");
  init_dxsystem("Tumblix");
  EXPECT_TRUE(boot_log_is_open());
  close_boot_log();
  headless::add_other_window("Tumblix", "Tumblix");
  EXPECT_EXIT(init_dxsystem("Tumblix"), testing::ExitedWithCode(1), "");
  set_library_variant(LibraryVariant::game);
}

}  // namespace
