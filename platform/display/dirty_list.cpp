// The dirty list and the present. A drawing call adds a rectangle, a full redraw well over a
// hundred, most of them new: an index by hash finds an equal one at once, where a scan of the
// list compared each new one with every one listed. A present copies a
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
// Open addressing: each listed rectangle's position + 1 at the place its hash gives (or the next
// free one), 0 for a free place; never more than half full.
std::vector<std::uint32_t> places(512, 0);
void no_pointer() {}

std::size_t place_of(const Rect& r) {
  const auto pair = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(b)) << 32);
  };
  const std::uint64_t h = pair(r.left, r.top) * 0x9E3779B97F4A7C15ull ^ pair(r.right, r.bottom) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::size_t>(h ^ (h >> 29)) & (places.size() - 1);
}

void clear_list() {
  listed.clear();
  std::fill(places.begin(), places.end(), 0u);
}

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
  clear_list();
  listed.reserve(256);
  drawing_enabled = true;
}

void add_dirty_rect(const Rect& rect) {
  std::size_t i = place_of(rect);
  for (; places[i] != 0; i = (i + 1) & (places.size() - 1))
    if (listed[places[i] - 1] == rect) return;
  listed.push_back(rect);
  if (listed.size() * 2 <= places.size()) {
    places[i] = static_cast<std::uint32_t>(listed.size());
    return;
  }
  places.assign(places.size() * 2, 0u);
  for (std::size_t p = 0; p < listed.size(); ++p) {
    std::size_t j = place_of(listed[p]);
    while (places[j] != 0) j = (j + 1) & (places.size() - 1);
    places[j] = static_cast<std::uint32_t>(p + 1);
  }
}

void free_dirty_list() { clear_list(); }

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
  clear_list();
  pointer_after_present();
  host::display.present();
}

}  // namespace dxsystem
