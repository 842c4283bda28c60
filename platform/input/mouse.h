// The mouse's part: the system arrow cursor (hidden in full screen, shown in a window) with its
// display count, and the software pointer the game creates and keeps hidden — an image frame drawn
// onto the screen in full screen, with the screen area under it saved and put back, and its part
// in update_screen.
#pragma once

#include <cstdint>

#include "platform/host/surface.h"

namespace dxsystem {

// restart_mouse commands.
inline constexpr std::uint8_t MOUSE_FIRST_SETUP = 8;
inline constexpr std::uint8_t MOUSE_MODE_CHANGE = 16;
inline constexpr std::uint8_t MOUSE_DEACTIVATE = 32;
inline constexpr std::uint8_t MOUSE_ACTIVATE = 64;

struct MouseState {
  std::int32_t x = 0, y = 0;            // the pointer's position
  std::int32_t prev_x = 0, prev_y = 0;  // where the saved area came from
  std::uint32_t slot = 0;               // the pointer's image slot and frame
  std::uint32_t frame = 0;
  std::int32_t width = 0, height = 0;   // the frame's size
  std::int32_t limit_x = 0, limit_y = 0;
  host::Surface* save = nullptr;        // the area under the pointer
  bool saved = false;                   // save holds an area not yet put back
};

extern MouseState mouse_state;
extern bool mouse_enabled;   // the pointer exists
extern bool pointer_wanted;  // the game asked to show it
extern bool pointer_drawn;   // it is on the screen
// The system cursor's display count as ShowCursor keeps it (0 and above: visible).
extern std::int32_t system_cursor_count;

void init_mouse(std::uint32_t slot, std::uint32_t frame);
void set_mouse_image(std::uint32_t slot);
void show_mouse(bool show);
bool restart_mouse(bool windowed, std::uint8_t command);
void show_system_cursor(bool show);
// Releases the save surface (shutdown).
void release_mouse();

}  // namespace dxsystem
