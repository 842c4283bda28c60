// The boot log of a headless start-up and shutdown, as the game runs them (window, DirectDraw,
// joystick, pointer, an activation, Alt+Enter both ways, the shutdown), compared line by line
// with the checked-in expected log. Values that differ from run to run (memory addresses) are
// masked as "#". The expected file keeps plain line ends; every line of the log must end in CR LF.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/platform/window_fixture.h"

namespace {

using namespace dxsystem;
using namespace window_testing;
namespace headless = dxsystem::host::headless;

std::string masked(const std::string& log) {
  static const std::regex address("^(back_lock - )[0-9]+$");
  std::istringstream in(log);
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << std::regex_replace(line, address, "$1#") << "\n";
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

}  // namespace
