// The name entry of a new player: in the player table's first empty row (screen state 7), or for
// the very first player under "Enter your name please" (state 10). Up to 24 capitals, digits and
// spaces, the end of a long name kept in view, a blinking "_" after it. Enter creates the player
// and starts level 1 of the current board at once; Esc goes back to the table.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/cursor.h"

namespace menu {

inline constexpr std::uint8_t NEW_PLAYER_STATE = 7;
inline constexpr std::uint8_t FIRST_PLAYER_STATE = 10;

struct NameEntry {
  std::string name;
  frontend::CursorAnimation blink{2};  // frame 0 a space after the name, 1 the "_"
};
extern NameEntry name_entry;

// From the table's first empty row.
void StartNewPlayerEntry();
// The first use of the table: the prompt on plates where the table would be.
void StartFirstPlayerEntry();

void NameEntryKey(std::uint32_t key, std::uint8_t up);
void NameEntryFrame();
void DrawNewPlayerContent();
void DrawFirstPlayerContent();

// The visible end of a name: characters from the last backwards while the width so far is below
// `limit`.
std::string VisibleEnd(const std::string& name, std::int32_t limit);

}  // namespace menu
