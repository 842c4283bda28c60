// The editor-wide values (see editor_state.h).
#include "editor/editor_state.h"

namespace editor {

std::uint8_t selected_level = 1;
std::uint32_t edited_level = 1;
bool music_on = true;
bool effects_on = true;

void ResetEditorState() {
  selected_level = 1;
  edited_level = 1;
  music_on = true;
  effects_on = true;
}

}  // namespace editor
