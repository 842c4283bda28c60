// The host layer: what the platform layer calls where it was designed to call Win32 and DirectX.
// It is a table of procedure variables in halves (display here; the window half and the audio
// half beside it), each filled for the host chosen with select_host: the SDL host for the
// programs, the headless host for tests and tools. Until a host is chosen the headless one is in
// place, so code that draws without a screen still runs.
#pragma once

#include <cstdint>

#include "platform/host/audio_device.h"
#include "platform/host/pixel_format.h"
#include "platform/host/surface.h"
#include "platform/system/dx_state.h"

namespace dxsystem::host {

enum class HostKind : std::uint8_t { headless, sdl };

// Fills every half of the table for that host.
void select_host(HostKind kind);
HostKind current_host();

// The display half: the display mode, the capabilities, surfaces and the screen.
struct DisplayTable {
  // The current display mode and the screen's pixel format.
  std::uint32_t (*get_display_mode)(ModeRecord& mode, PixelFormat& format);
  // Sets a display mode (full screen); every surface is lost when the mode really changes.
  std::uint32_t (*set_display_mode)(const ModeRecord& mode);
  // Back to the desktop's own mode.
  std::uint32_t (*restore_display_mode)();
  std::uint32_t (*get_caps)(DisplayCaps& driver, DisplayCaps& emulation);
  // Creates a surface; the primary surface takes the display mode's size and format.
  std::uint32_t (*create_surface)(const SurfaceRequest& request, Surface*& surface);
  void (*release_surface)(Surface* surface);
  // Pixels of the primary surface changed inside the area (primary-surface coordinates).
  void (*primary_changed)(const Rect& area);
  // Shows what changed since the last present; nothing happens when nothing changed.
  void (*present)();
};

extern DisplayTable display;

// The window half. It grows with the window, input and mode-change work; what the display needs
// of the window so far is where its client area is.
struct WindowTable {
  // The client rectangle (0, 0, width, height) and the client area in desktop coordinates.
  void (*get_client_area)(Rect& client, Rect& on_desktop);
};

extern WindowTable window;

// The audio half, `audio` (audio_device.h): the output device our software DirectSound plays into.

}  // namespace dxsystem::host
