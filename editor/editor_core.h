// The whole run of the level editor as PLAY_EDITOR makes it: start-up, the editor's main routine
// and shutdown, on the caller's thread. The editor library's export is its caller; tests call it
// directly, linking the editor core, and drive it on the headless host.
#pragma once

namespace editor {

// Runs the editor once and returns when the user has left. No exception leaves it: a run-time
// input/output error ends the program with its message (the user's levels and settings saved
// first, once they are in), anything else as an internal error.
void PlayEditor();

// The start-up in its order: the platform under the game's name (the editor refuses to run while
// the game does; its own window is "Editor"), the random seed, the settings, the display in the
// settings' window mode (exit code 1 when it cannot be set), the screen areas, the joystick, the
// silent sound stream, the twelve effects and the one-second clock.
void StartUpEditor();
// Sound stopped, then the platform shut down.
void ShutDownEditor();

}  // namespace editor
