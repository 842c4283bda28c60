// Choosing the host: each half of the table has its fill routine, called here in turn. It lives
// with the SDL host, the one part of the layer that links SDL.
#include "platform/host/audio_headless.h"
#include "platform/host/audio_sdl.h"
#include "platform/host/display_headless.h"
#include "platform/host/display_sdl.h"
#include "platform/host/host.h"
#include "platform/host/window_headless.h"
#include "platform/host/window_sdl.h"

namespace dxsystem::host {

namespace {
HostKind chosen = HostKind::headless;
}

void select_host(HostKind kind) {
  chosen = kind;
  bool sdl = kind == HostKind::sdl;
  display = sdl ? sdl_display_table() : headless_display_table();
  window = sdl ? sdl_window_table() : headless_window_table();
  audio = sdl ? sdl_audio_table() : headless_audio_table();
}

HostKind current_host() { return chosen; }

}  // namespace dxsystem::host
