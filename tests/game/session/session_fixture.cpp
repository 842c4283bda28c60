// The session harness (see session_fixture.h).
#include "tests/game/session/session_fixture.h"

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "game/puzzle/board.h"
#include "game/session/game_flow.h"
#include "game/session/menu_entries.h"
#include "game/session/play_game.h"
#include "game/session/run_game.h"
#include "game/session/tally.h"
#include "platform/bootlog/boot_log.h"
#include "platform/display/display.h"
#include "platform/host/display_headless.h"
#include "platform/host/host.h"
#include "platform/host/window_headless.h"
#include "platform/system/dxsystem.h"
#include "platform/system/main_loop.h"

namespace session_testing {

namespace fs = std::filesystem;

int Session::main_menu_entries = 0;
int Session::returns_to_main_menu = 0;
int Session::returns_to_level_selection = 0;

namespace {

void enter_and_start() {
  ++Session::main_menu_entries;
  session::StartGame();
}
void enter_only() { ++Session::main_menu_entries; }
void return_to_main_menu() { ++Session::returns_to_main_menu; }
void return_to_level_selection() { ++Session::returns_to_level_selection; }

std::vector<std::uint8_t> fixture_pack() {
  puzzle::PackRecord pack;
  pack.pack_id = puzzle::STANDARD_PACK_ID;
  pack.name.assign("Fixture boards", ' ');
  pack.level_count = static_cast<std::uint16_t>(FIXTURE_LEVELS.size());
  for (std::size_t i = 0; i < FIXTURE_LEVELS.size(); ++i) {
    std::string error;
    const auto text = puzzle::ParseBoardText(FIXTURE_LEVELS[i], &error);
    EXPECT_TRUE(text && puzzle::StoreLevelText(*text, pack, static_cast<int>(i + 1), &error)) << error;
  }
  return assets::PackBytes(puzzle::WritePackRecord(pack));
}

}  // namespace

void Session::SetUp() {
  using namespace dxsystem;
  main_menu_entries = returns_to_main_menu = returns_to_level_selection = 0;
  free_all_images();
  release_mouse();
  release_surfaces();
  host::select_host(host::HostKind::headless);
  host::headless::reset();
  host::headless::reset_window_host();
  tray_icon.reset();
  dd_release = false;
  joystick_present = false;
  polling_on = false;
  system_cursor_count = 0;
}

void Session::TearDown() {
  using namespace dxsystem;
  session::EnterMainMenu = nullptr;
  session::ReturnToMainMenu = nullptr;
  session::ReturnToLevelSelection = nullptr;
  session::FetchDemo = nullptr;
  session::SendDemo = nullptr;
  if (boot_log_is_open()) close_boot_log();
  free_all_images();
  release_mouse();
  release_surfaces();
  free_dirty_list();
  host::headless::reset_window_host();
}

void Session::make_folder(const std::vector<Player>& players, bool default_pack, std::uint32_t depth) {
  const fs::path staged = TUMBLIX_GAME_DIR;
  for (const auto& e : fs::directory_iterator(staged)) {
    const std::string name = e.path().filename().string();
    if (name == "Data" || e.path().extension() == ".so") continue;
    fs::create_directory_symlink(e.path(), folder.path() / name);
  }
  fs::create_directories(folder.path() / "Data");
  for (const char* name : {"text.dat", "editor.dat"}) fs::create_symlink(staged / "Data" / name, folder.path() / "Data" / name);
  if (default_pack) fs::create_symlink(staged / "Data" / "lev.dat", folder.path() / "Data" / "lev.dat");
  else assets::write_game_file("Data\\lev.dat", fixture_pack());

  if (!players.empty()) {
    assets::configuration = assets::DefaultConfiguration();
    assets::configuration.windowed = 1;
    for (const Player& p : players) {
      assets::AddPlayer(p.name);
      assets::BoardEntry& e = entry(assets::configuration.player_count);
      e.level_reached = p.level_reached;
      for (std::size_t l = 0; l < p.scores.size(); ++l) e.scores[l] = p.scores[l];
    }
    dxsystem::win_fs = true;
    assets::SaveConfiguration();
  }
  dxsystem::host::headless::set_desktop(1024, 768, depth);
}

void Session::start(bool start_game) {
  session::ResetSession();
  session::EnterMainMenu = start_game ? enter_and_start : enter_only;
  session::ReturnToMainMenu = return_to_main_menu;
  session::ReturnToLevelSelection = return_to_level_selection;
  session::StartUpGame();
  session::BeginRunGame();
  while (dxsystem::message_waiting()) pass();
}

void Session::stop() {
  session::EndRunGame();
  session::ShutDownGame();
}

void Session::pass() { dxsystem::main_loop_pass(dxsystem::GAME_MAIN_LOOP); }

void Session::frames(int n) {
  for (int i = 0; i < n; ++i) {
    for (int guard = 0; dxsystem::message_waiting() && guard < 10000; ++guard) pass();
    pass();
  }
}

bool Session::frames_until(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    frames();
  }
  return done();
}

void Session::press(std::uint32_t key) {
  dxsystem::host::headless::press_key(key);
  while (dxsystem::message_waiting()) pass();
}

void Session::release(std::uint32_t key) {
  dxsystem::host::headless::release_key(key);
  while (dxsystem::message_waiting()) pass();
}

void Session::tap(std::uint32_t key) {
  press(key);
  frames();
  release(key);
}

bool Session::walk_to(int x, int y) {
  for (int guard = 0; guard < 40 && (puzzle::play.cx != x || puzzle::play.cy != y); ++guard) {
    const std::uint32_t key = puzzle::play.cx < x   ? puzzle::KEY_RIGHT
                              : puzzle::play.cx > x ? puzzle::KEY_LEFT
                              : puzzle::play.cy < y ? puzzle::KEY_DOWN
                                                    : puzzle::KEY_UP;
    tap(key);
  }
  return puzzle::play.cx == x && puzzle::play.cy == y;
}

bool Session::push(std::uint32_t arrow) {
  const int x = puzzle::play.cx;
  press(puzzle::KEY_CTRL);
  frames();
  if (puzzle::play.holding != 0) return false;
  press(arrow);
  const bool moved = frames_until([&] { return puzzle::play.cx != x; }, 50);
  release(arrow);
  release(puzzle::KEY_CTRL);
  return moved;
}

bool Session::solve_fixture_level(int level) {
  if (level == 2 && !walk_to(6, 3)) return false;
  if (!push(puzzle::KEY_RIGHT)) return false;
  return frames_until([] { return dxsystem::FrameHandler == session::TallyFrame; }, 2000);
}

bool Session::run_tally_to_end(bool skip) {
  if (skip) tap(puzzle::KEY_SPACE);
  return frames_until([] { return session::tally.sequence == 0; }, 2000);
}

}  // namespace session_testing
