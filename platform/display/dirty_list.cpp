// The dirty list and the present. The list stays short (one frame's cells and glyphs), so the
// look-up for an equal rectangle is a plain scan of a contiguous array.
#include "platform/display/dirty_list.h"

#include <algorithm>

#include "platform/display/blit.h"
#include "platform/display/surfaces.h"
#include "platform/host/host.h"

namespace dxsystem {

namespace {
std::vector<Rect> listed;
void no_pointer() {}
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
  for (const Rect& r : listed)
    blt_to_screen(primary_surface, primary_rect.left + r.left, primary_rect.top + r.top, back_buffer, r);
  listed.clear();
  pointer_after_present();
  host::display.present();
}

}  // namespace dxsystem
