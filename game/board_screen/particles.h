// The particles of the board's screen, in the game and in the editor's test play: the bursts
// where blocks vanish, where the board empties at the end of a level, and (in the game) the
// tally's fireworks and the pack-complete celebration. Each particle
// cycles through one group of eight frames of "puzstar.gad", a number of times (its lives), and
// moves in steps under a little gravity, bouncing off occupied cells and the board's edges.
// Positions are pixels from the board area's top-left corner.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace board_screen {

struct Particle {
  std::uint16_t frame = 0;  // 0 … 31
  std::int32_t step_delay = 0;
  std::int32_t step_countdown = 0;
  std::uint16_t lives = 0;
  double x = 0, y = 0, vx = 0, vy = 0;
  bool operator==(const Particle&) const = default;
};

// One removal can take all 120 cells with 30 particles each; no other spawner comes near that.
inline constexpr std::size_t PARTICLE_ROOM = 3600;
extern std::array<Particle, PARTICLE_ROOM> particles;
extern std::uint16_t particle_count;

enum class ParticleKind : std::uint8_t { removal, level_end, firework, pack_done };

// Adds a burst at the end of the list: at cell (x, y) for removal and level_end, at board pixel
// (x, y) for firework and pack_done. Particles beyond the room are not made.
void SpawnParticles(ParticleKind kind, int x, int y);
void ClearParticles();
// One step of every particle; those whose lives run out leave the list. Returns the count left.
int AdvanceParticles();
// Every particle in list order, keyed, frame `frame` of image 5.
void DrawParticles();

// The integer nearest to v (halves to even).
int Nearest(double v);

}  // namespace board_screen
