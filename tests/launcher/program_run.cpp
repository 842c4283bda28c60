// The runs of the real programs.
#include "tests/launcher/program_run.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "assets/files/game_folder.h"
#include "launcher/hot_areas.h"
#include "tests/support/read_only.h"
#include "tests/support/x11_screen.h"

namespace program_testing {

namespace {

// mkdtemp replaces the X's in place, so after the call `pattern` is the path of the folder it
// made.
fs::path make_temp(const char* what) {
  std::string pattern = (fs::temp_directory_path() / (std::string("tumblix-") + what + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

int shell(const std::string& command) { return std::system(command.c_str()); }

// Only standard output is collected; the exit status is dropped, and a command that cannot be
// started gives an empty string, which callers read as "nothing found".
std::string capture_output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) out += chunk;
    ::pclose(pipe);
  }
  return out;
}

// The files of the data set's Data folder; what the programs write there stays the run's own.
bool shipped_data_file(const std::string& name) {
  // These are refused by name before the suffix test, which would let three of them through. A
  // link to one would carry a program's writes into the staged folder.
  for (const char* written : {"config.dat", "config.bad", "con_ed.dat", "userpack.dat"})
    if (name == written) return false;
  // The length test keeps `size() - 4` from wrapping round on short names: "a.dat" (5) passes, a
  // bare ".dat" (4) does not.
  return name == "online.cfg" || (name.size() > 4 && name.substr(name.size() - 4) == ".dat");
}

}  // namespace

bool have_xdotool() { return std::getenv("DISPLAY") != nullptr && shell("command -v xdotool >/dev/null 2>&1") == 0; }

// 20 ms between two looks of `wait_for`; it sets how often a condition is tried, not how long it
// may take.
void ProgramRun::pause_briefly() { ::usleep(20000); }

ProgramRun::ProgramRun(const std::string& name) {
  folder_ = make_temp("game");
  elsewhere_ = make_temp("elsewhere");
  runtime_ = make_temp("runtime");
  fake_bin_ = make_temp("bin");
  outputs_ = fs::path(TUMBLIX_TEST_OUTPUTS) / name;
  // Pictures of an earlier run under the same name go first, so the folder holds this run's steps
  // alone. Two runs alive at once therefore need different names.
  fs::remove_all(outputs_);
  fs::create_directories(outputs_);

  const fs::path staged = TUMBLIX_GAME_DIR;
  for (const auto& entry : fs::directory_iterator(staged)) {
    const std::string entry_name = entry.path().filename().string();
    // "Data" and the launcher are set up separately below. The launcher is copied because a link
    // would resolve to the staged folder, not to this one.
    if (entry_name == "Data" || entry_name == "demo" || entry_name == "tumblix") continue;
    fs::create_symlink(entry.path(), folder_ / entry_name);
  }
  fs::copy_file(staged / "tumblix", folder_ / "tumblix");
  fs::create_directories(folder_ / "Data");
  for (const auto& entry : fs::directory_iterator(staged / "Data"))
    if (entry.is_regular_file() && shipped_data_file(entry.path().filename().string()))
      fs::create_symlink(entry.path(), folder_ / "Data" / entry.path().filename());
  // No shipped demos: a level's demo is then the player's, stored by the tally, which is how the
  // runs know a level was finished (a reference demo with a better score would stay instead).

  std::ofstream opener(fake_bin_ / "xdg-open");
  // Each call appends its first argument as one line, which `opened()` reads back in call order.
  opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (fake_bin_ / "opened.txt").string() << "'\n";
  // Closing writes the script out before it can be run; Linux also refuses to execute a file still
  // open for writing.
  opener.close();
  fs::permissions(fake_bin_ / "xdg-open", fs::perms::owner_all);
}

ProgramRun::~ProgramRun() {
  // With WNOHANG, 0 means the child still runs. One already reaped by `exit_code` gives -1 and
  // gets no signal. The second waitpid makes sure a killed child is gone before its folders are
  // removed.
  for (pid_t p : started_)
    if (::waitpid(p, nullptr, WNOHANG) == 0) {
      ::kill(p, SIGKILL);
      ::waitpid(p, nullptr, 0);
    }
  // The overload taking an error code does not throw for a file that will not go, as a destructor
  // must not. `outputs_` is not in the list, so the screenshots stay.
  std::error_code ec;
  for (const fs::path& p : {folder_, elsewhere_, runtime_, fake_bin_}) {
    // A read-only copy (the installed game's test) must be writable again to go.
    shell("chmod -R u+w '" + p.string() + "' 2>/dev/null");
    fs::remove_all(p, ec);
  }
}

// A file that does not exist yet reads as an empty string, so tests can poll a log before the
// launcher has created it.
std::string ProgramRun::read_text(const std::string& relative) const {
  std::ifstream in(folder_ / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path ProgramRun::scratch(const std::string& name) {
  const fs::path p = elsewhere_ / name;
  fs::create_directories(p);
  return p;
}

pid_t ProgramRun::start(const fs::path& program_folder, const std::vector<std::string>& environment,
                        const fs::path& read_only) {
  const fs::path program = (program_folder.empty() ? folder_ : program_folder) / "tumblix";
  // The fake folder comes first so that a search for "xdg-open" finds the script before the
  // desktop's own.
  const std::string path = fake_bin_.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  const pid_t child = ::fork();
  // The child leaves through `_exit`, so it never runs the test program's exit handlers or flushes
  // its copied buffers. Codes 125, 126 and 127 tell which step failed and reach the test through
  // `exit_code`.
  if (child == 0) {
    if (::chdir(elsewhere_.c_str()) != 0) ::_exit(126);
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    ::setenv("PATH", path.c_str(), 1);
    // putenv keeps the pointer instead of copying; the strings stay in the child's memory until
    // exec. Coming last, these entries can replace the two variables set above.
    for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
    if (!read_only.empty() && !testing_support::make_read_only(read_only)) ::_exit(125);
    ::execl(program.c_str(), "tumblix", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  started_.push_back(child);
  return child;
}

bool ProgramRun::running(pid_t process) { return exit_code(process, false) == -1; }

int ProgramRun::exit_code(pid_t process, bool block) {
  // Statuses of processes already reaped are kept, so a process can be asked more than once.
  static std::vector<std::pair<pid_t, int>> ended;
  for (const auto& [p, code] : ended)
    if (p == process) return code;
  int status = 0;
  const pid_t got = ::waitpid(process, &status, block ? 0 : WNOHANG);
  // A child still running gives 0 here when not blocking, hence the -1 that `running` looks for.
  if (got != process) return -1;
  // A process ended by a signal reports 128 plus its number, as shells do: SIGKILL (9) gives 137.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ended.emplace_back(process, code);
  return code;
}

std::optional<std::string> ProgramRun::wait_for_window(pid_t process, const std::string& title) {
  std::optional<std::string> window;
  wait_for(process, [&] { return (window = find_window(title)).has_value(); });
  return window;
}

// The title goes into a quoted shell word and a regular expression, so it must hold no single
// quote and no pattern characters.
std::optional<std::string> ProgramRun::find_window(const std::string& title) const {
  std::string out = capture_output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
  // Keeps the first match and drops its newline, since the id is later pasted into other xdotool
  // commands.
  if (const auto nl = out.find('\n'); nl != std::string::npos) out.resize(nl);
  if (out.empty()) return std::nullopt;
  return out;
}

void ProgramRun::click(const std::string& window, int x, int y) const {
  shell("xdotool mousemove --sync --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
        " click 1 >/dev/null 2>&1");
}

void ProgramRun::type(const std::string& window, const std::string& chain) const {
  // The chain is spliced in unquoted, so it may hold several xdotool commands. The call returns
  // when the last is done, its sleeps included.
  shell("xdotool windowfocus --sync " + window + " " + chain + " >/dev/null 2>&1");
}

// The same step name overwrites its picture, so a condition polled with one step leaves the last
// screen it looked at.
dxsystem::host::RgbImage ProgramRun::screenshot(const std::string& step) {
  auto screen = x11_screen::capture();
  if (!screen) throw std::runtime_error("no X screen to capture");
  dxsystem::host::write_png(outputs_ / (step + ".png"), *screen);
  return *screen;
}

bool ProgramRun::window_shot(const std::string& step, const std::string& window) {
  const std::string geometry = capture_output("xdotool getwindowgeometry --shell " + window + " 2>/dev/null");
  // These values survive when the window has gone and no geometry is printed, and the test below
  // then returns false.
  int x = -1, y = -1, w = 0, h = 0;
  std::istringstream lines(geometry);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") x = value;
    if (key == "Y") y = value;
    if (key == "WIDTH") w = value;
    if (key == "HEIGHT") h = value;
  }
  const auto screen = x11_screen::capture();
  if (!screen || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > screen->width || y + h > screen->height) return false;
  dxsystem::host::RgbImage part;
  part.width = w;
  part.height = h;
  for (int row = y; row < y + h; ++row) {
    // Three bytes a pixel: on a screen 1024 wide, row 2 and x 10 start at byte (2 * 1024 + 10) * 3
    // = 6174.
    const auto from = screen->rgb.begin() + (static_cast<std::ptrdiff_t>(row) * screen->width + x) * 3;
    part.rgb.insert(part.rgb.end(), from, from + static_cast<std::ptrdiff_t>(w) * 3);
  }
  dxsystem::host::write_png(outputs_ / (step + ".png"), part);
  return true;
}

std::vector<std::string> ProgramRun::opened() const {
  std::vector<std::string> lines;
  std::ifstream in(fake_bin_ / "opened.txt");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::pair<int, int> AreaCentre(int area) {
  // Areas count from 1, so area 5 reads entry 4; 0 is no valid argument.
  const auto& a = launcher::HOT_AREAS[static_cast<std::size_t>(area - 1)];
  return {(a.left + a.right) / 2, (a.top + a.bottom) / 2};
}

std::vector<std::string> launcher_log_lines(const std::string& log) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // A last line without its "\r\n" yet is left out.
  for (std::size_t end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
    std::string line = log.substr(at, end - at);
    if (line == "paint!!!" || line.rfind("sdl ", 0) == 0) continue;
    if (line.rfind("Load DLL 1 time...", 0) == 0 && line != "Load DLL 1 time...0") line = "Load DLL 1 time...N";
    lines.push_back(line);
  }
  return lines;
}

dxsystem::host::Bitmap staged_bitmap(const std::string& name) {
  const std::string file = dxsystem::host::bitmap_resource_file(name);
  return dxsystem::host::decode_bitmap(assets::read_os_file(fs::path(TUMBLIX_GAME_DIR) / "res" / (name + ".bmp")), file);
}

bool ProgramRun::shows_start_window(const dxsystem::host::RgbImage& screen, const std::string& panel) const {
  // Decoded once and kept, because this check runs again at every poll.
  static const dxsystem::host::Bitmap background = staged_bitmap("MAIN");
  const dxsystem::host::Bitmap p = staged_bitmap(panel);
  const int left = (screen.width - background.width) / 2, top = (screen.height - background.height) / 2;
  for (int y = 0; y < background.height; y += 3)
    for (int x = 0; x < background.width; x += 3) {
      // From 223,136 to the right and bottom edges the panel covers the background, so its own
      // picture gives the expected pixel.
      const bool on_panel = x >= 223 && y >= 136;
      const std::uint32_t want = (on_panel ? p.at(x - 223, y - 136) : background.at(x, y)) & 0xFFFFFF;
      if (x11_screen::pixel_at(screen, left + x, top + y) != want) return false;
    }
  return true;
}

namespace {

// Whether the screen shows the panel's top rows at a place of its slide (below its rest).
bool shows_panel_sliding(const dxsystem::host::RgbImage& screen, const dxsystem::host::Bitmap& panel) {
  const int left = (screen.width - 500) / 2 + 223, top = (screen.height - 400) / 2;
  // Tries even rows from 398 up to 138. The resting row, 136, is left out so that a panel at rest
  // does not pass for a sliding one.
  for (int y = 398; y > 136; y -= 2) {
    bool all = true;
    // Low in the window fewer rows can be seen: at y 390 nine are compared (390 to 398), from 374
    // upwards the full 24. The window's last row, 399, is not read.
    for (int row = 0; all && row < std::min(24, 399 - y); ++row)
      for (int x = 0; all && x < panel.width; x += 3)
        all = x11_screen::pixel_at(screen, left + x, top + y + row) == (panel.at(x, row) & 0xFFFFFF);
    if (all) return true;
  }
  return false;
}

}  // namespace

bool ProgramRun::wait_for_slide(pid_t process, const std::string& panel, const std::string& step) {
  const dxsystem::host::Bitmap picture = staged_bitmap(panel);
  const auto now = [] {
    auto screen = x11_screen::capture();
    if (!screen) throw std::runtime_error("no X screen to capture");
    return *screen;
  };
  // The order matters: a sliding frame must be seen before rest counts. These captures are not
  // saved; only the second wait writes the step's picture.
  if (!wait_for(process, [&] { return shows_panel_sliding(now(), picture); })) return false;
  return wait_for(process, [&] { return shows_start_window(screenshot(step), panel); });
}

}  // namespace program_testing
