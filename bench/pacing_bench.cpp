// What the frame grid costs on the SDL host: the game's main loop runs a typical game frame (seven
// cells redrawn, each a floor tile under a keyed block, and the cursor's blend, then
// update_screen) for ten seconds, once ending each frame with the spin on the time-stamp counter
// the layer was designed with (the anchor) and once with the host's wait (pace_frame), in one
// run. Reported per loop: the process's processor time from /proc as a share of one core, and the
// frame lengths (shortest, median, 99.9th percentile, longest, the spread between shortest and
// longest, frames shorter than the grid), with a histogram of the lengths on standard error.
// Meant for a real display or a virtual X server: scripts/xvfb-test.sh tumblix-bench-pacing.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bootlog/boot_log.h"
#include "platform/display/display.h"
#include "platform/host/host.h"
#include "platform/host/display_sdl.h"
#include "platform/host/time_stamp.h"
#include "platform/system/dxsystem.h"
#include "tests/support/samples.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace dxsystem;

struct Game {
  testing_support::TempGameFolder folder;
  std::uint32_t floor = 0, block = 0, cursor = 0;
  bool up = false;
};
Game* game = nullptr;

// The layer started as the game starts it, on the SDL host, windowed on the desktop.
bool start_game() {
  if (game != nullptr) return game->up;
  game = new Game;
  std::filesystem::create_directories(game->folder.path() / "Data");
  host::select_host(host::HostKind::sdl);
  init_dxsystem("Tumblix");
  game->up = set_DRX_videomode(800, 600, 16, 1, 4);
  if (!game->up) return false;
  game->floor = create_image(samples::floor_container(), IMG_SYSMEM, 0, 1);
  game->block = create_image(samples::block_container(), IMG_SYSMEM | IMG_COLORKEY, 0, 2);
  game->cursor = create_image(samples::cursor_container(), IMG_SYSMEM | IMG_COLORKEY, 0, 3);
  for (int row = 0; row < 15; ++row)
    for (int col = 0; col < 20; ++col) put_frame_keyed(game->floor, 0, col * 40, row * 40);
  update_screen();
  hide_to_tray = false;
  calibrate_frame_duration();
  std::fprintf(stderr, "video driver %s, present through the %s\n", SDL_GetCurrentVideoDriver(),
               host::sdl_host::present_path() == host::sdl_host::PresentPath::surface ? "window surface" : "renderer");
  return true;
}

// The designed end of a frame: spinning on the counter.
void spin_frame(std::uint32_t start) {
  while (host::stamp_distance(frame_start(), start) < frame_duration) {
  }
}

void (*frame_end)(std::uint32_t start) = pace_frame;
std::vector<std::uint32_t> starts;
std::uint32_t frames_left = 0;
std::uint64_t present_ticks = 0;  // the game's thread inside update_screen

// Seven cells fall a pixel a frame down their columns; the cursor sits on one of them.
void typical_frame() {
  const std::uint32_t start = frame_start();
  starts.push_back(start);
  const std::int32_t n = static_cast<std::int32_t>(starts.size());
  for (std::int32_t i = 0; i < 7; ++i) {
    const std::int32_t x = 200 + i * 40;
    const std::int32_t y = 60 + (n + i * 37) % 440;
    put_frame_keyed(game->floor, 0, x, y);
    put_frame_keyed(game->block, 0, x, y);
  }
  put_frame_blend(game->cursor, 0, 192 + 3 * 40, 52 + 5 * 40);
  const std::uint64_t before_present = host::window.time_stamp();
  update_screen();
  present_ticks += host::window.time_stamp() - before_present;
  if (--frames_left == 0) running = false;
  frame_end(start);
}

double process_seconds() {
  std::ifstream f("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void print_histogram(const char* name, const std::vector<double>& ms) {
  std::map<int, int> bins;  // 0.1 ms wide
  for (double v : ms) ++bins[static_cast<int>(v * 10.0)];
  std::fprintf(stderr, "frame lengths, %s (ms: count)\n", name);
  for (const auto& [bin, count] : bins) std::fprintf(stderr, "  %5.1f-%5.1f: %d\n", bin / 10.0, (bin + 1) / 10.0, count);
}

void BM_FrameLoop(benchmark::State& state, void (*end)(std::uint32_t), const char* name) {
  if (!start_game()) {
    state.SkipWithError("no window on this display");
    return;
  }
  const char* asked = std::getenv("TUMBLIX_PACING_SECONDS");  // ten unless told
  const double seconds = asked != nullptr ? std::atof(asked) : 10.0;
  for (auto _ : state) {
    frame_end = end;
    FrameHandler = typical_frame;
    starts.clear();
    present_ticks = 0;
    starts.reserve(2100);
    frames_left = static_cast<std::uint32_t>(seconds * 200);
    running = true;
    const double cpu_before = process_seconds();
    const std::uint64_t t0 = host::window.time_stamp();
    run_main_loop(GAME_MAIN_LOOP);
    const std::uint64_t t1 = host::window.time_stamp();
    const double cpu = process_seconds() - cpu_before;
    const double per_ms = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    const double wall = static_cast<double>(t1 - t0) / per_ms / 1000.0;
    state.SetIterationTime(wall);
    std::vector<double> lengths;
    std::size_t short_frames = 0;
    for (std::size_t i = 1; i < starts.size(); ++i) {
      const std::uint32_t ticks = host::stamp_distance(starts[i], starts[i - 1]);
      short_frames += ticks < frame_duration;
      lengths.push_back(ticks / per_ms);
    }
    std::vector<double> sorted = lengths;
    std::sort(sorted.begin(), sorted.end());
    state.counters["cpu_pct"] = 100.0 * cpu / wall;
    state.counters["grid_ms"] = frame_duration / per_ms;
    state.counters["min_ms"] = sorted.front();
    state.counters["p50_ms"] = sorted[sorted.size() / 2];
    state.counters["p999_ms"] = sorted[sorted.size() * 999 / 1000];
    state.counters["max_ms"] = sorted.back();
    state.counters["spread_ms"] = sorted.back() - sorted.front();
    state.counters["present_ms"] = static_cast<double>(present_ticks) / per_ms / static_cast<double>(starts.size());
    state.counters["short"] = static_cast<double>(short_frames);
    print_histogram(name, lengths);
  }
}

BENCHMARK_CAPTURE(BM_FrameLoop, spin, spin_frame, "spin")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FrameLoop, host_wait, pace_frame, "host wait")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
