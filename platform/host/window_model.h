// The model of the window manager that both hosts share: the one window of a library with its
// class, style, outer rectangle, show state and activation; the message queue with the messages
// Windows synthesises (paint, timers); accelerators and the key state; the tray icon; the system
// cursor's display count; the DirectDraw object's references and cooperative level. Calls made by
// the layer send their messages synchronously to the window procedure, as user32 does (so the
// message guard sees them nested); what the user or the desktop does is posted to the queue.
// The hosts add what is theirs through hooks: the SDL host realises the model on its window and
// feeds SDL's events in, the headless host lets a test play the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace dxsystem::host::model {

enum class ShowState : std::uint8_t { hidden, normal, minimised, maximised };

struct HostHooks {
  void (*pump)() = nullptr;           // moves the host's pending events into the queue
  void (*realise)() = nullptr;        // makes the real window match the model
  void (*front_request)() = nullptr;  // another process asked this window to come to the front
  void (*cursor_changed)(std::int32_t count) = nullptr;
  // Waits up to the time (0xFFFFFFFF: no limit) for something to arrive; false: nothing ever will.
  bool (*wait)(std::uint32_t milliseconds) = nullptr;
  void (*cursor_shape_changed)(CursorHandle cursor) = nullptr;
  void (*picture_changed)(const Rect& area) = nullptr;  // client coordinates, cut to the client
  bool has_tray = true;    // a hidden window waits in a tray the user can click
  bool endpoints = false;  // windows are announced on, and found through, the per-user endpoints
};
void set_hooks(const HostHooks& hooks);
const HostHooks& hooks();

// The frame around the client area for a style: a caption window has a fixed frame and a
// caption, a popup has none.
struct FrameInsets {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
FrameInsets insets_for(std::uint32_t style);

struct ModelWindow {
  WindowHandle handle = 0;
  std::string class_name;
  std::string title;
  WindowProc proc = nullptr;
  std::uint32_t style = 0;
  Rect outer;
  ShowState show = ShowState::hidden;
  bool active = false;
  bool topmost = false;
  Rect invalid;  // client coordinates; empty when valid
  std::uint32_t cooperative_level = 0;
};

// The window (handle 0 when there is none).
const ModelWindow& window();
// The client area of the window, in desktop coordinates.
Rect client_on_desktop();
bool tray_icon_visible();
// Hidden while its tray icon shows: the window waits for a click on the icon.
bool hidden_to_tray();
const NotifyIconRecord& tray_record();
std::int32_t cursor_count();
std::uint32_t directdraw_references();
// Where the client area sits while no window exists (what the display's tests draw against).
void set_windowless_origin(std::int32_t x, std::int32_t y);

// The shape set with set_cursor (0 until one is set).
CursorHandle cursor_shape();

// The window's own picture (paint_pixels): the client area's 0xRRGGBB pixels row by row, black
// where nothing was painted; empty while no window exists.
struct WindowPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  const std::vector<std::uint32_t>* pixels = nullptr;
  std::uint32_t at(std::int32_t x, std::int32_t y) const {
    return (*pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};
WindowPicture window_picture();

// The addresses given to shell_open, in order.
const std::vector<std::string>& opened_addresses();

// Windows of other processes as the headless host pretends them, and the front requests made.
void add_other_window(std::string_view class_name, std::string_view title);
const std::vector<std::string>& front_requests_made();

// Fills every entry of the table the model provides; a host then replaces what it does itself.
void fill_table(WindowTable& table);

// What the user or the desktop does, queued as Windows would queue it.
void user_activate(bool active);
void user_minimise();
void user_maximise();
void user_restore();
void user_move_client(std::int32_t x, std::int32_t y);
void user_close();
void user_front_request();
// A key as the keyboard reports it; system keys (Alt held, Alt itself, F10) come as WM_SYSKEY*.
void user_key(std::uint32_t virtual_key, bool down, bool repeat, bool system, std::uint32_t scan_code);
void user_mouse(std::uint32_t message, std::int32_t x, std::int32_t y);
// A click on the tray icon (WM_LBUTTONDOWN or WM_RBUTTONDOWN); nothing while no icon is shown.
void user_tray_click(std::uint32_t button_message);
void user_screen_saver();
// The desktop's mode changed: WM_DISPLAYCHANGE with the new depth, width and height.
void post_display_change(const ModeRecord& desktop);
// Parts of the client need painting (nullptr: all of it).
void expose(const Rect* area);
// Makes the next begin_paint find no device context.
void fail_next_begin_paint();

// Back to no classes, no window, an empty queue, no timers, no tray icon, cursor count 0.
void reset();

}  // namespace dxsystem::host::model
