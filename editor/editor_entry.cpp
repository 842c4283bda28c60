// The editor library's one export. PLAY_EDITOR runs the level editor on the caller's thread and
// returns when the user leaves.
#include "assets/files/io_error.h"

namespace {

int run_editor(void*) {
  // The editor's start-up, main loop and shutdown are added here by the editor layer.
  return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void PLAY_EDITOR() { assets::run_guarded(run_editor, nullptr); }
