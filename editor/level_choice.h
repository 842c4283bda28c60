// The level choice ("SELECT LEVEL"): a preview of the selected level, "-" and "+" on either side
// of its number, and a cursor on one of the three. Left and Right (or the keypad's minus and
// plus) step the level by one per press within 1 … level count; the cursor shows the side while
// the key is down and comes back to the middle on any release. Enter edits or tests the level,
// Esc returns to the main menu.
#pragma once

#include <cstdint>

namespace editor {

enum class LevelChoiceMode : std::uint8_t { edit = 1, test = 2 };

extern LevelChoiceMode level_choice_mode;
// 0 "-", 1 the number, 2 "+". Not reset when the screen opens: 0 at the start of a run.
extern std::uint8_t level_choice_focus;

void OpenLevelChoice(LevelChoiceMode mode);
void LevelChoiceKey(std::uint32_t key, std::uint8_t up);
void LevelChoiceFrame();
void DrawLevelChoiceContent();

}  // namespace editor
