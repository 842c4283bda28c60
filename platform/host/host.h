// The host layer: what the platform layer calls where it was designed to call Win32 and DirectX.
// It is a table of procedure variables in halves (display here; the window half and the audio
// half beside it), each filled for the host chosen with select_host: the SDL host for the
// programs, the headless host for tests and tools. Until a host is chosen the headless one is in
// place, so code that draws without a screen still runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/audio_device.h"
#include "platform/host/host_types.h"
#include "platform/host/pixel_format.h"
#include "platform/host/surface.h"
#include "platform/host/win_defs.h"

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
  // The size of the screen the layer draws (its back buffer): what the window shows.
  void (*set_screen_size)(std::int32_t width, std::int32_t height);
};

// The screen size as the display half was last told it (800 x 600 until then).
struct ScreenSize {
  std::int32_t width = 800;
  std::int32_t height = 600;
};
const ScreenSize& screen_size();
void note_screen_size(std::int32_t width, std::int32_t height);  // the display halves' own record

extern DisplayTable display;

// The window half: what the window, input and mode-change code calls where it was designed to
// call user32, DirectDraw's window-side calls and DirectInput. Both hosts build it on one model of
// the window manager (window_model.h: the window's placement and show state, the message queue,
// timers, painting, accelerators, the tray), so the two behave alike; the SDL host realises that
// model on a real window, the headless host lets a test drive it.
struct WindowClass {
  std::string name;
  std::uint32_t style = 0;
  WindowProc proc = nullptr;
  std::string icon;  // icon resource name
};

using IconHandle = std::uint32_t;
using CursorHandle = std::uint32_t;  // 0: none

// Shell_NotifyIcon's record as the tray icon fills it.
struct NotifyIconRecord {
  std::uint32_t size = 88;
  WindowHandle window = 0;
  std::uint32_t id = 0;
  std::uint32_t flags = 0;
  std::uint32_t callback_message = 0;
  IconHandle icon = 0;
  std::array<char, 64> tip{};
};

struct AcceleratorEntry {
  std::uint8_t flags = 0;     // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
  std::uint16_t key = 0;      // virtual-key code
  std::uint16_t command = 0;  // WM_COMMAND identifier
};

// A joystick reading in the layer's 20-byte data format: X, Y and Z axes in the range set on the
// device, and two buttons (non-zero: pressed). A missing object reads as 0.
struct JoystickReading {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  std::uint8_t button1 = 0;
  std::uint8_t button2 = 0;
};

struct JoystickCaps {
  std::uint32_t size = 44;
  std::uint32_t axes = 0;
  std::uint32_t buttons = 0;
};

using JoystickDevice = std::uint32_t;  // 0: none
// create_device's device number for the generic joystick (DirectInput's GUID_Joystick).
inline constexpr std::uint32_t GENERIC_JOYSTICK = 0xFFFFFFFF;

// DirectInput's joystick calls, with DirectInput's result codes (dx_result.h).
struct JoystickTable {
  std::uint32_t (*create_input)(std::uint32_t& interface_address);
  void (*release_input)();
  // Attached joysticks in enumeration order, as device numbers for create_device.
  std::uint32_t (*enumerate)(std::vector<std::uint32_t>& devices);
  std::uint32_t (*create_device)(std::uint32_t device, JoystickDevice& handle);
  std::uint32_t (*set_data_format)(JoystickDevice device);
  std::uint32_t (*set_cooperative_level)(JoystickDevice device, WindowHandle window, std::uint32_t flags);
  std::uint32_t (*get_capabilities)(JoystickDevice device, JoystickCaps& caps);
  // The data offsets of the device's axes inside the reading (0, 4, 8).
  std::uint32_t (*enum_axes)(JoystickDevice device, std::vector<std::uint32_t>& offsets);
  std::uint32_t (*set_axis_range)(JoystickDevice device, std::uint32_t offset, std::int32_t min, std::int32_t max);
  std::uint32_t (*acquire)(JoystickDevice device);
  std::uint32_t (*unacquire)(JoystickDevice device);
  std::uint32_t (*poll)(JoystickDevice device);
  std::uint32_t (*get_state)(JoystickDevice device, JoystickReading& reading);
};

struct WindowTable {
  // The client rectangle (0, 0, width, height) and the client area in desktop coordinates.
  void (*get_client_area)(Rect& client, Rect& on_desktop);

  // The window class and the window (one per library).
  bool (*register_class)(const WindowClass& window_class);
  bool (*unregister_class)(std::string_view name);
  WindowHandle (*create_window)(std::string_view class_name, std::string_view title, std::uint32_t style,
                                std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  bool (*destroy_window)(WindowHandle window);
  void (*set_window_proc)(WindowHandle window, WindowProc proc);
  void (*set_window_style)(WindowHandle window, std::uint32_t style);
  // Returns whether the window was visible before.
  bool (*show_window)(WindowHandle window, int command);
  void (*update_window)(WindowHandle window);
  bool (*set_window_pos)(WindowHandle window, int insert_after, std::int32_t x, std::int32_t y,
                         std::int32_t width, std::int32_t height, std::uint32_t flags);
  bool (*get_window_rect)(WindowHandle window, Rect& outer);
  bool (*adjust_window_rect)(Rect& rect, std::uint32_t style, bool menu);
  std::int32_t (*get_system_metrics)(int index);
  void (*set_focus)(WindowHandle window);
  void (*set_active_window)(WindowHandle window);
  void (*set_foreground_window)(WindowHandle window);
  bool (*is_iconic)(WindowHandle window);

  // Windows of other processes of this user: the single-instance checks.
  bool (*find_window)(std::string_view class_name, std::string_view title);
  // Asks that window to come to the front, activated and with the focus.
  void (*bring_to_front)(std::string_view class_name, std::string_view title);

  // The message queue. peek looks without removing, get removes (waiting when nothing is there);
  // both take only messages of the given window.
  bool (*peek_message)(Msg& msg, WindowHandle window);
  bool (*get_message)(Msg& msg, WindowHandle window);
  bool (*post_message)(WindowHandle window, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam);
  // PostMessage to the window from another thread: the message waits under a lock until the
  // window's thread next looks at its queue and joins it then, behind what was posted before
  // (dropped when no window exists by then).
  void (*post_message_from_thread)(std::uint32_t message, std::uint32_t wparam, std::int32_t lparam);
  void (*post_quit_message)(int exit_code);
  std::int32_t (*send_message)(WindowHandle window, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam);
  std::int32_t (*dispatch_message)(const Msg& msg);
  std::int32_t (*def_window_proc)(WindowHandle window, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam);
  // Posts the character message of a key message.
  bool (*translate_message)(const Msg& msg);
  // 0 when the table cannot be made.
  std::uint32_t (*create_accelerator_table)(const AcceleratorEntry* entries, int count);
  bool (*destroy_accelerator_table)(std::uint32_t table);
  // Sends WM_COMMAND for a key message the table holds; true when it did.
  bool (*translate_accelerator)(WindowHandle window, std::uint32_t table, const Msg& msg);
  // The key's state as of the last message taken (GetKeyState).
  bool (*key_down)(std::uint32_t virtual_key);

  // Painting: the invalid area of the client, validated by begin_paint; false: no device context.
  bool (*begin_paint)(WindowHandle window, Rect& area);
  void (*end_paint)(WindowHandle window);
  void (*invalidate_rect)(WindowHandle window, const Rect* area);  // nullptr: the whole client

  // Window timers, delivered as WM_TIMER.
  bool (*set_timer)(WindowHandle window, std::uint32_t id, std::uint32_t milliseconds);
  bool (*kill_timer)(WindowHandle window, std::uint32_t id);

  // The clock: milliseconds, the time-stamp counter (a monotonic tick count), and sleeping.
  std::uint32_t (*tick_count)();
  std::uint64_t (*time_stamp)();
  void (*sleep)(std::uint32_t milliseconds);
  // Returns once the counter's low 32 bits are at least `duration` ticks from `start`
  // (stamp_distance, time_stamp.h): the end of a frame. Never earlier; each host waits its way.
  void (*wait_for_time_stamp)(std::uint32_t start, std::uint32_t duration);

  // The system cursor: ShowCursor's display count (returns the new count) and its position.
  std::int32_t (*show_cursor)(bool show);
  void (*get_cursor_pos)(std::int32_t& x, std::int32_t& y);

  // The mouse cursor's shape over the window (LoadCursor, SetCursor): a system cursor (IDC_ARROW,
  // IDC_HAND); 0 when the host has no such cursor.
  CursorHandle (*load_cursor)(std::uint32_t system_cursor);
  void (*set_cursor)(CursorHandle cursor);

  // The window's own picture, for a window that draws without DirectDraw (the launcher's start
  // window, as GDI's BitBlt does): 0xRRGGBB pixels (the top byte is ignored), `stride` pixels a
  // row, copied to the client area at x, y and cut to it.
  void (*paint_pixels)(WindowHandle window, std::int32_t x, std::int32_t y, const std::uint32_t* pixels,
                       std::int32_t width, std::int32_t height, std::int32_t stride);

  // The desktop's "open" of an address (ShellExecute): a web page or a file:// address, shown by
  // the user's browser; the call does not wait for it. False when the desktop could not be asked.
  bool (*shell_open)(std::string_view address);

  // A message box with no owner window (and its text on standard error).
  void (*message_box)(std::string_view text, std::string_view caption, std::uint32_t type);

  // Icons and the tray.
  IconHandle (*load_icon)(std::string_view name);
  bool (*destroy_icon)(IconHandle icon);
  bool (*shell_notify_icon)(std::uint32_t operation, const NotifyIconRecord& record);

  // The DirectDraw object and its cooperative level with the window.
  std::uint32_t (*directdraw_create)();
  std::uint32_t (*directdraw_query_interface)();
  std::uint32_t (*directdraw_release)();  // the references left
  std::uint32_t (*set_cooperative_level)(WindowHandle window, std::uint32_t flags);

  JoystickTable joystick;
};

extern WindowTable window;

// The audio half, `audio` (audio_device.h): the output device our software DirectSound plays into.

}  // namespace dxsystem::host
