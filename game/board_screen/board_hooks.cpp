// The board's procedure variables as a screen plugs them (see board_hooks.h).
#include "game/board_screen/board_hooks.h"

#include "frontend/menu_text.h"
#include "game/board_screen/particles.h"
#include "game/puzzle/draw_board.h"
#include "game/puzzle/hooks.h"
#include "platform/sound/sound_list.h"

namespace board_screen {

namespace {

constexpr std::uint32_t IMAGE_CURSOR = 2;

// There is no default case, so a sound added to the enum stays silent until it gets its line here.
void play_sound(puzzle::Sound s) {
  switch (s) {
    case puzzle::Sound::blockdrop: dxsystem::play_effect(dxsystem::sfx_blockdrop); break;
    case puzzle::Sound::blockmov: dxsystem::play_effect(dxsystem::sfx_blockmov); break;
    case puzzle::Sound::curgame: dxsystem::play_effect(dxsystem::sfx_curgame); break;
    case puzzle::Sound::curlock: dxsystem::play_effect(dxsystem::sfx_curlock); break;
    case puzzle::Sound::quake: dxsystem::play_effect(dxsystem::sfx_quake); break;
    case puzzle::Sound::levcompl: dxsystem::play_effect(dxsystem::sfx_levcompl); break;
  }
}

// Both bursts name a board cell, which SpawnParticles turns into pixels. The two kinds that take
// pixels, firework and pack_done, cannot be reached through this hook.
void spawn(puzzle::Burst burst, int x, int y) {
  SpawnParticles(burst == puzzle::Burst::removal ? ParticleKind::removal : ParticleKind::level_end, x, y);
}

int text_width(std::string_view text) { return frontend::MenuTextWidth(text); }

void draw_cell(std::uint8_t image, std::uint16_t frame, int x, int y) { frontend::DrawMenuFrame(image, frame, x, y); }

// The hook passes no image number, unlike the one for cells, so the image is fixed here; the
// cursor is also blended rather than drawn plainly.
void draw_cursor(std::uint16_t frame, int x, int y) { frontend::BlendMenuFrame(IMAGE_CURSOR, frame, x, y); }

}  // namespace

void PlugBoardScreenHooks() {
  // This has to come first: after the assignments it would empty them again. For the same reason a
  // screen that sets its own hooks before calling this function loses them.
  puzzle::ClearHooks();
  puzzle::play_sound = play_sound;
  puzzle::spawn_particles = spawn;
  puzzle::clear_particles = ClearParticles;
  puzzle::advance_particles = AdvanceParticles;
  puzzle::text_width = text_width;
  puzzle::draw_cell_image = draw_cell;
  puzzle::draw_cursor_image = draw_cursor;
  puzzle::draw_particles = DrawParticles;
}

}  // namespace board_screen
