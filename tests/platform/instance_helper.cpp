// A game process for the single-instance test: the platform layer on the SDL host (any video
// driver), started as the game starts it. "run" keeps the window open until another instance asks
// it to come to the front, then shuts down; "start" only passes the single-instance check.
#include <cstdio>
#include <cstring>

#include "assets/files/game_folder.h"
#include "platform/bootlog/boot_log.h"
#include "platform/host/host.h"
#include "platform/host/window_sdl.h"
#include "platform/system/dxsystem.h"

int main(int argc, char** argv) {
  using namespace dxsystem;
  if (argc < 3) return 64;
  assets::set_game_folder(argv[1]);
  host::select_host(host::HostKind::sdl);
  init_dxsystem("Tumblix");  // a second instance ends here with exit code 1
  if (std::strcmp(argv[2], "start") == 0) {
    close_boot_log();
    return 0;
  }
  if (!set_DRX_videomode(800, 600, 16, 1, 4)) return 2;
  log_checkpoint();
  std::printf("ready\n");
  std::fflush(stdout);
  const std::uint32_t deadline = host::window.tick_count() + 20000;
  while (host::sdl_host::front_request_count() == 0 && host::window.tick_count() < deadline) {
    if (!pump_one_message()) host::window.sleep(2);
  }
  const bool front = host::sdl_host::front_request_count() > 0;
  std::printf(front ? "front\n" : "timeout\n");
  std::fflush(stdout);
  done_dxsystem();
  return front ? 0 : 3;
}
