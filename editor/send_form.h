// The send form ("SEND LEVELS"): two lines of text the user types (a name and a note) and the
// item that sends the whole level set with them to the web server. Up and Down choose a line or
// "send"; Enter on a line types in it until Enter again, on "send" starts the upload. The levels
// sent are the user pack as it stood when the form was opened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/puzzle/pack_record.h"

namespace editor {

inline constexpr std::size_t LINE_1_LIMIT = 100;  // what the line's editor allows
inline constexpr std::size_t LINE_2_LIMIT = 110;  // the send record's room
inline constexpr std::int32_t SHOWN_LINE_WIDTH = 245;
inline constexpr char HIDDEN_CURSOR = 127;  // a glyph one pixel wide: the blink's dark phase

struct SendForm {
  puzzle::PackRecord levels;  // the copy that is sent
  std::string line1, line2;
  std::uint8_t selection = 0;   // 0 line 1, 1 line 2, 2 send
  std::uint32_t edit_state = 0; // 0 choosing, 1 typing in line 1, 2 typing in line 2
  char cursor = ' ';
  std::uint32_t shift = 0;      // 1 while Shift is held
};
extern SendForm send_form;

// The character a key types, unshifted or shifted; nothing for other keys.
std::optional<char> CharacterOfKey(std::uint32_t key, bool shifted);

// The end of a line that fits the form: its first characters dropped until it is at most 245
// pixels wide (measured with the wider cursor "_" after it, so that the blink never shifts it).
std::string ShownLineEnd(const std::string& line);

void OpenSendForm();
void SendFormKey(std::uint32_t key, std::uint8_t up);
void SendFormFrame();
void DrawSendFormContent();

}  // namespace editor
