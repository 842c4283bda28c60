// The send form (see send_form.h).
#include "editor/send_form.h"

#include <string_view>

#include "editor/menus.h"
#include "editor/screens.h"
#include "editor/user_pack.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "net/exchange/level_exchange.h"
#include "platform/display/dirty_list.h"
#include "platform/sound/sound_list.h"
#include "platform/system/frame_pacing.h"

namespace editor {

// Holds the form's whole state in one object and splits key handling by its edit_state: 0 moves
// between the three items, 1 and 2 type into a line. Each accepted change repaints the screen,
// whose content is drawn from that object. The frame routine steps the selector and derives the
// text cursor's blink from it, so both share one rhythm.
SendForm send_form;

namespace {

using namespace frontend;

enum : std::uint32_t { KEY_SHIFT = 16 };
constexpr std::int32_t LINE_X = 430, LINE_1_Y = 385, LINE_2_Y = 445;
constexpr std::int32_t LIST_X = 330, LIST_Y = 170, ROW_STEP = 30;
// Rows 7 and 9 put plates at y = 170 + 30 * 7 = 380 and 440, so the texts at 385 and 445 start 5
// pixels below their plates' tops.
constexpr std::uint8_t ITEM_ROWS[3] = {7, 9, 11};  // the list rows of line 1, line 2 and "send"
constexpr std::uint32_t FORM_PAGE = 1;

// Indexed by the digit itself: Shift with 1 gives "!", with 0 gives ")".
constexpr std::string_view DIGITS_SHIFTED = ")!@#$%^&*(";
// Both strings must keep the same key order: key 188 is index 2, "," or "<" with Shift.
constexpr std::string_view PUNCTUATION_1 = ";=,-./`", PUNCTUATION_1_SHIFTED = ":+<_>?~";  // keys 186 … 192
constexpr std::string_view PUNCTUATION_2 = "[\\]'", PUNCTUATION_2_SHIFTED = "{|}\"";     // keys 219 … 222

void redraw() { ShowScreen(SEND_FORM_STATE); }

std::string& edited_line() { return send_form.edit_state == 1 ? send_form.line1 : send_form.line2; }
std::size_t edited_limit() { return send_form.edit_state == 1 ? LINE_1_LIMIT : LINE_2_LIMIT; }

void choosing_key(std::uint32_t key) {
  SendForm& f = send_form;
  if (IsUp(key)) {
    if (f.selection == 0) return;
    dxsystem::play_effect(dxsystem::sfx_curmenu);
    --f.selection;
    redraw();
  } else if (IsDown(key)) {
    if (f.selection >= 2) return;
    dxsystem::play_effect(dxsystem::sfx_curmenu);
    ++f.selection;
    redraw();
  } else if (IsEnter(key)) {
    dxsystem::play_effect(dxsystem::sfx_menuent);
    if (f.selection == 2) {
      net::SendLevels(f.levels, f.line1, f.line2);
      return;  // the transfer screen is installed now
    }
    // Shifted by one because 0 means choosing: item 0 becomes state 1, item 1 becomes state 2.
    f.edit_state = f.selection + 1u;
    redraw();
  } else if (key == KEY_ESC) {
    OpenMainMenu();
  }
}

// Takes releases as well as presses, since the end of Shift is known only from its release.
void typing_key(std::uint32_t key, std::uint8_t up) {
  SendForm& f = send_form;
  if (IsRelease(up)) {
    if (key == KEY_SHIFT) f.shift = 0;
    return;
  }
  if (key == KEY_SHIFT) {
    f.shift = 1;
  } else if (IsEnter(key)) {
    dxsystem::play_effect(dxsystem::sfx_menuent);
    f.edit_state = 0;
    redraw();
  } else if (key == KEY_ESC) {
    OpenMainMenu();
  } else if (key == KEY_BACKSPACE) {
    std::string& line = edited_line();
    if (line.empty()) return;
    line.pop_back();
    dxsystem::play_effect(dxsystem::sfx_menutext);
    redraw();
  } else if (const std::optional<char> c = CharacterOfKey(key, f.shift != 0)) {
    std::string& line = edited_line();
    // A full line refuses the character silently, without a repaint.
    if (line.size() >= edited_limit()) return;
    line += *c;
    dxsystem::play_effect(dxsystem::sfx_menutext);
    redraw();
  }
}

void draw_line(const std::string& line, bool edited, std::int32_t y) {
  // The cursor is added after the line has been cut to width; the cut already reserved room for
  // it.
  const std::string shown = ShownLineEnd(line) + (edited ? std::string(1, send_form.cursor) : std::string());
  DrawMenuText(IMAGE_TEXT_FONT, shown, LINE_X, y);
}

}  // namespace

// Letter keys arrive as capital codes, so without Shift they are moved to lower case: 65 - 65 + 97
// = 97, "a". An empty result makes the typing code ignore the key.
std::optional<char> CharacterOfKey(std::uint32_t key, bool shifted) {
  if (key == KEY_SPACE) return ' ';
  if (key >= '0' && key <= '9') return shifted ? DIGITS_SHIFTED[key - '0'] : static_cast<char>(key);
  if (key >= 'A' && key <= 'Z') return static_cast<char>(shifted ? key : key - 'A' + 'a');
  if (key >= 186 && key <= 192) return (shifted ? PUNCTUATION_1_SHIFTED : PUNCTUATION_1)[key - 186];
  if (key >= 219 && key <= 222) return (shifted ? PUNCTUATION_2_SHIFTED : PUNCTUATION_2)[key - 219];
  return std::nullopt;
}

// Drops one character at a time from the front. Were every glyph 10 pixels wide with no gaps, 30
// characters would lose 7: the 23 left plus "_" take 240 of 245. An empty line stays empty.
std::string ShownLineEnd(const std::string& line) {
  std::size_t first = 0;
  while (first < line.size() && MenuTextWidth(line.substr(first) + "_") > SHOWN_LINE_WIDTH) ++first;
  return line.substr(first);
}

void OpenSendForm() {
  // Clears texts, selection and typing state left from an earlier visit; the levels must be copied
  // in after this.
  send_form = SendForm{};
  send_form.levels = user_pack;
  selector.Restart();
  InstallHooks({SendFormFrame, SendFormKey, EditorRepaint});
  redraw();
}

void SendFormKey(std::uint32_t key, std::uint8_t up) {
  if (send_form.edit_state == 0) {
    if (!IsRelease(up)) choosing_key(key);
  } else {
    typing_key(key, up);
  }
}

void SendFormFrame() {
  const std::uint32_t start = dxsystem::frame_start();
  if (selector.Step()) {
    // Toggles when the selector comes round to frame 0, not at every step. The initial blank turns
    // into the hidden cursor first, then "_" appears.
    if (selector.frame == 0) send_form.cursor = send_form.cursor == HIDDEN_CURSOR ? '_' : HIDDEN_CURSOR;
    redraw();
  }
  dxsystem::update_screen();
  dxsystem::pace_frame(start);
}

void DrawSendFormContent() {
  for (std::uint8_t row : ITEM_ROWS) DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, LIST_X, LIST_Y + ROW_STEP * row);
  DrawMenuPage(FORM_PAGE, 330, 55);
  draw_line(send_form.line1, send_form.edit_state == 1, LINE_1_Y);
  draw_line(send_form.line2, send_form.edit_state == 2, LINE_2_Y);
  // While a line is being typed in, its cursor marks the place and no selector is drawn.
  if (send_form.edit_state == 0)
    BlendMenuFrame(IMAGE_LIST, selector.frame, LIST_X, LIST_Y + ROW_STEP * ITEM_ROWS[send_form.selection]);
}

}  // namespace editor
