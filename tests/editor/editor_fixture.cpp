// The editor harness (see editor_fixture.h).
#include "tests/editor/editor_fixture.h"

#include <filesystem>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "editor/editor_core.h"
#include "editor/run_editor.h"
#include "editor/user_pack.h"
#include "game/puzzle/board_text.h"
#include "platform/bootlog/boot_log.h"
#include "platform/display/display.h"
#include "platform/host/audio_mixer.h"
#include "platform/host/display_headless.h"
#include "platform/host/host.h"
#include "platform/host/window_headless.h"
#include "platform/input/joystick.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dxsystem.h"
#include "platform/system/main_loop.h"
#include "platform/system/tray_icon.h"

namespace editor_testing {

namespace fs = std::filesystem;

namespace {

// Holds the address of the handle rather than its value, so hush and sounded use the handle as it
// is when they run, not as it was when the table was built.
struct Effect {
  const char* name;
  const int* handle;
};
// An effect left out of this table is neither stopped by hush nor reported by sounded. The names
// are the ones tests compare with.
const Effect EFFECTS[] = {
    {"blockdrop", &dxsystem::sfx_blockdrop}, {"blockmov", &dxsystem::sfx_blockmov}, {"curgame", &dxsystem::sfx_curgame},
    {"curlock", &dxsystem::sfx_curlock},     {"curmenu", &dxsystem::sfx_curmenu},   {"levcompl", &dxsystem::sfx_levcompl},
    {"menuent", &dxsystem::sfx_menuent},     {"quake", &dxsystem::sfx_quake},       {"ready", &dxsystem::sfx_ready},
    {"timeend", &dxsystem::sfx_timeend},     {"youlost", &dxsystem::sfx_youlost},   {"menutext", &dxsystem::sfx_menutext},
};

}  // namespace

// Levels count from 1, as write_user_pack stores them.
std::string LevelText(const puzzle::PackRecord& pack, int level) {
  return puzzle::FormatBoardText(puzzle::TextOfLevel(pack, level));
}

// A test may call this again to begin afresh, so it first frees the images, mouse and surfaces of
// an earlier run, then resets the headless host and puts the shared state back to its starting
// values.
void Editor::SetUp() {
  using namespace dxsystem;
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

void Editor::TearDown() {
  using namespace dxsystem;
  // A test that has already called stop is not shut down a second time.
  if (started) stop();
  if (boot_log_is_open()) close_boot_log();
  free_all_images();
  release_mouse();
  release_surfaces();
  free_dirty_list();
  host::headless::reset_window_host();
}

// Builds the game folder out of links to the staged one. Call it once for a folder: creating a
// link that already exists throws.
void Editor::make_folder(std::uint32_t depth) {
  const fs::path staged = TUMBLIX_GAME_DIR;
  for (const auto& e : fs::directory_iterator(staged)) {
    const std::string name = e.path().filename().string();
    // Data is left out because it must be a real folder here, so that new files such as the user
    // pack land in the test's own folder and not in the staged one.
    if (name == "Data" || name == "demo" || e.path().extension() == ".so") continue;
    if (e.is_directory()) fs::create_directory_symlink(e.path(), folder.path() / name);
  }
  fs::create_directories(folder.path() / "Data");
  for (const char* name : {"editor.dat", "text.dat", "lev.dat"})
    fs::create_symlink(staged / "Data" / name, folder.path() / "Data" / name);
  dxsystem::host::headless::set_desktop(1024, 768, depth);
}

// The first text becomes level 1, so two texts give level_count 2 and levels 1 and 2. A text that
// cannot be parsed or stored fails the test and leaves this function before anything is written;
// the test itself goes on.
void Editor::write_user_pack(const std::vector<std::string>& levels) {
  puzzle::PackRecord pack = editor::NewUserPack();
  pack.pack_id = puzzle::USER_PACK_ID;
  pack.level_count = static_cast<std::uint16_t>(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::string error;
    const auto text = puzzle::ParseBoardText(levels[i], &error);
    ASSERT_TRUE(text && puzzle::StoreLevelText(*text, pack, static_cast<int>(i + 1), &error)) << error;
  }
  assets::write_game_file(editor::USER_PACK_FILE, assets::PackBytes(puzzle::WritePackRecord(pack)));
}

void Editor::start() {
  editor::StartUpEditor();
  editor::BeginRunEditor();
  // From here TearDown will call stop. The messages start-up left waiting are then worked off, so
  // a test's first key meets an empty queue.
  started = true;
  while (dxsystem::message_waiting()) pass();
}

// Undoes start in reverse order. The flag is cleared first so that TearDown does not repeat it.
void Editor::stop() {
  started = false;
  editor::EndRunEditor();
  editor::ShutDownEditor();
}

void Editor::tap_all(std::initializer_list<std::uint32_t> keys) {
  for (std::uint32_t k : keys) tap(k);
}

// Call this before the step under test, or sounded also reports effects still playing from earlier
// steps.
void Editor::hush() {
  for (const Effect& e : EFFECTS) dxsystem::host::stop_sound_buffer(dxsystem::effect_buffer(*e.handle));
}

// A set keeps no count or order: three moves of the cursor give "curgame" once.
std::set<std::string> Editor::sounded() {
  std::set<std::string> names;
  for (const Effect& e : EFFECTS) {
    bool playing = false;
    const dxsystem::host::SoundBuffer b = dxsystem::effect_buffer(*e.handle);
    // An effect without a buffer, or whose status cannot be read, counts as silent.
    if (b != 0 && dxsystem::host::get_buffer_status(b, &playing) == dxsystem::host::DS_OK && playing) names.insert(e.name);
  }
  return names;
}

// Reads the file anew on each call, reversing the packing of write_user_pack, so it shows what was
// saved and not the pack being edited in memory.
puzzle::PackRecord Editor::saved_pack() const {
  return puzzle::ReadPackRecord(assets::UnpackBuffer(assets::read_game_file(editor::USER_PACK_READ_NAME)));
}

}  // namespace editor_testing
