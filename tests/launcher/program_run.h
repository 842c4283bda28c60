// A run of the real programs under the virtual X server, as a user starts them: a game folder of
// the run's own (the launcher copied into it, the libraries and the data set linked, a Data folder
// of its own so that nothing is written into the build's staged folder, no shipped demos), the launcher started
// from another folder with a fake "xdg-open" first on PATH that notes every address it is given,
// real mouse clicks and key presses through xdotool, and screenshots of the X screen kept as the
// test's outputs. Everything waits for what the programs do, never for a time; ctest's timeout is
// the only bound.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/bitmap_resource.h"
#include "platform/host/png_capture.h"

namespace program_testing {

namespace fs = std::filesystem;

// An X server to talk to and xdotool to play the user with.
bool have_xdotool();

class ProgramRun {
 public:
  // `name` names the folder of kept screenshots: tests/launcher/outputs/<name>.
  explicit ProgramRun(const std::string& name);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  const fs::path& folder() const { return folder_; }
  // A fresh folder of the run's own, removed with it (a prefix to install into, a user's home).
  fs::path scratch(const std::string& name);
  std::string read_text(const std::string& relative) const;

  // Starts the launcher of `program_folder` (the run's own by default) from another folder, with
  // the run's own instance endpoints. Returns the process.
  // `read_only`: a folder the started program cannot write to (testing_support::make_read_only).
  pid_t start(const fs::path& program_folder = {}, const std::vector<std::string>& environment = {},
              const fs::path& read_only = {});
  bool running(pid_t process);
  // The exit status of a process that has ended, or -1 while it runs; waits when `block`.
  int exit_code(pid_t process, bool block = true);

  // Waits while `process` runs until `done` holds; false when it ended first.
  template <typename Condition>
  bool wait_for(pid_t process, Condition done) {
    while (!done()) {
      if (!running(process)) return done();
      pause_briefly();
    }
    return true;
  }

  // The visible window with exactly this title (its X window id), or none.
  std::optional<std::string> find_window(const std::string& title) const;
  // Waits while `process` runs until that window shows; none when the process ended first.
  std::optional<std::string> wait_for_window(pid_t process, const std::string& title);
  // A left click at window coordinates of the window; an xdotool key chain on the window.
  void click(const std::string& window, int x, int y) const;
  void type(const std::string& window, const std::string& chain) const;

  // The X screen now, kept as outputs/<name>/<step>.png.
  dxsystem::host::RgbImage screenshot(const std::string& step);
  // The part of the screen a window covers now, kept the same way; false when it has gone.
  bool window_shot(const std::string& step, const std::string& window);
  // What the fake xdg-open was given, one address a call.
  std::vector<std::string> opened() const;

  // Whether the screen shows the start window, centred, with the panel at rest.
  bool shows_start_window(const dxsystem::host::RgbImage& screen, const std::string& panel) const;
  // Waits while `process` runs until the screen has shown the panel on its way up and then at
  // rest; the screen at rest is kept as `step`. The window's first paint already shows a resting
  // panel 1, before its slide begins, so the rest alone does not tell that the slide is over.
  bool wait_for_slide(pid_t process, const std::string& panel, const std::string& step);

  static void pause_briefly();

 private:
  fs::path folder_;
  fs::path elsewhere_;
  fs::path runtime_;
  fs::path fake_bin_;
  fs::path outputs_;
  std::vector<pid_t> started_;
};

// The launcher log's lines ("\r\n" ended) without the repaints (the desktop decides how often it
// exposes the window) and the SDL host's own lines ("sdl present - ..."), the loader's handle
// in "Load DLL 1 time..." written as N unless it is 0.
std::vector<std::string> launcher_log_lines(const std::string& log);

// The launcher's hot area's centre (1 … 12) in window coordinates.
std::pair<int, int> AreaCentre(int area);

// A picture resource of the build's staged game folder.
dxsystem::host::Bitmap staged_bitmap(const std::string& name);

}  // namespace program_testing
