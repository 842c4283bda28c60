// The headless host's window: the shared window model on a virtual desktop with a virtual clock,
// where a test plays the user and the desktop — focus changes, minimising, maximising, restoring,
// closing, keys, mouse buttons, tray clicks, display changes of any size and depth, surface loss —
// and can make any start-up call fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/joystick_headless.h"

namespace dxsystem::host {

WindowTable headless_window_table();

namespace headless {

// Where the client area's top-left corner sits on the desktop while no window exists.
void set_client_origin(std::int32_t x, std::int32_t y);

// Back to no window, no classes, an empty queue, the clock at 0, no joysticks, no failures.
void reset_window_host();

// The virtual clock. Every reading of the time-stamp counter moves it on by a step (10 µs unless
// set), so a loop spinning on the counter ends; sleeping and waiting for a timer move it too.
std::uint64_t clock_microseconds();
void advance_clock(std::uint32_t milliseconds);
void set_time_stamp_step(std::uint32_t microseconds);

// The user.
void activate(bool active);                // focus to the game window or away from it
void switch_away(bool lose_surfaces);      // to another program (full screen loses the surfaces)
void minimise();
void maximise();                           // the window's maximise button
void restore();                            // from the task bar: restored and active again
void close();                              // the window's close button
void move_client(std::int32_t x, std::int32_t y);
void press_key(std::uint32_t virtual_key, bool repeat = false);
void release_key(std::uint32_t virtual_key);
void tap_key(std::uint32_t virtual_key);   // press and release
void mouse(std::uint32_t message, std::int32_t x, std::int32_t y);
void click_tray_icon(std::uint32_t button_message = 0x0201);
void screen_saver();
void bring_to_front_request();             // as another instance's request arrives
void expose(const Rect* area = nullptr);
void set_cursor_pos(std::int32_t x, std::int32_t y);

// The desktop changes its mode: every surface is lost and WM_DISPLAYCHANGE is posted. A full-screen
// mode the game set stays in force.
void change_display(std::uint32_t width, std::uint32_t height, std::uint32_t depth);
// Without a tray a hidden window waits minimised on the task bar, as on the SDL host.
void set_tray_available(bool available);

// Windows of other processes, and the front requests sent to them ("class|title").
void add_other_window(const std::string& class_name, const std::string& title);
const std::vector<std::string>& front_requests();
// Finds and announces windows through the real per-user endpoints instead (two-process tests).
void use_real_endpoints(bool real);

// A program that waits for its next message (get_message with nothing queued and no timer) would
// wait for ever here; the idle handler plays the user then: it queues what the user does next
// and returns true, or returns false when the user is done (get_message then returns false).
// nullptr (the default): such a wait ends at once with false.
void set_idle_handler(bool (*handler)());

// Failures on demand.
void fail_directdraw_create(std::uint32_t result);
void fail_directdraw_interface(std::uint32_t result);
void fail_cooperative_levels(std::uint32_t result, int count);
void fail_accelerator_table(bool fail);
void fail_class_registration(bool fail);
void fail_window_creation(bool fail);
void fail_next_begin_paint();

struct MessageBoxShown {
  std::string text;
  std::string caption;
  std::uint32_t type = 0;
};
const std::vector<MessageBoxShown>& message_boxes();
// The cooperative levels set, in order.
const std::vector<std::uint32_t>& cooperative_levels();

}  // namespace headless
}  // namespace dxsystem::host
