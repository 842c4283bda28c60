// The level panel (see level_select.h).
#include "game/menu/level_select.h"

#include <algorithm>
#include <string>

#include "assets/config/configuration.h"
#include "frontend/cues.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/menu/main_menu.h"
#include "game/menu/player_table.h"
#include "game/puzzle/board.h"
#include "game/puzzle/pack_list.h"
#include "game/session/game_flow.h"
#include "game/session/game_state.h"
#include "platform/display/dirty_list.h"
#include "game/session/menu_entries.h"

namespace menu {

LevelPanel level_panel;
void (*SendDemo)(std::uint8_t level, std::uint32_t pack_id) = nullptr;

namespace {

constexpr std::uint32_t IMAGE_SMALL_CELLS = 13;
constexpr std::uint16_t JOKER_PREVIEW_FRAME = 12;
constexpr std::uint32_t USER_PACK_ID = 2;
constexpr std::int32_t BEST_NAME_WIDTH = 135;
constexpr std::uint32_t BEST_BOX_WIDTH = 183;

// The id of the pack the panel shows (read with its level): what demos are named and stored by.
std::uint32_t pack_id() { return puzzle::loaded_pack.pack_id; }
bool user_boards() { return pack_id() == USER_PACK_ID; }
const assets::BoardEntry& player_entry() {
  return assets::configuration.entry(assets::current_player + 1, session::current_pack);
}
int pack_levels() { return puzzle::loaded_pack.level_count; }

// The current level into the board model for the preview, and whether a demo of it is stored.
void load_current_level() {
  session::LoadCurrentLevel();
  session::LookUpDemo();
}

// Whether a line centred in the best player's box stays inside it as drawn: the centring uses
// its measure, and the pen advances a pixel more per character than the measure counts, so the
// drawn line reaches that much further to the right.
bool fits_best_box(const std::string& line) {
  const std::int32_t box = static_cast<std::int32_t>(BEST_BOX_WIDTH);
  const std::int32_t measure = frontend::MenuTextWidth(line);
  const std::int32_t drawn = measure + static_cast<std::int32_t>(line.size()) - 2;
  return measure <= box && (box - measure) / 2 + drawn <= box;
}

// "by " and the best player's name, cut to 135 pixels, and further while the line does not fit
// its box: centred in a box it does not fit, a line would land beyond the screen and vanish, or
// run over the well's edge.
std::string best_player_line(const std::string& name) {
  std::string line;
  for (std::int32_t limit = BEST_NAME_WIDTH; limit > 0; --limit) {
    line = "by " + CutToWidth(name, limit);
    if (fits_best_box(line)) break;
  }
  return line;
}

void draw_preview() {
  for (int x = 1; x <= puzzle::BOARD_COLUMNS; ++x)
    for (int y = 1; y <= puzzle::BOARD_ROWS; ++y) {
      const puzzle::Cell& cell = puzzle::board.at(x, y);
      if (cell.kind == puzzle::KIND_EMPTY) continue;
      const std::uint32_t frame = cell.kind == puzzle::KIND_JOKER ? JOKER_PREVIEW_FRAME : cell.image_frame;
      frontend::DrawMenuFrame(IMAGE_SMALL_CELLS, frame, 343 + 20 * (x - 1), 60 + 20 * (y - 1));
    }
}

void draw_panel() {
  using namespace frontend;
  for (std::int32_t k = 0; k < 14; ++k) DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, 53 + 34 * k);
  draw_preview();

  static constexpr struct {
    std::string_view text;
    std::int32_t x;
  } PROMPTS[] = {{"Press \"Enter\" to play", 393},
                 {"Press \"Enter\" to view demo", 355},
                 {"Press \"Enter\" to get demo", 370},
                 {"Press \"Enter\" to send demo", 355}};
  // Without a demo the second choice fetches one.
  const std::size_t prompt = level_panel.choice == CHOICE_VIEW_OR_GET && !session::demo_available
                                 ? std::size_t{CHOICE_GET}
                                 : std::min<std::size_t>(level_panel.choice, CHOICE_SEND);
  DrawMenuText(IMAGE_TEXT_FONT, PROMPTS[prompt].text, PROMPTS[prompt].x, 475);
  // Centred on the plates' face (x 328 to 733): from the designed x 340 its last letter would end
  // on the plates' rim.
  DrawMenuText(IMAGE_TEXT_FONT, "or arrow keys to choose level", 334, 505);

  const std::size_t level = static_cast<std::size_t>(std::clamp<int>(session::current_level, 1, assets::LEVEL_COUNT) - 1);
  const int best = assets::best_player[static_cast<std::size_t>(session::current_pack - 1)][level];
  const assets::BoardEntry& best_entry = assets::configuration.entry(best, session::current_pack);
  DrawMenuText(IMAGE_TEXT_FONT, "Your Score:", 560, 70);
  DrawMenuText(IMAGE_TEXT_FONT, ZeroPadded(player_entry().scores[level], 6), 590, 100);
  DrawMenuText(IMAGE_TEXT_FONT, "Best Score:", 560, 170);
  DrawMenuText(IMAGE_TEXT_FONT, ZeroPadded(best_entry.scores[level], 6), 590, 200);
  DrawMenuTextCentred(IMAGE_TEXT_FONT, best_player_line(assets::PlayerName(best_entry)), 545, BEST_BOX_WIDTH, 230);
  DrawMenuTextCentred(IMAGE_TEXT_FONT, "Author : " + puzzle::loaded_pack.authors[level].text(), 330, 400, 300);
  const std::string number = "Level>>->>" + std::to_string(session::current_level);
  DrawMenuText(IMAGE_NUMBER_FONT, number, 532 - MenuTextWidth(number) / 2, 553);
  DrawMenuText(IMAGE_TEXT_FONT, "-", 370, 380);
  DrawMenuText(IMAGE_TEXT_FONT, "+", 690, 380);

  std::int32_t cursor_y = 0;
  if (user_boards()) {
    DrawMenuText(IMAGE_TEXT_FONT, "Play level", 460, 380);
    cursor_y = 377;
  } else if (!session::demo_available) {
    DrawMenuText(IMAGE_TEXT_FONT, "Play level", 460, 370);
    DrawMenuText(IMAGE_TEXT_FONT, "Get demo", 460, 400);
    cursor_y = 365 + 30 * level_panel.choice;
  } else {
    DrawMenuText(IMAGE_TEXT_FONT, "Play level", 460, 340);
    DrawMenuText(IMAGE_TEXT_FONT, "View demo", 460, 370);
    DrawMenuText(IMAGE_TEXT_FONT, "Get demo", 460, 400);
    DrawMenuText(IMAGE_TEXT_FONT, "Send demo", 460, 430);
    cursor_y = 335 + 30 * level_panel.choice;
  }
  switch (level_panel.focus) {
    case FOCUS_MINUS: BlendMenuFrame(IMAGE_SMALL_CURSOR, level_panel.cursor.frame, 347, 370); break;
    case FOCUS_PLUS: BlendMenuFrame(IMAGE_SMALL_CURSOR, level_panel.cursor.frame, 667, 370); break;
    default: BlendMenuFrame(IMAGE_MIDDLE_CURSOR, level_panel.cursor.frame, 387, cursor_y); break;
  }
}

void redraw_panel() {
  draw_panel();
  dxsystem::update_screen();
}

// The level stepped by the arrows: loaded for the preview, the choices kept to what it offers.
void step_level(int step) {
  frontend::PlayCue(frontend::Cue::confirm);
  session::current_level = static_cast<std::uint8_t>(session::current_level + step);
  load_current_level();
  if (level_panel.choice > CHOICE_VIEW_OR_GET && !session::demo_available) level_panel.choice = CHOICE_PLAY;
  frontend::RedrawMenuScreen();
}

void show_panel() {
  frontend::screen_state = LEVEL_STATE;
  frontend::InstallHooks({LevelSelectFrame, LevelSelectKey, MenuRepaint});
  level_panel.cursor.Restart();
  level_panel.focus = FOCUS_CHOICES;
  level_panel.choice = CHOICE_PLAY;
}

void fetch(std::uint32_t id) {
  if (session::FetchDemo != nullptr) session::FetchDemo(session::current_level, id);
}

void act_on_choice() {
  session::view_return_point = session::VIEW_RETURN_LEVEL_SELECTION;
  const std::uint32_t id = pack_id();
  switch (level_panel.choice) {
    case CHOICE_PLAY: session::StartGame(); break;
    case CHOICE_VIEW_OR_GET:
      if (session::demo_available)
        session::StartDemoView();
      else
        fetch(id);
      break;
    case CHOICE_GET: fetch(id); break;
    default:
      if (SendDemo != nullptr) SendDemo(session::current_level, id);
      break;
  }
}

}  // namespace

void EnterLevelSelect() {
  show_panel();
  level_panel.player = assets::current_player;
  const int reached = std::max<int>(player_entry().level_reached, 1);
  session::current_level = static_cast<std::uint8_t>(std::min(reached, assets::LEVEL_COUNT));
  load_current_level();
  if (session::current_level > pack_levels() && pack_levels() > 0) {
    session::current_level = static_cast<std::uint8_t>(pack_levels());  // every level done: the last one
    load_current_level();
  }
  frontend::RedrawMenuScreen();
}

void ReturnToLevelSelection() {
  show_panel();  // the session has reloaded the level and looked its demo up
  // A viewed demo makes the first player current; the panel is still its own player's, and what
  // is played from it next must count for that player.
  assets::current_player = level_panel.player;
  frontend::RedrawMenuScreen();
}

void LevelSelectKey(std::uint32_t key, std::uint8_t up) {
  if (frontend::IsRelease(up)) {
    level_panel.focus = FOCUS_CHOICES;  // the lit arrow goes out at the cursor's next step
    return;
  }
  if (frontend::IsMinus(key)) {
    if (level_panel.focus != FOCUS_MINUS) {
      frontend::PlayCue(frontend::Cue::cursor);
      --level_panel.focus;
      redraw_panel();
    }
    if (session::current_level > 1 && level_panel.focus == FOCUS_MINUS) step_level(-1);
  } else if (frontend::IsPlus(key)) {
    if (level_panel.focus != FOCUS_PLUS) {
      frontend::PlayCue(frontend::Cue::cursor);
      ++level_panel.focus;
      redraw_panel();
    }
    if (level_panel.focus == FOCUS_PLUS && session::current_level < player_entry().level_reached &&
        session::current_level < pack_levels())
      step_level(+1);
  } else if (frontend::IsUp(key)) {
    if (level_panel.choice > CHOICE_PLAY) {
      frontend::PlayCue(frontend::Cue::cursor);
      --level_panel.choice;
    }
    redraw_panel();
  } else if (frontend::IsDown(key)) {
    if (user_boards()) return;
    const bool room = session::demo_available ? level_panel.choice <= CHOICE_GET : level_panel.choice == CHOICE_PLAY;
    if (room) {
      frontend::PlayCue(frontend::Cue::cursor);
      ++level_panel.choice;
    }
    redraw_panel();
  } else if (frontend::IsEnter(key)) {
    act_on_choice();
  } else if (frontend::IsEsc(key)) {
    ShowPlayerTable();
  }
}

void LevelSelectFrame() { frontend::MenuFrame({{&level_panel.cursor, draw_panel}}); }

void DrawLevelSelectContent() { draw_panel(); }

}  // namespace menu
