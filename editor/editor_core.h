// The whole run of the level editor as PLAY_EDITOR makes it: start-up, the editor's main routine
// and shutdown, on the caller's thread. The editor library's export is its caller; tests call it
// directly, linking the editor core, and drive it on the headless host.
#pragma once

namespace editor {

// Runs the editor once and returns when the user has left. No exception leaves it: a run-time
// input/output error ends the program with its message, anything else as an internal error.
void PlayEditor();

}  // namespace editor
