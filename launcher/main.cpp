// The program tumblix: the launcher on the SDL host, started from anywhere (a desktop menu, a
// terminal in another folder): it makes the game folder, the folder that holds it, its current
// folder first. The editor library is linked; the game library is loaded by the main sequence.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "launcher/start_center.h"
#include "launcher/start_window.h"
#include "platform/host/host.h"

extern "C" void PLAY_EDITOR();

namespace {

int run(void*) { return launcher::RunStartCenter(); }

}  // namespace

int main() {
  std::error_code ec;
  std::filesystem::current_path(assets::game_folder(), ec);
  if (ec) std::fprintf(stderr, "Tumblix: cannot enter the game folder %s: %s\n", assets::game_folder().c_str(), ec.message().c_str());
  dxsystem::host::select_host(dxsystem::host::HostKind::sdl);
  launcher::PlayEditorEntry = PLAY_EDITOR;
  return assets::run_guarded(run, nullptr);
}
