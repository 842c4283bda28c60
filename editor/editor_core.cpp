// PLAY_EDITOR's guarded run.
#include "editor/editor_core.h"

#include "assets/files/io_error.h"

namespace editor {

namespace {

int run_editor(void*) {
  // The editor's start-up, main loop and shutdown are added here by the editor layer.
  return 0;
}

}  // namespace

void PlayEditor() { assets::run_guarded(run_editor, nullptr); }

}  // namespace editor
