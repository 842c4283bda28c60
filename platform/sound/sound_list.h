// The sound list: the twelve effects every skin brings (read from the current skin's image folder
// followed by "SFX\"), their handle variables, and each library's start and stop of its sound. The
// game streams its music; the editor has no music, streams silence and always reads the twelve
// from "Main\" — the same names in the same handle variables, so the rules and the menus play
// them alike in both libraries.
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

// The editor's: DirectSound with the silent fill procedure and the stream started; the twelve
// effects from "Main\SFX\"; the stream stopped, the effects released and sound shut down.
inline constexpr std::string_view EDITOR_SOUND_FOLDER = "Main\\";
void start_editor_sound();
void load_editor_sound_list();
void stop_editor_sound();

}  // namespace dxsystem
