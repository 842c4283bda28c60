// The main menu, the options screen, the help screen and the exit question with the default data
// set: which keys move what, which sounds they ask for, what is repainted, and what changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/confirm.h"
#include "frontend/menu_keys.h"
#include "game/menu/help.h"
#include "game/menu/options.h"
#include "game/session/game_state.h"
#include "tests/game/menu/game_menu_fixture.h"

namespace {

using frontend::Cue;
using menu_testing::cues;
using menu_testing::repaints;
using namespace frontend;

// One fixture serves all four screens, since each of them is reached from the main menu and
// returns to it, with screen_state back at 0.
class MainMenu : public menu_testing::GameMenuTest {};

// A key code the menus have no action for, so its press and its release both serve as input that
// must change nothing but the idle count.
constexpr std::uint32_t KEY_F1 = 112;

// One row holds the cursor and key message going in, then everything that may change. A non-zero
// up marks a release instead of a press.
struct MainMenuCase {
  const char* name;
  std::uint8_t cursor;
  std::uint32_t key;
  std::uint8_t up;
  std::uint8_t cursor_after;
  std::vector<Cue> cues;
  int repaints;
  std::uint8_t state_after;  // the screen state afterwards
};

TEST_F(MainMenu, Keys) {
  // The cursor runs from 0 (Game) to 4 (Quit) and does not wrap: Up at 0 and Down at 4 change
  // nothing, sound nothing and repaint nothing. Enter on Hiscores has no effect because arriving
  // on that entry already shows its table.
  const MainMenuCase cases[] = {
      {"Down moves with the cursor sound", 0, KEY_DOWN, 0, 1, {Cue::cursor}, 1, 0},
      {"joystick up moves up", 3, JOY_UP, 0, 2, {Cue::cursor}, 1, 0},
      {"Up on Game is silent", 0, KEY_UP, 0, 0, {}, 0, 0},
      {"Down on Quit is silent", 4, KEY_DOWN, 0, 4, {}, 0, 0},
      {"a released Down never moves", 0, KEY_DOWN, 1, 0, {}, 0, 0},
      {"F1 does nothing", 1, KEY_F1, 0, 1, {}, 0, 0},
      {"Space does nothing", 0, KEY_SPACE, 0, 0, {}, 0, 0},
      {"Enter on Hiscores does nothing", 2, KEY_ENTER, 0, 2, {}, 0, 0},
      {"Enter on Game opens the board list", 0, KEY_ENTER, 0, 0, {Cue::confirm}, 1, 9},
      {"button 1 on Options opens the options", 1, JOY_BUTTON_1, 0, 1, {Cue::confirm}, 1, 2},
      {"Enter on Help opens the help", 3, KEY_ENTER, 0, 3, {Cue::confirm}, 1, 4},
      {"Enter on Quit asks first", 4, KEY_ENTER, 0, 4, {Cue::confirm}, 1, CONFIRMATION_STATE},
  };
  for (const MainMenuCase& c : cases) {
    // A row may have left another screen open, so the menu is entered afresh with this row's
    // cursor. The records are cleared only afterwards, so that they hold the effects of the one
    // key and not of the entry itself.
    menu::main_cursor = c.cursor;
    menu::ReturnToMainMenu();
    clear_records();
    // The handler is called directly because a row also needs the release flag, which press() does
    // not take. It is the handler of whichever screen is open, hence the return to the main menu
    // first.
    dxsystem::KeyHandler(c.key, c.up);
    EXPECT_EQ(menu::main_cursor, c.cursor_after) << c.name;
    EXPECT_EQ(cues(), c.cues) << c.name;
    EXPECT_EQ(repaints(), c.repaints) << c.name;
    EXPECT_EQ(screen_state, c.state_after) << c.name;
  }
}

TEST_F(MainMenu, ArrivingOnHiscoresShowsTheTableOfAllPlayers) {
  add_players(2);
  press(KEY_DOWN);
  // The first Down lands on Options, so page 7 still ends at its initial glyphs. The rows are
  // appended after that count, which makes growth beyond it the sign of a built table.
  EXPECT_EQ(menu_pages.pages[7].glyph_count, initial_glyph_count[7]);  // not yet built
  press(KEY_DOWN);
  // Seven rows: two players ("1.P1" and three digits and seven digits) and five empty ones.
  EXPECT_GT(menu_pages.pages[7].glyph_count, initial_glyph_count[7] + 7 * 2);
  EXPECT_EQ(screen_state, 0);  // the table is drawn; the state is the main menu's again
  // A repaint (after a mode change, say) rebuilds and shows the table again.
  clear_records();
  // Cutting the page back to its own text removes the rows, so the growth checked next can come
  // only from the repaint.
  menu_pages.pages[7].glyph_count = initial_glyph_count[7];
  dxsystem::RepaintHandler(2);
  EXPECT_GT(menu_pages.pages[7].glyph_count, initial_glyph_count[7]);
  EXPECT_EQ(repaints(), 1);
}

// The release after 1500 frames is what makes the next 2000 harmless: without the reset the count
// would reach 3500 and pass the limit. At exactly 2000 the menu still waits; one more frame
// crosses it.
TEST_F(MainMenu, AttractModeIsAskedForOnThe2001stIdleFrameAndEveryKeyMessageStartsTheCountAgain) {
  frames(1500);
  dxsystem::KeyHandler(KEY_F1, 1);  // a release of a key nobody listens to
  EXPECT_EQ(session::idle_counter, 0u);
  frames(2000);
  EXPECT_EQ(session::idle_counter, 2000u);
  EXPECT_EQ(dxsystem::FrameHandler, menu::MainMenuFrame);
  frames(1);
  // No demo is stored in the fresh game folder, so attract mode does not start: the count begins
  // again and the main menu stays.
  EXPECT_EQ(session::idle_counter, 0u);
  EXPECT_EQ(dxsystem::FrameHandler, menu::MainMenuFrame);
}

TEST_F(MainMenu, ExitToWindowsAsksAndNoReturnsToTheMenu) {
  menu::main_cursor = menu::ENTRY_QUIT;
  press(KEY_ENTER);
  EXPECT_EQ(confirmation.question, "Exit to Windows");
  // Drops what opening the question recorded, leaving just the sound of the answer.
  clear_records();
  press(KEY_ESC);  // always "no"
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm});
  EXPECT_EQ(screen_state, 0);
  EXPECT_EQ(menu::main_cursor, menu::ENTRY_QUIT);
  EXPECT_EQ(dxsystem::KeyHandler, menu::MainMenuKey);
  EXPECT_TRUE(dxsystem::running);
  // The cursor is still on Quit, so Enter asks again. The question opens on "No", so Left is
  // needed to reach "Yes" before the second Enter.
  press(KEY_ENTER);
  press(KEY_LEFT);
  press(KEY_ENTER);
  EXPECT_FALSE(dxsystem::running);
  // The flag is global and outlives this test, so it is put back after the quit.
  dxsystem::running = true;
}

// The options screen's keys on one option line.
struct OptionsCase {
  const char* name;
  std::uint8_t line;
  std::uint32_t key;
  std::uint8_t up;
  std::uint16_t value;        // the line's value before: skin index or volume
  std::uint16_t value_after;  // and after
  std::uint8_t line_after;
  std::uint8_t arrow_after;
  std::vector<Cue> cues;
  int repaints;
};

// The return line has no value and reads as 0, so its rows give 0 both before and after.
std::uint16_t option_value(std::uint8_t line) {
  switch (line) {
    case menu::OPTION_SKIN: return static_cast<std::uint16_t>(menu::options.highlighted_skin);
    case menu::OPTION_MUSIC: return assets::configuration.music_volume;
    case menu::OPTION_EFFECTS: return assets::configuration.effects_volume;
    default: return 0;
  }
}
void set_option_value(std::uint8_t line, std::uint16_t v) {
  if (line == menu::OPTION_SKIN) menu::options.highlighted_skin = v;
  if (line == menu::OPTION_MUSIC) assets::configuration.music_volume = v;
  if (line == menu::OPTION_EFFECTS) assets::configuration.effects_volume = v;
}

TEST_F(MainMenu, OptionsKeys) {
  using namespace menu;
  // The rows depend on this count: with two skins, index 1 is the last one, where Right must stop.
  ASSERT_EQ(assets::skin_count, 2);  // Classic and Woodland
  // Volumes stay within 0 to 99. A lit arrow shows the key pressed, not a change: Left on music 0
  // lights it though the value stays. Effects sound only on a real change, so 98 to 99 sounds and
  // 99 held is silent, while music steps never sound. Moving between lines repaints; changing a
  // value does not.
  const OptionsCase cases[] = {
      {"Up on the skin line still sounds and repaints", OPTION_SKIN, KEY_UP, 0, 0, 0, OPTION_SKIN, ARROW_NONE, {Cue::cursor}, 1},
      {"Down on the return line still sounds and repaints", OPTION_RETURN, KEY_DOWN, 0, 0, 0, OPTION_RETURN, ARROW_NONE, {Cue::cursor}, 1},
      {"Down goes to the music line", OPTION_SKIN, JOY_DOWN, 0, 0, 0, OPTION_MUSIC, ARROW_NONE, {Cue::cursor}, 1},
      {"Right highlights the next skin", OPTION_SKIN, KEY_RIGHT, 0, 0, 1, OPTION_SKIN, ARROW_RIGHT, {Cue::confirm}, 0},
      {"Right on the last skin is silent", OPTION_SKIN, KEY_RIGHT, 0, 1, 1, OPTION_SKIN, ARROW_RIGHT, {}, 0},
      {"Left on the first skin is silent", OPTION_SKIN, KEY_LEFT, 0, 0, 0, OPTION_SKIN, ARROW_LEFT, {}, 0},
      {"Right raises the music without a sound", OPTION_MUSIC, KEY_RIGHT, 0, 50, 51, OPTION_MUSIC, ARROW_RIGHT, {}, 0},
      {"keypad minus lowers the music", OPTION_MUSIC, KEY_KEYPAD_MINUS, 0, 1, 0, OPTION_MUSIC, ARROW_LEFT, {}, 0},
      {"Left on music 0 stays", OPTION_MUSIC, KEY_LEFT, 0, 0, 0, OPTION_MUSIC, ARROW_LEFT, {}, 0},
      {"Left lowers the effects and sounds at the new volume", OPTION_EFFECTS, KEY_LEFT, 0, 50, 49, OPTION_EFFECTS, ARROW_LEFT, {Cue::confirm}, 0},
      {"held Right on effects 99 stays silent", OPTION_EFFECTS, KEY_RIGHT, 0, 99, 99, OPTION_EFFECTS, ARROW_RIGHT, {}, 0},
      {"keypad plus raises the effects", OPTION_EFFECTS, KEY_KEYPAD_PLUS, 0, 98, 99, OPTION_EFFECTS, ARROW_RIGHT, {Cue::confirm}, 0},
      {"Enter on a volume does nothing", OPTION_MUSIC, KEY_ENTER, 0, 40, 40, OPTION_MUSIC, ARROW_NONE, {}, 0},
      {"a release puts the arrow out and nothing else", OPTION_MUSIC, KEY_RIGHT, 1, 40, 40, OPTION_MUSIC, ARROW_NONE, {}, 0},
      {"F1 does nothing", OPTION_EFFECTS, KEY_F1, 0, 40, 40, OPTION_EFFECTS, ARROW_NONE, {}, 0},
  };
  for (const OptionsCase& c : cases) {
    EnterOptions();
    // Cursor and value are set after entering, so that nothing EnterOptions sets up can replace
    // the row's starting point.
    options.cursor = c.line;
    set_option_value(c.line, c.value);
    clear_records();
    dxsystem::KeyHandler(c.key, c.up);
    // The value is read from the line the row started on, so a row that moves the cursor also
    // proves that the line it left kept its value.
    EXPECT_EQ(option_value(c.line), c.value_after) << c.name;
    EXPECT_EQ(options.cursor, c.line_after) << c.name;
    EXPECT_EQ(options.arrow, c.arrow_after) << c.name;
    EXPECT_EQ(cues(), c.cues) << c.name;
    EXPECT_EQ(repaints(), c.repaints) << c.name;
  }
}

TEST_F(MainMenu, OptionsLeaveWithEnterOnReturnOrEsc) {
  for (std::uint32_t key : {KEY_ENTER, KEY_ESC, JOY_BUTTON_2}) {
    menu::main_cursor = menu::ENTRY_OPTIONS;
    menu::EnterOptions();
    // Enter leaves only from the return line, whereas Esc and button 2 leave from any line; the
    // music line stands for the others.
    menu::options.cursor = key == KEY_ENTER ? menu::OPTION_RETURN : menu::OPTION_MUSIC;
    clear_records();
    press(key);
    EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm}) << key;
    EXPECT_EQ(screen_state, 0) << key;
    EXPECT_EQ(menu::main_cursor, menu::ENTRY_OPTIONS) << key;
  }
}

TEST_F(MainMenu, TheMusicVolumeReachesTheStreamAndZeroSilencesIt) {
  menu::EnterOptions();
  press(KEY_DOWN);
  // Starting at 1 makes Left a real step to 0, so the key handler itself has to pass the new
  // volume to the stream.
  assets::configuration.music_volume = 1;
  press(KEY_LEFT);
  EXPECT_EQ(assets::configuration.music_volume, 0);
  EXPECT_EQ(stream_volume(), dxsystem::host::VOLUME_MIN);
  press(KEY_RIGHT);
  // The attenuation is taken from the distance below full scale, SILENT_VOLUME minus the volume,
  // here 1. Volume 0 is a separate case that gives VOLUME_MIN.
  EXPECT_EQ(stream_volume(), dxsystem::attenuation(dxsystem::SILENT_VOLUME - 1));
}

TEST_F(MainMenu, ChoosingTheCurrentSkinReloadsNothingAndAnotherSkinReloadsEverything) {
  static std::vector<std::string> music_read;
  // Both variables are static because the replacement reader is a lambda without captures and can
  // reach only variables of static storage. It notes each name and passes the call on, so music
  // still loads.
  static auto read_music = dxsystem::read_music_data;
  read_music = dxsystem::read_music_data;
  dxsystem::read_music_data = [](std::string_view name) {
    music_read.emplace_back(name);
    return read_music(name);
  };
  menu::EnterOptions();
  const std::uint32_t classic_background = at(5, 5);
  const int curmenu = dxsystem::sfx_curmenu;
  const std::uint32_t loaded = dxsystem::loaded_effects();
  clear_records();
  // The highlighted skin is the current one, so Enter gives its sound and stops there: no repaint,
  // the same effects and no music read.
  press(KEY_ENTER);
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm});
  EXPECT_EQ(repaints(), 0);
  EXPECT_EQ(dxsystem::sfx_curmenu, curmenu);
  EXPECT_EQ(dxsystem::loaded_effects(), loaded);
  EXPECT_TRUE(music_read.empty());

  // A volume chosen before the change lets the check below tell whether newly loaded effects take
  // it over.
  assets::configuration.effects_volume = 40;
  press(KEY_RIGHT);
  // Right only highlights the second skin and has its own sound; Enter is what applies it, so the
  // records start between the two.
  clear_records();
  press(KEY_ENTER);
  EXPECT_EQ(assets::current_skin, 1);
  EXPECT_EQ(repaints(), 1);
  EXPECT_NE(at(5, 5), classic_background);
  EXPECT_NE(dxsystem::sfx_curmenu, 0);
  EXPECT_EQ(dxsystem::loaded_effects(), loaded);  // released and loaded again, not added
  // The new effects keep the chosen volume, and the menu music plays from the skin's folder.
  std::int32_t volume = 0;
  dxsystem::host::get_sound_volume(dxsystem::effect_buffer(dxsystem::sfx_curmenu), &volume);
  EXPECT_EQ(volume, dxsystem::attenuation(dxsystem::SILENT_VOLUME - 40));
  EXPECT_EQ(dxsystem::music_state().index, 0);
  ASSERT_FALSE(music_read.empty());
  EXPECT_EQ(music_read[0], assets::skins[1].music_folder + "Muzzon\\Muz0.cad");
  // Puts the real reader back, as the replacement would otherwise stay in place for later tests.
  dxsystem::read_music_data = read_music;
}

TEST_F(MainMenu, HelpTurnsItsPageWithEnterAndMovesItsCursorSilently) {
  menu::main_cursor = menu::ENTRY_HELP;
  press(KEY_ENTER);
  ASSERT_EQ(screen_state, 4);
  clear_records();
  press(KEY_ENTER);
  EXPECT_EQ(menu::help.page, 1);
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm});
  EXPECT_EQ(repaints(), 1);
  clear_records();
  press(KEY_DOWN);
  press(KEY_DOWN);
  press(JOY_DOWN);
  EXPECT_EQ(menu::help.choice, 1);
  EXPECT_TRUE(cues().empty());
  EXPECT_EQ(repaints(), 0);
  // The same key that turned the page now leaves, because choice 1 is selected on page 1.
  press(KEY_ENTER);
  EXPECT_EQ(screen_state, 0);
  EXPECT_EQ(menu::main_cursor, menu::ENTRY_HELP);
  // The main cursor is still on Help, so Enter reopens it, and button 2 then leaves at once
  // without turning the page.
  press(KEY_ENTER);
  clear_records();
  press(JOY_BUTTON_2);
  EXPECT_EQ(screen_state, 0);
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm});
}

}  // namespace
