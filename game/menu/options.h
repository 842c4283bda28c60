// The options screen (screen state 2): the skin, the music volume and the effects volume, each
// with its description page and its panel of "-" and "+" arrows, and the line back to the main
// menu. A changed value shows at the panel's next animation step; a chosen skin reloads the
// pictures and effects and starts the menu music again from its folders. The values live in the
// configuration record, written when the game ends.
#pragma once

#include <cstdint>

#include "frontend/cursor.h"

namespace menu {

enum OptionLine : std::uint8_t { OPTION_SKIN = 0, OPTION_MUSIC, OPTION_EFFECTS, OPTION_RETURN };
enum ArrowState : std::uint8_t { ARROW_LEFT = 0, ARROW_NONE = 1, ARROW_RIGHT = 2 };

struct OptionsScreen {
  std::uint8_t cursor = OPTION_SKIN;
  std::uint8_t arrow = ARROW_NONE;
  std::uint32_t highlighted_skin = 0;
  frontend::CursorAnimation list{3};
  frontend::CursorAnimation panel{3};
};
extern OptionsScreen options;

void EnterOptions();
void OptionsKey(std::uint32_t key, std::uint8_t up);
void OptionsFrame();
void DrawOptionsContent();

}  // namespace menu
