// The name entry (see name_entry.h).
#include "game/menu/name_entry.h"

#include "assets/config/configuration.h"
#include "frontend/cues.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/menu/main_menu.h"
#include "game/menu/player_table.h"
#include "game/session/game_flow.h"
#include "game/session/game_state.h"

namespace menu {

// Edits one line of text in place and turns it into a player. start clears the shared name_entry
// and points current_player at the first empty row, which draw_name uses for its position. Each
// accepted key changes the name and redraws that line at once, while the blink animation redraws
// it between keys. Enter adds the player and starts the game; Esc drops the text and opens the
// table.
NameEntry name_entry;

namespace {

constexpr std::int32_t VISIBLE_WIDTH = 300;
constexpr char BLINK_CHARACTERS[2] = {' ', '_'};  // the character 32 + 0 or 32 + 63
constexpr std::string_view PROMPT = "Enter your name please";

void draw_prompt_plates() {
  for (std::int32_t k = 0; k < 14; ++k)
    frontend::DrawMenuFrame(frontend::IMAGE_LIST, frontend::LIST_PLATE_FRAME, 328, 60 + 30 * k);
}

void draw_name() {
  using namespace frontend;
  const std::uint8_t row = assets::current_player;
  DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, 211 + 41 * row);
  // The plate has just covered the row's number, so it is drawn again; the first-player screen
  // shows no numbers.
  if (screen_state == NEW_PLAYER_STATE) DrawPlayerRowNumber(row);
  // The blink frame indexes a two-element array, so the animation must keep its two frames. The
  // character is added after the cut and is not counted in the width limit.
  const std::string shown = VisibleEnd(name_entry.name, VISIBLE_WIDTH) + BLINK_CHARACTERS[name_entry.blink.frame];
  DrawMenuText(IMAGE_TEXT_FONT, shown, 380, 214 + 41 * row);
}

void start(std::uint8_t state) {
  frontend::screen_state = state;
  name_entry.name.clear();
  name_entry.blink.Restart();
  // The count is also the zero-based index of the first empty row: with 3 players, rows 0 to 2 are
  // taken and the name goes into row 3. Callers make sure the table has room.
  assets::current_player = static_cast<std::uint8_t>(assets::configuration.player_count);
  frontend::InstallHooks({NameEntryFrame, NameEntryKey, MenuRepaint});
}

void create_player() {
  assets::AddPlayer(name_entry.name);  // the ranking is recomputed; the current player follows its row
  frontend::PlayCue(frontend::Cue::confirm);
  session::current_level = 1;
  session::StartGame();
}

}  // namespace

// The width is tested before each character is added, so the result can pass the limit by one
// character: at 21 pixels each and a limit of 300, 14 characters measure 294 and a fifteenth still
// goes in.
std::string VisibleEnd(const std::string& name, std::int32_t limit) {
  std::size_t start = name.size();
  while (start > 0 && frontend::MenuTextWidth(std::string_view(name).substr(start)) < limit) --start;
  return name.substr(start);
}

void StartNewPlayerEntry() {
  start(NEW_PLAYER_STATE);
  frontend::RedrawMenuScreen();
}

void StartFirstPlayerEntry() {
  start(FIRST_PLAYER_STATE);
  frontend::RedrawMenuScreen();
}

void NameEntryKey(std::uint32_t key, std::uint8_t up) {
  if (frontend::IsRelease(up)) return;
  if (key == frontend::KEY_BACKSPACE) {
    if (name_entry.name.empty()) return;
    name_entry.name.pop_back();
    frontend::PlayCue(frontend::Cue::typing);
    draw_name();
  } else if (frontend::IsNameKey(key)) {
    if (name_entry.name.size() >= assets::PLAYER_NAME_MAX) return;
    name_entry.name += static_cast<char>(key);
    frontend::PlayCue(frontend::Cue::typing);
    draw_name();
  } else if (frontend::IsEnter(key)) {
    create_player();
  } else if (frontend::IsEsc(key)) {
    frontend::PlayCue(frontend::Cue::confirm);
    // The first-player prompt is already marked as asked by now, so this opens the table even when
    // the entry began at the prompt.
    EnterPlayerSelect();
  }
}

void NameEntryFrame() { frontend::MenuFrame({{&name_entry.blink, draw_name}}); }

void DrawNewPlayerContent() {
  frontend::DrawMenuPage(6, 330, 55);
  draw_name();
}

void DrawFirstPlayerContent() {
  draw_prompt_plates();
  frontend::DrawMenuText(frontend::IMAGE_TEXT_FONT, PROMPT, 380, 150);
  draw_name();
}

}  // namespace menu
