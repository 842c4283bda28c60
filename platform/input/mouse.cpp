// The system cursor's count and the software pointer.
#include "platform/input/mouse.h"

#include <algorithm>

#include "platform/bootlog/boot_log.h"
#include "platform/display/blit.h"
#include "platform/display/dirty_list.h"
#include "platform/display/image_table.h"
#include "platform/display/pixel_shifts.h"
#include "platform/display/surfaces.h"
#include "platform/host/dx_result.h"
#include "platform/host/host.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

MouseState mouse_state;
bool mouse_enabled = false;
bool pointer_wanted = false;
bool pointer_drawn = false;
std::int32_t system_cursor_count = 0;

namespace {

MouseState& m() { return mouse_state; }

// The part of the pointer's rectangle at (x, y) that lies on the screen.
Rect area_at(std::int32_t x, std::int32_t y) {
  const std::int32_t w = std::min(m().width, m().limit_x + 1 - x);
  const std::int32_t h = std::min(m().height, m().limit_y + 1 - y);
  return Rect{0, 0, std::max(0, w), std::max(0, h)};
}

void release_save() {
  if (m().save != nullptr) host::display.release_surface(m().save);
  m().save = nullptr;
  m().saved = false;
}

bool create_save_surface() {
  release_save();
  host::SurfaceRequest request;
  request.width = m().width;
  request.height = m().height;
  request.format = screen_format;
  const std::uint64_t bytes = std::uint64_t{screen_format.bytes_pp()} * static_cast<std::uint32_t>(std::max(0, m().width)) *
                              static_cast<std::uint32_t>(std::max(0, m().height));
  request.memory = (driver_caps.ckey_caps & DDCKEYCAPS_SRCBLT) && bytes < free_video_memory() ? host::MemoryKind::video
                                                                                              : host::MemoryKind::system;
  const std::uint32_t result = host::display.create_surface(request, m().save);
  log_value_result("createsurface (mouse) - ", result, DxForm::low16);
  if (result != host::DD_OK || m().save == nullptr) {
    m().save = nullptr;
    return false;
  }
  m().save->has_color_key = true;
  m().save->color_key = 0;
  return true;
}

// A save surface that can still take the screen's pixels.
bool save_usable() {
  host::Surface* s = m().save;
  return s != nullptr && !s->lost && s->format == screen_format;
}

void save_from(host::Surface* source) {
  if (!save_usable() || source == nullptr) return;
  const Rect a = area_at(m().x, m().y);
  if (a.empty()) return;
  m().prev_x = m().x;
  m().prev_y = m().y;
  m().saved = blt_fast(m().save, 0, 0, source, Rect{m().x, m().y, m().x + a.right, m().y + a.bottom}, false) ==
              host::DD_OK;
}

// Puts the saved area back where it came from. The save holds only what lies under a drawn
// pointer, so it is put back on the screen once; update_screen's put-back into the back buffer
// keeps it, because the pointer it covers is then drawn on the screen.
void put_back_to(host::Surface* target, bool keep = false) {
  if (!m().saved || !save_usable() || target == nullptr) return;
  const Rect a = area_at(m().prev_x, m().prev_y);
  if (!a.empty()) blt_fast(target, m().prev_x, m().prev_y, m().save, a, false);
  m().saved = keep;
}

void draw_to(host::Surface* target) {
  const ImageSlot* s = image_slot(m().slot);
  if (s == nullptr || target == nullptr || m().frame >= s->frames) return;
  const Rect a = area_at(m().x, m().y);
  if (a.empty()) return;
  const std::int32_t column = static_cast<std::int32_t>(m().frame % s->columns);
  const std::int32_t row = static_cast<std::int32_t>(m().frame / s->columns);
  const Rect source{column * s->width, row * s->height, column * s->width + a.right, row * s->height + a.bottom};
  blt_fast(target, m().x, m().y, s->sheet, source, true);
}

void present_screen() { host::display.present(); }

void read_cursor_position() {
  std::int32_t x = 0, y = 0;
  host::window.get_cursor_pos(x, y);
  m().x = m().prev_x = std::clamp(x, 0, std::max(0, m().limit_x));
  m().y = m().prev_y = std::clamp(y, 0, std::max(0, m().limit_y));
}

// The pointer's part in update_screen: drawn into the back buffer for the copies, and onto the
// screen afterwards so that it shows wherever no rectangle was copied.
void before_present() {
  if (!pointer_drawn) return;
  save_from(back_buffer);
  draw_to(back_buffer);
}

void after_present() {
  if (!pointer_drawn) return;
  put_back_to(back_buffer, true);
  draw_to(primary_surface);
}

}  // namespace

void show_system_cursor(bool show) {
  log_value("mb start - ", system_cursor_count);
  while (system_cursor_count >= 0) {
    system_cursor_count = host::window.show_cursor(false);
    log_value("mb - ", system_cursor_count);
  }
  while (system_cursor_count < 0) {
    system_cursor_count = host::window.show_cursor(true);
    log_value("mb2 - ", system_cursor_count);
  }
  if (!show) system_cursor_count = host::window.show_cursor(false);
  log_value("mb end - ", system_cursor_count);
}

void init_mouse(std::uint32_t slot, std::uint32_t frame) {
  log_separator('-', 39);
  log_line("starting init_mouse");
  m() = MouseState{};
  m().slot = slot;
  m().frame = frame;
  if (const ImageSlot* s = image_slot(slot)) {
    m().width = s->width;
    m().height = s->height;
  }
  m().limit_x = screen_width - 1;
  m().limit_y = screen_height - 1;
  log_value_unsigned("mouse_spr_dx - ", static_cast<std::uint32_t>(m().width));
  log_value_unsigned("mouse_spr_dy - ", static_cast<std::uint32_t>(m().height));
  log_value_unsigned("mouse_number - ", slot);
  pointer_drawn = false;
  pointer_wanted = true;
  mouse_enabled = true;
  pointer_before_present = before_present;
  pointer_after_present = after_present;
  if (!win_fs) {
    // The first set-up saves the screen under the pointer and draws it there.
    if (!restart_mouse(false, MOUSE_FIRST_SETUP)) mouse_enabled = false;
  } else if (!create_save_surface()) {
    mouse_enabled = false;
  }
  log_line("exiting from mouse_init");
  log_separator('-', 39);
}

void set_mouse_image(std::uint32_t slot) {
  m().slot = slot;
  if (const ImageSlot* s = image_slot(slot)) {
    m().width = s->width;
    m().height = s->height;
  }
}

void show_mouse(bool show) {
  if (!mouse_enabled) return;
  if (!show) {
    m().prev_x = m().x;
    m().prev_y = m().y;
    put_back_to(primary_surface);
  } else if (!win_fs) {
    save_from(primary_surface);
    draw_to(primary_surface);
  }
  present_screen();
  pointer_wanted = show;
  pointer_drawn = win_fs ? false : show;
}

bool restart_mouse(bool windowed, std::uint8_t command) {
  log_line("starting restart_mouse");
  log_value_bool("win_fs - ", windowed);
  if (!mouse_enabled) return true;
  if (windowed) {
    log_value_unsigned("mouse_command (2) - ", command);
    if (command != MOUSE_DEACTIVATE && command != MOUSE_ACTIVATE && command != MOUSE_FIRST_SETUP)
      show_system_cursor(true);
    put_back_to(primary_surface);
    present_screen();
    pointer_drawn = false;
    return true;
  }
  switch (command) {
    case MOUSE_FIRST_SETUP:
    case MOUSE_MODE_CHANGE:
      show_system_cursor(false);
      read_cursor_position();
      if (!create_save_surface()) {
        pointer_drawn = false;
        return false;
      }
      if (command == MOUSE_FIRST_SETUP) {
        pointer_drawn = true;
      } else {
        pointer_drawn = pointer_wanted;
        show_system_cursor(false);
      }
      break;
    case MOUSE_DEACTIVATE: pointer_drawn = false; return true;
    case MOUSE_ACTIVATE:
      if (!save_usable() && !(m().save != nullptr && m().save->format == screen_format &&
                              host::restore_surface_memory(m().save) == host::DD_OK) &&
          !create_save_surface()) {
        pointer_drawn = false;
        return false;
      }
      pointer_drawn = pointer_wanted;
      break;
    default: return true;
  }
  // Only a pointer that is wanted is drawn: a hidden one must not leave its picture behind, and
  // no area is saved that nothing will cover.
  if (pointer_drawn) {
    save_from(primary_surface);
    draw_to(primary_surface);
  }
  present_screen();
  return true;
}

void release_mouse() {
  release_save();
  mouse_enabled = false;
  pointer_drawn = false;
  pointer_wanted = false;
}

}  // namespace dxsystem
