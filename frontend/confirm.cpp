// The confirmation screen (see confirm.h).
#include "frontend/confirm.h"

#include "frontend/cues.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"

namespace frontend {

// Asks a yes/no question and runs the action stored for the answer. Entering fills the shared
// record before the first repaint; keys then change the choice or run an action, and each frame
// animates the cursor. Leaving the screen is up to the actions.
Confirmation confirmation;

namespace {

constexpr std::uint32_t FLOOR_FRAME = 1;
constexpr std::uint32_t CONFIRMATION_PAGE = 8;

void redraw_choice() { DrawYesNoChoice(confirmation.choice, confirmation.cursor.frame); }

void select(std::uint8_t choice) {
  confirmation.choice = choice;
  PlayCue(Cue::cursor);
  // The whole screen is repainted because the floor block moves with the choice and would
  // otherwise remain behind the old answer.
  RedrawMenuScreen();
}

void run(ActionProc action) {
  // A null action does nothing, so the question stays up.
  if (action != nullptr) action();
}

}  // namespace

void EnterConfirmation(std::string_view question, ActionProc yes, ActionProc no) {
  // Copied, so the caller's text need not outlive this call.
  confirmation.question = std::string(question);
  confirmation.yes = yes;
  confirmation.no = no;
  confirmation.choice = 1;
  confirmation.cursor = CursorAnimation{};
  screen_state = CONFIRMATION_STATE;
  InstallFrameAndKeyHooks(ConfirmationFrame, ConfirmationKey);
  RedrawMenuScreen();
}

void ConfirmationKey(std::uint32_t key, std::uint8_t up) {
  if (IsRelease(up)) return;
  if (IsLeft(key)) {
    // Left on "Yes" does nothing, not even a sound; Right on "No" likewise.
    if (confirmation.choice == 1) select(0);
  } else if (IsRight(key)) {
    if (confirmation.choice == 0) select(1);
  } else if (IsEnter(key)) {
    run(confirmation.choice == 0 ? confirmation.yes : confirmation.no);
  } else if (IsEsc(key)) {
    run(confirmation.no);
  }
}

void ConfirmationFrame() { MenuFrame({{&confirmation.cursor, redraw_choice}}); }

void DrawConfirmation() {
  DrawMenuTextCentred(IMAGE_TEXT_FONT, confirmation.question, 322, 400, 150);
  DrawMenuPage(CONFIRMATION_PAGE, 330, 200);
  redraw_choice();
}

void DrawYesNoChoice(std::uint8_t choice, std::uint8_t cursor_frame, std::uint32_t cursor_image) {
  // Moves block and cursor together: for "No" the tiles start at 510 instead of 440 and the cursor
  // stands at 540 instead of 470.
  const std::int32_t shift = 70 * choice;
  // Tiles come before the words and cursor, so the cursor is blended over a freshly drawn floor.
  for (std::int32_t j = 0; j < 3; ++j)
    for (std::int32_t i = 0; i < 3; ++i) DrawMenuFrame(IMAGE_TILES, FLOOR_FRAME, 440 + 40 * i + shift, 240 + 40 * j);
  DrawMenuText(IMAGE_TEXT_FONT, "Yes", 474, 280);
  DrawMenuText(IMAGE_TEXT_FONT, ">>No", 545, 280);
  BlendMenuFrame(cursor_image, cursor_frame, 470 + shift, 270);
}

}  // namespace frontend
