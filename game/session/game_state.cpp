// The game-wide values and their start.
#include "game/session/game_state.h"

namespace session {

// Holds the values the session's screens share and sets them back for a new run. Each starting
// value stands both here and in ResetGameState, so a change to one must be made in the other too.
std::uint8_t current_level = 1;
std::uint8_t current_pack = 1;
bool music_on = true;
bool sound_effects_on = true;
std::uint8_t sub_screen = SUB_SCREEN_PLAYING;
std::uint8_t demo_mode = 0;
std::uint8_t view_flag = 0;
std::uint8_t view_return_point = VIEW_RETURN_NONE;
std::int16_t player_before_view = -1;
bool demo_available = false;
std::uint32_t idle_counter = 0;

void ResetGameState() {
  current_level = 1;
  current_pack = 1;
  music_on = true;
  sound_effects_on = true;
  sub_screen = SUB_SCREEN_PLAYING;
  demo_mode = 0;
  view_flag = 0;
  view_return_point = VIEW_RETURN_NONE;
  player_before_view = -1;
  demo_available = false;
  idle_counter = 0;
}

}  // namespace session
