// The twelve effects read from the current skin or the editor's folder, their handle variables,
// and the order in which each library starts and stops its sound.
#include "platform/sound/sound_list.h"

#include <string>

#include "assets/skins/skins.h"
#include "platform/music/music.h"
#include "platform/sound/sound.h"

namespace dxsystem {

// Ties twelve sound files to twelve handle variables and runs the sound layer's start and stop
// sequences for the game and the editor. Sound must be started before a list is loaded, because
// init_directsound empties the effect table and load_sfx returns 0 while sound is off.
const std::string_view SOUND_LIST[SOUND_LIST_SIZE] = {
    "SFX\\blockdrop.wav", "SFX\\blockmov.wav", "SFX\\curgame.wav",  "SFX\\curlock.wav",
    "SFX\\curmenu.wav",   "SFX\\levcompl.wav", "SFX\\menuent.wav",  "SFX\\quake.wav",
    "SFX\\ready.wav",     "SFX\\timeend.wav",  "SFX\\youlost.wav",  "SFX\\menutext.wav"};

int sfx_blockdrop = 0, sfx_blockmov = 0, sfx_curgame = 0, sfx_curlock = 0, sfx_curmenu = 0,
    sfx_levcompl = 0, sfx_menuent = 0, sfx_quake = 0, sfx_ready = 0, sfx_timeend = 0,
    sfx_youlost = 0, sfx_menutext = 0;

namespace {
// Entry i receives the place of SOUND_LIST[i], so both arrays must keep the same order.
int* const HANDLES[SOUND_LIST_SIZE] = {&sfx_blockdrop, &sfx_blockmov, &sfx_curgame, &sfx_curlock,
                                       &sfx_curmenu,   &sfx_levcompl, &sfx_menuent, &sfx_quake,
                                       &sfx_ready,     &sfx_timeend,  &sfx_youlost, &sfx_menutext};
}  // namespace

void start_sound() {
  build_music_names();
  free_music();
  init_directsound(fill_stream);
  init_sound();
}

namespace {
void load_list_from(std::string_view folder) {
  // load_sfx appends: from an empty table, twelve successes give places 1 to 12; if the first file
  // fails, its handle is 0 and the second file gets place 1.
  for (int i = 0; i < SOUND_LIST_SIZE; ++i) *HANDLES[i] = load_sfx(std::string(folder) + std::string(SOUND_LIST[i]));
}
}  // namespace

void load_sound_list() { load_list_from(assets::CurrentSkin().image_folder); }

void play_effect(int handle) { play_sfx(handle); }

void stop_sound() {
  stop_stream();
  if (music_state().index != NO_MUSIC) free_music();
  // Has to precede done_sound, which clears the effect table without releasing its buffers.
  reload_sfx();
  done_sound();
}

void start_editor_sound() {
  init_directsound(silent_fill);
  init_sound();
}

void load_editor_sound_list() { load_list_from(EDITOR_SOUND_FOLDER); }

void stop_editor_sound() {
  stop_stream();
  reload_sfx();
  done_sound();
}

}  // namespace dxsystem
