// The yes/no confirmation screen (screen state 5) that the menus put a question on ("Exit to
// Windows", "Delete player"): the question centred above text page 8, and the choice between
// "Yes" and "No" on a block of floor tiles under an animated cursor. It opens on "No"; Left and
// Right move between the two, Enter takes the selected answer, Esc always answers no. The choice
// block is drawn the same way by the game's in-game confirmation box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/cursor.h"

namespace frontend {

using ActionProc = void (*)();

struct Confirmation {
  std::string question;
  ActionProc yes = nullptr;
  ActionProc no = nullptr;
  std::uint8_t choice = 1;  // 0 yes, 1 no
  CursorAnimation cursor;
};
extern Confirmation confirmation;

// Stores the question and the actions, selects "No", restarts the cursor, makes state 5 current
// with the confirmation's frame and key hooks (the repaint hook stays the caller's) and repaints.
void EnterConfirmation(std::string_view question, ActionProc yes, ActionProc no);

void ConfirmationKey(std::uint32_t key, std::uint8_t up);
void ConfirmationFrame();

// The state's content: the question, text page 8 and the choice.
void DrawConfirmation();

// The choice: a 3 × 3 block of floor tiles (frame 1 of image 1) behind the selected answer,
// "Yes" and ">>No" in image 8, and a cursor blended over the selected one: image 23 in the game,
// the board cursor (image 2) in the editor, which has no image 23.
void DrawYesNoChoice(std::uint8_t choice, std::uint8_t cursor_frame, std::uint32_t cursor_image = 23);

}  // namespace frontend
