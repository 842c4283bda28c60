// The session harness (see session_fixture.h).
#include "tests/game/session/session_fixture.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "game/puzzle/board.h"
#include "game/session/game_flow.h"
#include "game/session/game_state.h"
#include "game/session/menu_entries.h"
#include "game/session/play_game.h"
#include "game/session/run_game.h"
#include "game/session/tally.h"
#include "platform/bootlog/boot_log.h"
#include "platform/display/capture.h"
#include "platform/host/audio_mixer.h"
#include "platform/display/display.h"
#include "platform/display/surfaces.h"
#include "platform/host/display_headless.h"
#include "platform/host/host.h"
#include "platform/host/window_headless.h"
#include "platform/sound/sound.h"
#include "platform/system/dxsystem.h"
#include "platform/system/main_loop.h"
#include "tests/support/png_file.h"

namespace session_testing {

namespace fs = std::filesystem;

// Static because the menu entries that raise them are plain functions without a fixture object.
// ResetHost and StartRun both set them back to zero, so a test counts from its own start.
int Session::main_menu_entries = 0;
int Session::returns_to_main_menu = 0;
int Session::returns_to_level_selection = 0;

namespace {

void enter_only() { ++Session::main_menu_entries; }
void return_to_main_menu() { ++Session::returns_to_main_menu; }
void return_to_level_selection() { ++Session::returns_to_level_selection; }

// These two carry values to code that cannot be handed them: StartRun leaves the pack for the menu
// entry, which takes no arguments, and MakeGameFolder leaves the name for StartRun. The folder
// must therefore be made before the run starts.
std::uint8_t start_pack = 1;
std::string first_player;

// Plays the part of a player who picks a pack in the main menu; the pack is set before the game
// starts on it.
void enter_and_start_pack() {
  ++Session::main_menu_entries;
  session::current_pack = start_pack;
  session::StartGame();
}

// Turns the fixture texts into the packed bytes of a pack file. The standard and the user pack
// differ only in their id. A level that cannot be read or stored throws with its number, counted
// from 1, so a broken fixture stops the test rather than giving a shorter pack.
std::vector<std::uint8_t> fixture_pack(std::uint32_t id) {
  puzzle::PackRecord pack;
  pack.pack_id = id;
  pack.name.assign("Fixture boards", ' ');
  pack.level_count = static_cast<std::uint16_t>(FIXTURE_LEVELS.size());
  for (std::size_t i = 0; i < FIXTURE_LEVELS.size(); ++i) {
    std::string error;
    const auto text = puzzle::ParseBoardText(FIXTURE_LEVELS[i], &error);
    if (!text || !puzzle::StoreLevelText(*text, pack, static_cast<int>(i + 1), &error))
      throw std::runtime_error("fixture level " + std::to_string(i + 1) + ": " + error);
  }
  return assets::PackBytes(puzzle::WritePackRecord(pack));
}

}  // namespace

// Brings the process-wide state back to a known start, as all tests share one process. What an
// earlier run left behind is freed first, and only then are the headless host and its window
// reset.
void ResetHost() {
  using namespace dxsystem;
  Session::main_menu_entries = Session::returns_to_main_menu = Session::returns_to_level_selection = 0;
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

void Session::SetUp() { ResetHost(); }

// A failed ASSERT leaves a test before its own stop, so a run still marked as started is shut down
// here, before the host is released.
void Session::TearDown() {
  if (started_) stop();
  ReleaseHost();
}

// Unplugs the menu entries too, so that nothing set by one test is called in the next. The boot
// log is closed only if the run left it open.
void ReleaseHost() {
  using namespace dxsystem;
  session::EnterMainMenu = nullptr;
  session::ReturnToMainMenu = nullptr;
  session::ReturnToLevelSelection = nullptr;
  session::FetchDemo = nullptr;
  if (boot_log_is_open()) close_boot_log();
  free_all_images();
  release_mouse();
  release_surfaces();
  free_dirty_list();
  host::headless::reset_window_host();
}

void Session::make_folder(const std::vector<Player>& players, bool default_pack, std::uint32_t depth,
                          bool user_pack) {
  MakeGameFolder(folder.path(), players, default_pack, depth, user_pack);
}

// Builds the folder mostly from links to the staged data, which keeps it cheap. Data is a real
// directory, so the files the game writes there stay in this folder and do not reach the staged
// set.
void MakeGameFolder(const fs::path& game_folder, const std::vector<Player>& players, bool default_pack,
                    std::uint32_t depth, bool user_pack) {
  const fs::path& folder = game_folder;
  // Removing a link does not follow it, so clearing an earlier folder leaves the staged files
  // alone.
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  const fs::path staged = TUMBLIX_GAME_DIR;
  for (const auto& e : fs::directory_iterator(staged)) {
    const std::string name = e.path().filename().string();
    // The demo folder is left out so that only demos written by the test exist; write_demo creates
    // it when needed.
    if (name == "Data" || name == "demo" || e.path().extension() == ".so") continue;
    fs::create_directory_symlink(e.path(), folder / name);
  }
  fs::create_directories(folder / "Data");
  for (const char* name : {"text.dat", "editor.dat"}) fs::create_symlink(staged / "Data" / name, folder / "Data" / name);
  if (default_pack) fs::create_symlink(staged / "Data" / "lev.dat", folder / "Data" / "lev.dat");
  else assets::write_game_file("Data\\lev.dat", fixture_pack(puzzle::STANDARD_PACK_ID));
  if (user_pack) assets::write_game_file("Data\\userpack.dat", fixture_pack(puzzle::USER_PACK_ID));

  first_player = players.empty() ? "" : players.front().name;
  // With no players no configuration file is written, and the game has to start from its defaults.
  if (!players.empty()) {
    assets::configuration = assets::DefaultConfiguration();
    assets::configuration.windowed = 1;
    for (const Player& p : players) {
      assets::AddPlayer(p.name);
      // Entries count players from 1, so right after the adding the player count is the new
      // player's own index. For Bob with level 2 and the score 700, level_reached becomes 2 and
      // scores[0] becomes 700.
      assets::BoardEntry& e = assets::configuration.entry(assets::configuration.player_count, 1);
      e.level_reached = p.level_reached;
      for (std::size_t l = 0; l < p.scores.size(); ++l) e.scores[l] = p.scores[l];
    }
    dxsystem::win_fs = true;
    assets::SaveConfiguration();
  }
  dxsystem::host::headless::set_desktop(1024, 768, depth);
}

void Session::start(bool start_game, std::uint8_t pack) {
  // Marked before the start-up, so that TearDown cleans up even if that breaks off halfway.
  started_ = true;
  StartRun(start_game, pack);
}

// Clears the session, plugs in the menu entries, then starts up and begins the run. The entries
// have to be in place before BeginRunGame, and the current player is chosen before it too.
// Messages still waiting afterwards are worked off here, so a test begins with an empty queue.
void StartRun(bool start_game, std::uint8_t pack) {
  session::ResetSession();
  Session::main_menu_entries = Session::returns_to_main_menu = Session::returns_to_level_selection = 0;
  start_pack = pack;
  session::EnterMainMenu = start_game ? enter_and_start_pack : enter_only;
  session::ReturnToMainMenu = return_to_main_menu;
  session::ReturnToLevelSelection = return_to_level_selection;
  session::StartUpGame();
  // The ranking has put the players in order: the first listed plays, wherever it now stands.
  assets::current_player = 0;
  // Rows count from 0 but entries from 1, hence the added 1. If two players share the name, the
  // later row is taken.
  for (int row = 0; row < assets::configuration.player_count; ++row)
    if (assets::PlayerName(assets::configuration.entry(row + 1, 1)) == first_player) assets::current_player = static_cast<std::uint8_t>(row);
  session::BeginRunGame();
  while (dxsystem::message_waiting()) Session::pass();
}

void Session::stop() {
  // Cleared first, so that TearDown does not shut the same run down a second time.
  started_ = false;
  StopRun();
}

// Undoes StartRun in reverse: the run that began last ends first.
void StopRun() {
  session::EndRunGame();
  session::ShutDownGame();
}

// Taps towards the column first and then the row, looking at the cursor again after each tap; from
// (2, 2) to (4, 3) that is right, right, down. After 40 taps it gives up and returns false, so a
// cursor that cannot get there does not hang the test.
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
  // Success is read from the cursor's column alone, so the arrow must be left or right. The arrow
  // is let go before Ctrl, the same order as in LEVEL_1_SOLUTION.
  const bool moved = frames_until([&] { return puzzle::play.cx != x; }, 50);
  release(arrow);
  release(puzzle::KEY_CTRL);
  return moved;
}

// Every level begins with a push to the right that brings a block next to its twin; level 2 first
// needs the cursor on its block at (6, 3). The level counts as solved once the tally has taken
// over as frame handler.
bool Session::solve_fixture_level(int level) {
  if (level == 2 && !walk_to(6, 3)) return false;
  if (!push(puzzle::KEY_RIGHT)) return false;
  if (level == 3) {
    // Both conditions are needed: right after the push the removal has not begun yet, so its flag
    // alone would let the walk start too early.
    if (!frames_until([] { return !puzzle::play.removal_phase && puzzle::play.level_score > 0; }, 2000)) return false;
    if (!walk_to(5, 6) || !push(puzzle::KEY_RIGHT)) return false;
  }
  return frames_until([] { return dxsystem::FrameHandler == session::TallyFrame; }, 2000);
}

// Fills a demo record and writes it under the name made from pack and level. Call it after
// make_folder, which empties the folder. The events must fit into the record's fixed array, and
// event_count tells how many of them are used.
void Session::write_demo(int level, const std::vector<puzzle::DemoEvent>& events, std::uint32_t score) {
  auto record = std::make_unique<puzzle::DemoRecord>();
  record->player_name.assign("Ann", ' ');
  record->score = score;
  record->level = static_cast<std::uint32_t>(level);
  record->pack_id = puzzle::STANDARD_PACK_ID;
  record->event_count = static_cast<std::uint32_t>(events.size());
  std::copy(events.begin(), events.end(), record->events.begin());
  assets::make_game_folder("demo");
  const std::string text = puzzle::EncodeDemoFile(*record);
  assets::write_game_file(puzzle::DemoFileName(puzzle::STANDARD_PACK_ID, static_cast<std::uint32_t>(level)),
                          std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The tally's sequence falls to 0 when it has finished; the optional space key only shortens the
// way there.
bool Session::run_tally_to_end(bool skip) {
  if (skip) tap(puzzle::KEY_SPACE);
  return frames_until([] { return session::tally.sequence == 0; }, 2000);
}

// The status is read before hush, which would wipe it out. As hush stops every effect, asking for
// a second effect straight afterwards finds it silent.
bool Session::heard(int effect) {
  bool playing = false;
  dxsystem::host::get_buffer_status(dxsystem::effect_buffer(effect), &playing);
  hush();
  return playing;
}

void Session::hush() {
  // Places count from 1 up to and including MAX_EFFECTS, and a place whose buffer is 0 holds no
  // sound to stop.
  for (int place = 1; place <= dxsystem::MAX_EFFECTS; ++place)
    if (dxsystem::effect_buffer(place) != 0) dxsystem::host::stop_sound_buffer(dxsystem::effect_buffer(place));
}

std::vector<std::uint8_t> Session::screen_pixels() { return dxsystem::primary_surface->pixels; }

dxsystem::host::RgbImage Session::screen() { return dxsystem::screen_picture(); }

dxsystem::host::RgbImage Session::screen(int left, int top, int width, int height) {
  // The rectangle takes edges, not sizes: 430 by 515 at (320, 40) becomes right 750 and bottom
  // 555.
  return dxsystem::host::surface_to_rgb(*dxsystem::primary_surface, {left, top, left + width, top + height});
}

void Session::expect_screenshot(const std::string& name, const dxsystem::host::RgbImage& picture) {
  const fs::path expected = fs::path(TUMBLIX_SOURCE_DIR) / "tests/game/session/screenshots" / (name + ".png");
  const char* update = std::getenv("TUMBLIX_UPDATE_SCREENSHOTS");
  // Only the value 1 switches to writing. The picture then replaces the expected one without a
  // comparison, so the test passes whatever was drawn.
  if (update != nullptr && std::string(update) == "1") {
    fs::create_directories(expected.parent_path());
    dxsystem::host::write_png(expected, picture);
    return;
  }
  const fs::path actual = fs::current_path() / "screenshots-actual" / (name + ".png");
  ASSERT_TRUE(fs::exists(expected)) << expected << " is missing; make it with TUMBLIX_UPDATE_SCREENSHOTS=1";
  const auto want = testing_support::DecodePng(assets::read_os_file(expected));
  // Counts pixels, not colour bytes: a pixel with any of its three bytes changed counts once. If
  // the sizes differ, the whole picture counts, 221450 pixels for one of 430 by 515, and at least
  // 1, so that even an empty picture fails.
  std::size_t differing = 0;
  if (want.width == static_cast<std::uint32_t>(picture.width) && want.height == static_cast<std::uint32_t>(picture.height))
    for (std::size_t i = 0; i < want.rgb.size(); i += 3)
      differing += want.rgb[i] != picture.rgb[i] || want.rgb[i + 1] != picture.rgb[i + 1] || want.rgb[i + 2] != picture.rgb[i + 2];
  else
    differing = std::max<std::size_t>(1, picture.rgb.size() / 3);
  if (differing == 0) return;
  fs::create_directories(actual.parent_path());
  // Written before the failure is reported, so the message names a file that exists. The failure
  // does not end the test, and later screenshots are still compared.
  dxsystem::host::write_png(actual, picture);
  ADD_FAILURE() << name << ": " << differing << " pixels differ from " << expected << "; the game drew " << actual
                << " (TUMBLIX_UPDATE_SCREENSHOTS=1 takes it as the expected picture)";
}

}  // namespace session_testing
