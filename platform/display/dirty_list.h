// The dirty-rectangle list: every drawing call records the rectangle it touched, each rectangle
// once, in the order of first drawing; update_screen copies exactly those to the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/dx_state.h"

namespace dxsystem {

// Creates the (empty) list and sets drawing_enabled.
void init_dirty_list();
// Records a rectangle unless an equal one is already listed.
void add_dirty_rect(const Rect& rect);
void free_dirty_list();
std::uint32_t dirty_count();
const std::vector<Rect>& dirty_rects();

// The software pointer's part in update_screen (the input code fills them): before the copies it
// saves the back buffer under the pointer and draws the pointer there; afterwards it puts the
// saved area back and draws the pointer on the screen. Each does nothing while no pointer is
// shown.
extern void (*pointer_before_present)();
extern void (*pointer_after_present)();

// Copies every listed rectangle from the back buffer to the screen, empties the list and shows
// the result. Nothing happens, and the list stays, while drawing_enabled is false.
void update_screen();

}  // namespace dxsystem
