// The player table of the current board (screen state 1) and the hiscore table of the main menu
// (state 3): every player's row with its number, name, level reached on the board and total, the
// empty rows up to seven, and in the player table the line back to the main menu. The tables are
// glyphs appended to text pages 6 and 7; the row under the cursor is the current player
// (assets::current_player), drawn again over its plate. From the table a player is chosen,
// created (the name entry) or deleted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/cursor.h"

namespace menu {

inline constexpr std::uint8_t PLAYER_STATE = 1;
inline constexpr std::uint8_t HISCORE_STATE = 3;
inline constexpr std::uint8_t RETURN_ROW = 7;  // the player table's line back to the main menu

extern frontend::CursorAnimation player_row_animation;

// The first time on a fresh configuration: the name entry for the first player. Otherwise the
// table of the current board.
void EnterPlayerSelect();
// The table screen with its hooks and the table as last built (the row stays where it was).
void ShowPlayerTable();

// Rebuild page 6 or 7 for the current board, put the row cursor on row 0 and restart its
// animation. The hiscore table is shown at once (state 3).
void BuildPlayerTable();
void BuildHiscoreTable();

void PlayerTableKey(std::uint32_t key, std::uint8_t up);
void PlayerTableFrame();
void DrawPlayerTableContent();
void DrawHiscoreContent();

// The plate, glyphs and cursor of the selected row.
void DrawSelectedPlayerRow();
// Draws glyphs of a row of the player table again: its number only, or the whole row.
void DrawPlayerRowNumber(std::uint8_t row);

// The start of a text that fits: characters from the first while the width so far is below
// `limit`, and "..." when some were left out.
std::string CutToWidth(std::string_view text, std::int32_t limit);
// A number with leading zeros up to `digits` digits.
std::string ZeroPadded(std::uint32_t value, int digits);

}  // namespace menu
