// The values the game keeps for the whole run and that its screens share: where the player is
// (level and pack), the two sound toggles, which part of the game screen shows, live play or a
// demo, where a viewed demo returns to, whether the level has a demo, and the main menu's idle
// count. Module variables, as the game is designed; the menus read and write them too. The
// current player is the configuration's (assets::current_player).
#pragma once

#include <cstdint>

namespace session {

// The current level (1 … 200) and pack index (1 … 10: the entry of puzzle::pack_list, the board
// that progress and scores are stored under).
extern std::uint8_t current_level;
extern std::uint8_t current_pack;

// Switched by M and S during play; both on at the start of a run.
extern bool music_on;
extern bool sound_effects_on;

// What the game screen's full redraw draws over the board.
enum : std::uint8_t { SUB_SCREEN_PLAYING = 0, SUB_SCREEN_PAUSE = 1, SUB_SCREEN_CONFIRM = 2, SUB_SCREEN_PACK_DONE = 3 };
extern std::uint8_t sub_screen;

// 0 live play, 1 demo playback (a viewed demo or attract mode).
extern std::uint8_t demo_mode;
// 1 while a demo started by "View demo" plays (0 in attract mode).
extern std::uint8_t view_flag;

// Where ReturnFromDemo goes after a viewed or fetched demo.
enum : std::uint8_t { VIEW_RETURN_NONE = 0, VIEW_RETURN_PAUSE_MENU = 1, VIEW_RETURN_LEVEL_SELECTION = 2 };
extern std::uint8_t view_return_point;

// The player whose place a viewed demo took (-1: none). A viewed demo plays as the first player;
// ReturnFromDemo gives the current player back, so what is played next is stored for the player
// who asked to see the demo.
extern std::int16_t player_before_view;

// Whether a valid demo file exists for the current level of the loaded pack.
extern bool demo_available;

// Main-menu frames without a key; the main menu starts attract mode when it exceeds this.
extern std::uint32_t idle_counter;
inline constexpr std::uint32_t ATTRACT_IDLE_FRAMES = 2000;

// Every value above as a run starts.
void ResetGameState();

}  // namespace session
