// The headless display: the virtual desktop and its display modes in memory.
#include "platform/host/display_headless.h"

#include "platform/host/dx_result.h"

namespace dxsystem::host {

namespace {

// Simulates a display with one shared record that holds the desktop, the mode in force, the
// capabilities and the counters. The functions in the display table act on that record as a driver
// would, while the headless functions prepare it, provoke failures and read it back. A mode set or
// restored through the table marks surfaces lost only if size or format really changes. Change
// notices set a flag, which the next present clears and counts.
struct HeadlessDisplay {
  ModeRecord desktop{1024, 768, 16};
  PixelFormat desktop_format = FORMAT_565;
  ModeRecord mode{1024, 768, 16};
  PixelFormat format = FORMAT_565;
  DisplayCaps driver{1, DDCKEYCAPS_SRCBLT, 16u << 20};
  DisplayCaps emulation{0, DDCKEYCAPS_SRCBLT, 0};
  int failures = 0;
  bool changed = false;
  std::uint32_t presents = 0;
};

HeadlessDisplay state;

std::uint32_t get_display_mode(ModeRecord& mode, PixelFormat& format) {
  mode = state.mode;
  format = state.format;
  return DD_OK;
}

std::uint32_t set_display_mode(const ModeRecord& mode) {
  // A depth without a pixel format shows up as an empty red mask and is rejected before any state
  // changes.
  PixelFormat format = format_for_depth(mode.scr_b);
  if (mode.scr_x == 0 || mode.scr_y == 0 || format.mask_r == 0) return DDERR_INVALIDPARAMS;
  const ModeRecord wanted{mode.scr_x, mode.scr_y, format.bits_pp};
  // The format is compared too, because 5-5-5 and 5-6-5 screens both report 16 bits and their mode
  // records can be equal.
  if (wanted == state.mode && format == state.format) return DD_OK;
  state.mode = wanted;
  state.format = format;
  lose_surfaces(LossScope::all);
  return DD_OK;
}

std::uint32_t restore_display_mode() {
  if (state.mode == state.desktop && state.format == state.desktop_format) return DD_OK;
  state.mode = state.desktop;
  state.format = state.desktop_format;
  lose_surfaces(LossScope::all);
  return DD_OK;
}

std::uint32_t get_caps(DisplayCaps& driver, DisplayCaps& emulation) {
  driver = state.driver;
  emulation = state.emulation;
  return DD_OK;
}

std::uint32_t create_surface(const SurfaceRequest& request, Surface*& surface) {
  surface = nullptr;
  // Each provoked failure uses up one count: after a count of 2, two creations fail and the third
  // is attempted.
  if (state.failures > 0) {
    --state.failures;
    return DDERR_OUTOFMEMORY;
  }
  if (request.primary) {
    // The primary takes its size and format from the current mode; those in the request are
    // ignored.
    surface = allocate_surface(static_cast<std::int32_t>(state.mode.scr_x),
                               static_cast<std::int32_t>(state.mode.scr_y), state.format,
                               MemoryKind::video, true);
  } else {
    surface = allocate_surface(request.width, request.height, request.format, request.memory, false);
  }
  return surface != nullptr ? DD_OK : DDERR_OUTOFMEMORY;
}

void release_surface(Surface* surface) { free_surface(surface); }

void primary_changed(const Rect& area) {
  // Only the fact of a change is kept, so several changes before a present count as one.
  if (!area.empty()) state.changed = true;
}

void present() {
  if (!state.changed) return;
  state.changed = false;
  ++state.presents;
}

}  // namespace

DisplayTable headless_display_table() {
  return DisplayTable{get_display_mode, set_display_mode, restore_display_mode, get_caps,
                      create_surface,   release_surface,  primary_changed,      present,
                      note_screen_size};
}

namespace headless {

// Replaces the current mode as well, without marking surfaces lost.
void set_desktop(std::uint32_t width, std::uint32_t height, std::uint32_t depth) {
  state.desktop_format = format_for_depth(depth);
  state.desktop = ModeRecord{width, height, state.desktop_format.bits_pp};
  state.mode = state.desktop;
  state.format = state.desktop_format;
}

ModeRecord desktop_mode() { return state.desktop; }
ModeRecord current_mode() { return state.mode; }
PixelFormat current_format() { return state.format; }

void set_caps(const DisplayCaps& driver, const DisplayCaps& emulation) {
  state.driver = driver;
  state.emulation = emulation;
}

void fail_surface_creations(int count) { state.failures = count; }

void inject_surface_loss(LossScope scope) { lose_surfaces(scope); }
void inject_surface_loss(Surface* surface) {
  if (surface != nullptr) surface->lost = true;
}

std::uint32_t present_count() { return state.presents; }

// Surfaces live outside the record, so this neither frees them nor marks them lost.
void reset() { state = HeadlessDisplay{}; }

}  // namespace headless
}  // namespace dxsystem::host
