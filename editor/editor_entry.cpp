// The editor library's one export. PLAY_EDITOR runs the level editor on the caller's thread and
// returns when the user leaves.
#include "editor/editor_core.h"

extern "C" __attribute__((visibility("default"))) void PLAY_EDITOR() { editor::PlayEditor(); }
