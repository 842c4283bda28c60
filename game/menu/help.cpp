// The help screen (see help.h).
#include "game/menu/help.h"

#include "frontend/cues.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/menu/main_menu.h"

namespace menu {

HelpScreen help;

namespace {

constexpr std::uint8_t HELP_STATE = 4;
// help.page is added to this number, so the two pages are 9 and 10.
constexpr std::uint32_t FIRST_HELP_PAGE = 9;

void draw_choices() {
  using namespace frontend;
  DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, 465);
  DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, 495);
  DrawMenuText(IMAGE_TEXT_FONT, help.page == 0 ? "           Go to next page" : "        Go to previous page", 330, 469);
  DrawMenuText(IMAGE_TEXT_FONT, "   \"Esc\" Return to main menu", 330, 499);
  // The 30 pixels per choice match the distance between the two plates above; moving a plate means
  // changing this sum as well.
  BlendMenuFrame(IMAGE_LIST, help.cursor.frame, 328, 465 + 30 * help.choice);
}

}  // namespace

// Page and choice are reset here, so the screen opens on the first page however it was left.
void EnterHelp() {
  frontend::screen_state = HELP_STATE;
  help.page = 0;
  help.choice = 0;
  help.cursor.Restart();
  frontend::InstallHooks({HelpFrame, HelpKey, MenuRepaint});
  frontend::RedrawMenuScreen();
}

void HelpKey(std::uint32_t key, std::uint8_t up) {
  if (frontend::IsRelease(up)) return;
  if (frontend::IsEnter(key)) {
    frontend::PlayCue(frontend::Cue::confirm);
    if (help.choice == 0) {
      // Flipping the lowest bit turns 0 into 1 and back. The choice stays on this line, so a
      // second Enter returns to the earlier page.
      help.page ^= 1;
      // The text of the page is drawn only by DrawHelpContent, not by draw_choices, so a new page
      // needs the whole screen redrawn.
      frontend::RedrawMenuScreen();
    } else {
      ReturnToMainMenu();
    }
  } else if (frontend::IsUp(key) || frontend::IsDown(key)) {
    help.choice ^= 1;  // shown at the cursor's next step
  } else if (frontend::IsEsc(key)) {
    frontend::PlayCue(frontend::Cue::confirm);
    ReturnToMainMenu();
  }
}

void HelpFrame() { frontend::MenuFrame({{&help.cursor, draw_choices}}); }

void DrawHelpContent() {
  frontend::DrawMenuPage(FIRST_HELP_PAGE + help.page, 330, 48);
  draw_choices();
}

}  // namespace menu
