// The game's sound list: the twelve effects every skin brings (read from the current skin's image
// folder followed by "SFX\"), their handle variables, and the game's start and stop of sound and
// music. Game library only: the editor loads its own set from "Main\" and has no music.
#pragma once

#include <string_view>

namespace dxsystem {

inline constexpr int SOUND_LIST_SIZE = 12;
extern const std::string_view SOUND_LIST[SOUND_LIST_SIZE];  // "SFX\blockdrop.wav", ...

// The effect place of each list entry (0 when it could not be loaded), in the list's order.
extern int sfx_blockdrop, sfx_blockmov, sfx_curgame, sfx_curlock, sfx_curmenu, sfx_levcompl,
    sfx_menuent, sfx_quake, sfx_ready, sfx_timeend, sfx_youlost, sfx_menutext;

// Builds the music names, music index 999, DirectSound with the music mixer as the fill
// procedure, and starts the stream.
void start_sound();
// Loads the twelve effects of the current skin in order.
void load_sound_list();
void play_effect(int handle);
// Stops the stream, frees the piece, releases the effects and shuts sound down.
void stop_sound();

}  // namespace dxsystem
