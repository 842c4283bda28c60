// The procedure variables through which the rules reach the rest of the game: effect sounds,
// particles, the width of text in font 1 and the panels a removal changes. The game plugs in
// `play_effect`, its particle list and its font; tests plug in recorders; left empty, the rules
// run headless (no sound, no particles, text of width 0), which is how the simulator, the solver
// and the server replay games.
#pragma once

#include <cstdint>
#include <string_view>

namespace puzzle {

enum class Sound : std::uint8_t { blockdrop, blockmov, curgame, curlock, quake, levcompl };

// The effect file of a sound ("SFX\blockdrop.wav").
std::string_view SoundFile(Sound s);

enum class Burst : std::uint8_t {
  removal,    // 30 particles where a block vanished
  level_end,  // 10 particles on every wall, platform and lift when the board is cleared
};

extern void (*play_sound)(Sound sound);
// Spawns a burst of particles in cell (x, y).
extern void (*spawn_particles)(Burst burst, int x, int y);
// Particle count := 0.
extern void (*clear_particles)();
// One particle step of a removal phase; returns how many particles are left. The phase ends
// when none is left (at once when no particle list is plugged in).
extern int (*advance_particles)();
// The end of a removal phase, after the rules' part: the game clears the bonus strip and redraws
// the block-counter panel.
extern void (*removal_phase_ended)();
// The level score changed (or was confirmed): redraw the score panel.
extern void (*redraw_score_panel)();
// The width of a text in font 1 (image 18), for the bonus text's position.
extern int (*text_width)(std::string_view text);

// Empties every procedure variable (tests start from here).
void ClearHooks();

}  // namespace puzzle
