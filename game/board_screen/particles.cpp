// Spawning, moving and drawing the particles.
#include "game/board_screen/particles.h"

#include <cmath>

#include "frontend/menu_text.h"
#include "game/board_screen/random.h"
#include "game/puzzle/board.h"
#include "game/puzzle/draw_board.h"

namespace board_screen {

// Only the first particle_count entries are live. Clearing just resets the count, so entries past
// it hold old values and must not be read.
std::array<Particle, PARTICLE_ROOM> particles;
std::uint16_t particle_count = 0;

namespace {

constexpr std::uint32_t PARTICLE_IMAGE = 5;  // "puzstar.gad"
constexpr double RIGHT_LIMIT = 388, BOTTOM_LIMIT = 468;

double rnd(std::uint32_t n) { return static_cast<double>(Random(n)); }

void add(double x, double y, double vx, double vy, std::uint32_t lives) {
  // A full list returns before the two draws below, so it also changes which random numbers come
  // next.
  if (particle_count >= PARTICLE_ROOM) return;
  Particle& p = particles[particle_count++];
  p.frame = static_cast<std::uint16_t>(Random(32));
  // The 1 added keeps the delay at 1 to 5: a countdown starting at 0 would step to -1 and miss the
  // test for zero in AdvanceParticles.
  p.step_delay = static_cast<std::int32_t>(Random(5)) + 1;
  p.step_countdown = p.step_delay;
  p.lives = static_cast<std::uint16_t>(lives);
  p.x = x;
  p.y = y;
  p.vx = vx;
  p.vy = vy;
}

// The state of the board cell under a pixel; outside the grid a wall at rest, as everywhere.
bool occupied(double px, double py) {
  // Column 1 starts at pixel 0, so pixel 85 gives 85 / 40 + 1 = 3. Division rounds toward zero,
  // which puts pixels -39 to -1 in column 1 too; AdvanceParticles therefore tests for negative
  // positions itself.
  const int col = Nearest(px) / 40 + 1, row = Nearest(py) / 40 + 1;
  if (col < 0 || col >= puzzle::GRID_COLUMNS || row < 0 || row >= puzzle::GRID_ROWS) return true;
  return puzzle::board.at(col, row).state != 0;
}

}  // namespace

// The value must fit an int. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

void SpawnParticles(ParticleKind kind, int x, int y) {
  // The components are drawn in the order they are listed: lives, x, y, vx, vy.
  const double cx = (x - 1) * 40.0, cy = (y - 1) * 40.0;
  switch (kind) {
    case ParticleKind::removal:
      for (int i = 0; i < 30; ++i) {
        const std::uint32_t lives = Random(2) + 1;
        // The draws stand in declarations, which run left to right. As arguments of add their
        // order would be unspecified, and one seed could give different bursts.
        const double px = cx + rnd(30) + 5, py = cy + rnd(30) + 5, vx = rnd(5) - 2, vy = rnd(5);
        add(px, py, vx, vy, lives);
      }
      break;
    case ParticleKind::level_end:
      for (int i = 0; i < 10; ++i) {
        const std::uint32_t lives = Random(5) + 1;
        const double px = cx + rnd(25) + 5, py = cy + rnd(30), vx = rnd(15) - 7, vy = rnd(15) - 7;
        add(px, py, vx, vy, lives);
      }
      break;
    case ParticleKind::firework:
      for (int i = 0; i < 5; ++i) {
        const std::uint32_t lives = Random(3) + 1;
        const double px = x + rnd(5), py = y + rnd(5), vx = rnd(5) - 2, vy = rnd(2) - 1;
        add(px, py, vx, vy, lives);
      }
      break;
    case ParticleKind::pack_done:
      for (int i = 0; i < 20; ++i) {
        const std::uint32_t lives = Random(5) + 3;
        // vx runs from about -3.3 to 3.3 and vy from -2.8 to 0.8, so most of these particles start
        // upward.
        const double px = x + rnd(30), py = y + rnd(30), vx = (rnd(11) - 5) / 1.5, vy = (rnd(10) - 7) / 2.5;
        add(px, py, vx, vy, lives);
      }
      break;
  }
}

void ClearParticles() { particle_count = 0; }

int AdvanceParticles() {
  // Particles whose lives run out leave the list and the ones behind them close up, in order:
  // one pass that keeps the survivors where they belong.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particle_count; ++i) {
    // The copy is changed and then written at kept, which is never beyond i, so no entry is
    // overwritten before it is read.
    Particle p = particles[i];
    if (--p.step_countdown == 0) {
      // The probe looks at the leading side: 10 pixels further when moving right, the left edge
      // otherwise. A hit turns the speed before the move below, so the particle already steps away
      // in this same step.
      const double ex = p.vx > 0 ? p.x + p.vx + 10 : p.x + p.vx;
      if (occupied(ex, p.y + 5) || p.x + p.vx < 0 || p.x + p.vx > RIGHT_LIMIT) p.vx = -p.vx;
      const double ey = p.vy > 0 ? p.y + p.vy + 10 : p.y + p.vy;
      if (occupied(p.x + 5, ey) || p.y + p.vy < 0 || p.y + p.vy > BOTTOM_LIMIT) p.vy = -p.vy;
      ++p.frame;
      // A particle stays in its group of eight frames: one that starts at 13 reaches 16 after
      // three steps, loses a life and goes back to 8. Its first life is thus often shorter than
      // the others.
      if (p.frame % 8 == 0) {
        --p.lives;
        p.frame = static_cast<std::uint16_t>(p.frame - 8);
        if (p.lives == 0) continue;
      }
      p.step_countdown = p.step_delay;
      p.x += p.vx;
      p.y += p.vy;
      // Gravity is added after the move, so it first counts in the next step.
      p.vy += 0.2;
    }
    particles[kept++] = p;
  }
  particle_count = static_cast<std::uint16_t>(kept);
  return particle_count;
}

void DrawParticles() {
  for (std::size_t i = 0; i < particle_count; ++i) {
    const Particle& p = particles[i];
    frontend::DrawMenuFrame(PARTICLE_IMAGE, p.frame, Nearest(p.x) + puzzle::BOARD_LEFT,
                            Nearest(p.y) + puzzle::BOARD_TOP);
  }
}

}  // namespace board_screen
