// The editor library's one export. PLAY_EDITOR runs the level editor on the caller's thread and
// returns when the user leaves. It is where the library meets a real desktop: the SDL host (tests
// drive the editor core on the headless host instead).
#include "editor/editor_core.h"
#include "platform/host/host.h"

extern "C" __attribute__((visibility("default"))) void PLAY_EDITOR() {
  dxsystem::host::select_host(dxsystem::host::HostKind::sdl);
  editor::PlayEditor();
}
