// The values the editor keeps for the whole run and that its screens share: the level the level
// choice shows, the level being edited, and the two sound switches of test play. Module
// variables, as the editor is designed. The user's levels themselves are the user pack
// (user_pack.h), the settings the settings record (editor_settings.h).
#pragma once

#include <cstdint>

namespace editor {

// The level the level choice shows and opens (1 … level count).
extern std::uint8_t selected_level;
// The level the board editor paints into (1 … 200).
extern std::uint32_t edited_level;

// Switched by M and S during test play; both on at the start of a run.
extern bool music_on;
extern bool effects_on;

// Every value above as a run starts.
void ResetEditorState();

}  // namespace editor
