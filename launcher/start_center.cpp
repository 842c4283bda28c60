// The main sequence.
#include "launcher/start_center.h"

#include <string>

#include "launcher/game_library.h"
#include "launcher/launcher_log.h"
#include "launcher/start_window.h"
#include "platform/bootlog/boot_log.h"
#include "platform/host/host.h"

namespace launcher {

bool AnotherInstanceRuns() {
  for (const char* name : {START_WINDOW_NAME, "Tumblix", "Editor"})
    if (dxsystem::host::window.find_window(name, name)) return true;
  return false;
}

int RunStartCenter() {
  // The reset comes before the calibration because step_period is part of the same state and would
  // otherwise be wiped.
  state = LauncherState{};
  state.step_period = CalibrateStepPeriod();
  // Nothing is shown and nothing written: the running one is the user's.
  if (AnotherInstanceRuns()) return EXIT_REFUSED;
  CreateLauncherLog();

  GameLibrary library = LoadGameLibrary();
  WriteLogLine("Load DLL 1 time..." + std::to_string(library.number()));
  const PlayGameProc play_game = FindPlayGame(library);
  // Without PLAY_GAME no window is opened, yet the program ends with EXIT_DONE, not EXIT_REFUSED.
  if (play_game == nullptr) {
    FreeGameLibrary(library);
    dxsystem::close_boot_log();
    return EXIT_DONE;
  }
  // The pointer leads into the loaded library and CloseStartWindow calls through it, so the
  // library must stay loaded until RunStartWindow has returned.
  PlayGameEntry = play_game;

  WriteLogLine("checkpoint 2");
  state.current_panel = 1;
  if (!RunStartWindow()) {
    FreeGameLibrary(library);
    dxsystem::close_boot_log();
    return EXIT_REFUSED;
  }
  WriteLogLine("checkpoint 6");

  FreeGameLibrary(library);
  WriteLogLine("exiting...");
  dxsystem::close_boot_log();
  return EXIT_DONE;
}

}  // namespace launcher
