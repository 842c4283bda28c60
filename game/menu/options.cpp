// The options screen (see options.h).
#include "game/menu/options.h"

#include <array>
#include <string>

#include "assets/config/configuration.h"
#include "assets/images/images.h"
#include "assets/skins/skins.h"
#include "frontend/cues.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/menu/main_menu.h"
#include "platform/display/surfaces.h"
#include "platform/music/music.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_list.h"

namespace menu {

// Lets the player step three settings and shows each in a panel above the list. Volume steps go
// straight into the configuration and the sound system, but a skin step moves just
// highlighted_skin, and Enter is needed to wear it. The key handler changes the shared options
// record, and the two animations redraw the list and the panel from it, so a step needs no redraw
// of its own. Moving between lines redraws the whole screen, since the page and panel change.
OptionsScreen options;

namespace {

constexpr std::uint8_t OPTIONS_STATE = 2;
// Indexed by the cursor, as is LINES, so both must keep the order of OptionLine.
constexpr std::array<std::uint32_t, 4> DESCRIPTION_PAGE = {17, 13, 12, 16};
constexpr std::array<std::string_view, 4> LINES = {"                    >Skin", "              >Music volume",
                                                   "               >>SFX volume",
                                                   "   \"Esc\" Return to main menu"};
constexpr std::size_t SKIN_NAME_SHOWN = 16;
constexpr int MENU_MUSIC = 0;

void draw_list() {
  using namespace frontend;
  for (std::int32_t k = 0; k < 4; ++k) DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, 410 + 30 * k);
  for (std::size_t k = 0; k < LINES.size(); ++k)
    DrawMenuText(IMAGE_TEXT_FONT, LINES[k], 330, 414 + 30 * static_cast<std::int32_t>(k));
  BlendMenuFrame(IMAGE_LIST, options.list.frame, 328, 410 + 30 * options.cursor);
}

void draw_skin_panel() {
  using namespace frontend;
  DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, 310);
  DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, 340);
  // Preview images are numbered consecutively by skin, so a skin can be shown before it is worn.
  DrawMenuFrame(assets::FIRST_PREVIEW_IMAGE + options.highlighted_skin, 0, 415, 155);
  const std::string name = assets::skins[options.highlighted_skin].name.substr(0, SKIN_NAME_SHOWN);
  // Centres the name on x 537: a name 100 pixels wide starts at 487.
  DrawMenuText(IMAGE_TEXT_FONT, name, 537 - MenuTextWidth(name) / 2, 360);
  DrawMenuText(IMAGE_TEXT_FONT, "-", 360, 360);
  DrawMenuText(IMAGE_TEXT_FONT, "+", 698, 360);
  switch (options.arrow) {
    case ARROW_LEFT: BlendMenuFrame(IMAGE_SMALL_CURSOR, options.panel.frame, 335, 347); break;
    case ARROW_RIGHT: BlendMenuFrame(IMAGE_SMALL_CURSOR, options.panel.frame, 675, 347); break;
    default: BlendMenuFrame(IMAGE_MIDDLE_CURSOR, options.panel.frame, 391, 354); break;
  }
}

void draw_volume_panel(std::uint16_t volume) {
  using namespace frontend;
  DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, 240);
  DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, 270);
  DrawMenuText(IMAGE_TEXT_FONT, "-", 480, 290);
  DrawMenuText(IMAGE_TEXT_FONT, "+", 580, 290);
  // Pads to two digits, so 7 shows as "07" and the text keeps its place between the arrows.
  const std::string value = (volume < 10 ? "0" : "") + std::to_string(volume);
  DrawMenuText(IMAGE_TEXT_FONT, value, 537 - MenuTextWidth(value) / 2, 290);
  // The arrow state is used as a number: 0, 1 and 2 put the cursor at 460, 510 and 560, over "-",
  // the value and "+". Changing the values of ArrowState would move it.
  BlendMenuFrame(IMAGE_SMALL_CURSOR, options.panel.frame, 460 + 50 * options.arrow, 277);
}

void draw_panel() {
  switch (options.cursor) {
    case OPTION_SKIN: draw_skin_panel(); break;
    case OPTION_MUSIC: draw_volume_panel(assets::configuration.music_volume); break;
    case OPTION_EFFECTS: draw_volume_panel(assets::configuration.effects_volume); break;
    default: break;  // the return line has no panel
  }
}

// Puts the highlighted skin on: its pictures, its effects (at the chosen volume) and its music.
void wear_highlighted_skin() {
  // Set first, so the reloads below run with the new skin already selected.
  assets::current_skin = static_cast<std::uint16_t>(options.highlighted_skin);
  assets::LoadImage(assets::IMAGE_ALL);
  dxsystem::reload_sfx();
  dxsystem::load_sound_list();
  // The sound calls take the distance from SILENT_VOLUME, so a stored volume of 0 passes
  // SILENT_VOLUME itself and louder settings pass smaller numbers.
  dxsystem::set_sfx_volume(dxsystem::SILENT_VOLUME - assets::configuration.effects_volume);
  dxsystem::build_music_names();
  dxsystem::play_music(MENU_MUSIC);
  dxsystem::clear_back_buffer();
  frontend::RedrawMenuScreen();
}

void step_value(int step) {
  auto& config = assets::configuration;
  switch (options.cursor) {
    case OPTION_SKIN: {
      // A step of -1 becomes 4294967295. From skin 3 the sum wraps round to 2; from skin 0 it
      // stays at 4294967295 and fails the test below, so one comparison covers both ends.
      const std::uint32_t next = options.highlighted_skin + static_cast<std::uint32_t>(step);
      if (next < assets::skin_count) {  // below 0 wraps beyond the table
        frontend::PlayCue(frontend::Cue::confirm);
        options.highlighted_skin = next;
      }
      break;
    }
    case OPTION_MUSIC: {
      // Computed as int, so 0 - 1 gives -1 and is refused instead of wrapping to 65535. At either
      // limit the step changes nothing.
      const int next = config.music_volume + step;
      if (next >= 0 && next <= assets::MAX_VOLUME) {
        config.music_volume = static_cast<std::uint16_t>(next);
        dxsystem::set_music_volume(dxsystem::SILENT_VOLUME - next);
      }
      break;
    }
    case OPTION_EFFECTS: {
      const int next = config.effects_volume + step;
      if (next >= 0 && next <= assets::MAX_VOLUME) {
        config.effects_volume = static_cast<std::uint16_t>(next);
        dxsystem::set_sfx_volume(dxsystem::SILENT_VOLUME - next);
        frontend::PlayCue(frontend::Cue::confirm);  // heard at the new volume
      }
      break;
    }
    default: break;
  }
}

// Stops at the first and last line without wrapping round, but still plays the cue and redraws
// there.
void move_cursor(int step) {
  const int next = options.cursor + step;
  if (next >= OPTION_SKIN && next <= OPTION_RETURN) options.cursor = static_cast<std::uint8_t>(next);
  frontend::PlayCue(frontend::Cue::cursor);
  // The new line's panel starts with its cursor in the resting position.
  options.arrow = ARROW_NONE;
  frontend::RedrawMenuScreen();
}

}  // namespace

void EnterOptions() {
  frontend::screen_state = OPTIONS_STATE;
  // Starting from the worn skin discards a highlight that was left without Enter on an earlier
  // visit.
  options.highlighted_skin = assets::current_skin;
  options.cursor = OPTION_SKIN;
  options.arrow = ARROW_NONE;
  options.list.Restart();
  options.panel.Restart();
  frontend::InstallHooks({OptionsFrame, OptionsKey, MenuRepaint});
  frontend::RedrawMenuScreen();
}

void OptionsKey(std::uint32_t key, std::uint8_t up) {
  if (frontend::IsRelease(up)) {
    // Releasing a key sends the panel cursor back to the middle; nothing is drawn here, so this
    // appears at the panel's next animation step.
    options.arrow = ARROW_NONE;
    return;
  }
  if (frontend::IsEnter(key)) {
    // Enter acts on the skin and return lines; on a volume line it does nothing, as the step has
    // already taken effect.
    if (options.cursor == OPTION_SKIN) {
      frontend::PlayCue(frontend::Cue::confirm);
      // Skips the costly reload and the music restart when the highlighted skin is already worn.
      if (options.highlighted_skin != assets::current_skin) wear_highlighted_skin();
    } else if (options.cursor == OPTION_RETURN) {
      frontend::PlayCue(frontend::Cue::confirm);
      ReturnToMainMenu();
    }
  } else if (frontend::IsEsc(key)) {
    frontend::PlayCue(frontend::Cue::confirm);
    ReturnToMainMenu();
  } else if (frontend::IsMinus(key)) {
    options.arrow = ARROW_LEFT;
    step_value(-1);
  } else if (frontend::IsPlus(key)) {
    options.arrow = ARROW_RIGHT;
    step_value(+1);
  } else if (frontend::IsUp(key)) {
    move_cursor(-1);
  } else if (frontend::IsDown(key)) {
    move_cursor(+1);
  }
}

void OptionsFrame() { frontend::MenuFrame({{&options.list, draw_list}, {&options.panel, draw_panel}}); }

void DrawOptionsContent() {
  frontend::DrawMenuPage(DESCRIPTION_PAGE[options.cursor % DESCRIPTION_PAGE.size()], 330, 55);
  draw_list();
  draw_panel();
}

}  // namespace menu
