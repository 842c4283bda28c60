// RunEditor: the editor's main routine between start-up and shutdown — settings and volumes, its
// pictures, the mouse pointer, the user's levels, its text pages and its main menu, then the main
// loop that never sleeps, and at its end the levels and settings saved and the pictures released.
// While the loop runs, a run-time error saves the levels and settings before the program ends.
#pragma once

namespace editor {

void BeginRunEditor();
void EndRunEditor();
void RunEditor();

}  // namespace editor
