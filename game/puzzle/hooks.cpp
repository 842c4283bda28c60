// The rules' procedure variables, empty until the game or a test plugs them.
#include "game/puzzle/hooks.h"

#include "game/puzzle/draw_board.h"

namespace puzzle {

// Maps each sound to its effect file and holds the procedure variables, which start out null. The
// rules test a variable before calling through it, so any subset may be plugged.
std::string_view SoundFile(Sound s) {
  switch (s) {
    case Sound::blockdrop: return "SFX\\blockdrop.wav";
    case Sound::blockmov: return "SFX\\blockmov.wav";
    case Sound::curgame: return "SFX\\curgame.wav";
    case Sound::curlock: return "SFX\\curlock.wav";
    case Sound::quake: return "SFX\\quake.wav";
    case Sound::levcompl: return "SFX\\levcompl.wav";
  }
  // Reached only by a value that is no enumerator, which gets an empty name.
  return {};
}

void (*play_sound)(Sound) = nullptr;
void (*spawn_particles)(Burst, int, int) = nullptr;
void (*clear_particles)() = nullptr;
int (*advance_particles)() = nullptr;
void (*removal_phase_ended)() = nullptr;
void (*redraw_score_panel)() = nullptr;
int (*text_width)(std::string_view) = nullptr;

void ClearHooks() {
  play_sound = nullptr;
  spawn_particles = nullptr;
  clear_particles = nullptr;
  advance_particles = nullptr;
  removal_phase_ended = nullptr;
  redraw_score_panel = nullptr;
  text_width = nullptr;
  // These four are declared in draw_board.h, not hooks.h; they are emptied here too, so one call
  // unplugs drawing as well.
  draw_cell_image = nullptr;
  draw_cursor_image = nullptr;
  draw_particles = nullptr;
  draw_bonus_text = nullptr;
}

}  // namespace puzzle
