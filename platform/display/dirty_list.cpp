// The dirty list and the present. The list stays short (one frame's cells and glyphs), so the
// look-up for an equal rectangle is a plain scan of a contiguous array. A present copies a
// rectangle that lies inside a larger listed one only with it: every copy comes from the same
// back buffer, so the screen ends the same, and a full redraw (the background first, then every
// panel, cell and glyph over it) copies the screen once instead of twice over.
#include "platform/display/dirty_list.h"

#include <algorithm>

#include "platform/display/blit.h"
#include "platform/display/surfaces.h"
#include "platform/host/host.h"

namespace dxsystem {

namespace {
std::vector<Rect> listed;
std::vector<std::size_t> covering;  // the listed rectangles large enough to hold others
void no_pointer() {}

// Rectangles this large are looked at as holders of others: the backgrounds, panels and erasers,
// not the cells and glyphs, so the look-up stays a few comparisons a rectangle.
constexpr std::int64_t COVERING_AREA = 4096;

bool holds(const Rect& outer, const Rect& r) {
  return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}
}  // namespace

void (*pointer_before_present)() = no_pointer;
void (*pointer_after_present)() = no_pointer;

void init_dirty_list() {
  listed.clear();
  listed.reserve(256);
  drawing_enabled = true;
}

void add_dirty_rect(const Rect& rect) {
  if (std::find(listed.begin(), listed.end(), rect) != listed.end()) return;
  listed.push_back(rect);
}

void free_dirty_list() { listed.clear(); }

std::uint32_t dirty_count() { return static_cast<std::uint32_t>(listed.size()); }
const std::vector<Rect>& dirty_rects() { return listed; }

void update_screen() {
  if (!drawing_enabled) return;
  pointer_before_present();
  covering.clear();
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (std::int64_t{listed[i].width()} * listed[i].height() >= COVERING_AREA) covering.push_back(i);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const Rect& r = listed[i];
    const bool held = std::any_of(covering.begin(), covering.end(),
                                  [&](std::size_t c) { return c != i && holds(listed[c], r); });
    if (!held) blt_to_screen(primary_surface, primary_rect.left + r.left, primary_rect.top + r.top, back_buffer, r);
  }
  listed.clear();
  pointer_after_present();
  host::display.present();
}

}  // namespace dxsystem
