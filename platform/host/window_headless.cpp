// The headless window host: the shared model, a virtual clock, and the test's hand on the user,
// the desktop and every call that can fail.
#include "platform/host/window_headless.h"

#include <array>
#include <cstdio>

#include "platform/host/display_headless.h"
#include "platform/host/dx_result.h"
#include "platform/host/window_model.h"

namespace dxsystem::host {

namespace {

// Runs the window model without a screen: time, user input and failures all come from the test.
// The one `Headless` record holds the virtual clock, the keyboard, the switched-on failures and
// what the program did. The table starts as the model's own, and a few entries are then replaced
// by wrappers that fail on demand or pass the call on to `model_table`. Calls in `headless` go the
// other way and play the user through the model's `user_` functions, which mostly queue messages
// for the program to fetch later.
struct Headless {
  std::uint64_t clock_us = 0;
  std::uint32_t stamp_step_us = 10;
  std::array<bool, 256> keys{};  // the keyboard's own state, which decides system keys
  std::uint32_t dd_create_failure = DD_OK;
  std::uint32_t dd_interface_failure = DD_OK;
  std::uint32_t cooperative_failure = DD_OK;
  int cooperative_failures = 0;
  bool accelerator_failure = false;
  bool class_failure = false;
  bool window_failure = false;
  bool tray = true;
  bool real_endpoints = false;
  bool (*idle)() = nullptr;
  std::vector<headless::MessageBoxShown> boxes;
  std::vector<std::uint32_t> levels;
};

Headless hs;

// Milliseconds cut to 32 bits, so the count wraps as the Windows tick count does; compare readings
// by their difference.
std::uint32_t tick_count() { return static_cast<std::uint32_t>(hs.clock_us / 1000); }

std::uint64_t time_stamp() {
  // The reading is taken before the step: from 0, with a step of 10, three calls give 0, 10 and
  // 20.
  const std::uint64_t now = hs.clock_us;
  hs.clock_us += hs.stamp_step_us;
  return now;
}

void sleep(std::uint32_t ms) { hs.clock_us += std::uint64_t{ms} * 1000; }

// The clock jumps to the frame's end, where a spin on the counter would have arrived.
void wait_for_time_stamp(std::uint32_t start, std::uint32_t duration) {
  // Clock 1000, start 900, duration 300: d is 100 and the clock moves 200, to 1200. With start
  // 1100, d is negative and the clock moves 100 + 300, to 1400.
  const std::uint32_t d = static_cast<std::uint32_t>(hs.clock_us) - start;
  if (static_cast<std::int32_t>(d) < 0) {
    hs.clock_us += (0u - d) + std::uint64_t{duration};
  } else if (d < duration) {
    hs.clock_us += duration - d;
  }
}

// Waiting for a message moves the clock to the next timer; with none nothing would ever come.
bool wait(std::uint32_t ms) {
  // This value is what get_message passes when no timer runs. After true it looks at its queue
  // again, so a handler that keeps returning true without queueing anything would never let it
  // end.
  if (ms == 0xFFFFFFFFu) return hs.idle != nullptr && hs.idle();
  sleep(ms);
  return true;
}

void message_box(std::string_view text, std::string_view caption, std::uint32_t type) {
  // The views are copied, because the record outlives the caller's text. Nothing waits for an
  // answer.
  hs.boxes.push_back(headless::MessageBoxShown{std::string(text), std::string(caption), type});
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(), static_cast<int>(text.size()),
               text.data());
}

WindowTable model_table;  // the model's own entries, which the ones below wrap

// A demanded failure stops before the model, so the class stays unregistered.
bool register_class(const WindowClass& c) { return !hs.class_failure && model_table.register_class(c); }

WindowHandle create_window(std::string_view class_name, std::string_view title, std::uint32_t style, std::int32_t x,
                           std::int32_t y, std::int32_t w, std::int32_t h) {
  if (hs.window_failure) return 0;
  return model_table.create_window(class_name, title, style, x, y, w, h);
}

std::uint32_t create_accelerator_table(const AcceleratorEntry* entries, int count) {
  return hs.accelerator_failure ? 0 : model_table.create_accelerator_table(entries, count);
}

std::uint32_t directdraw_create() {
  // A failure leaves the model's DirectDraw reference count as it was.
  return hs.dd_create_failure != DD_OK ? hs.dd_create_failure : model_table.directdraw_create();
}

std::uint32_t directdraw_query_interface() {
  return hs.dd_interface_failure != DD_OK ? hs.dd_interface_failure : model_table.directdraw_query_interface();
}

std::uint32_t set_cooperative_level(WindowHandle w, std::uint32_t flags) {
  // Noted before the failure check, so refused attempts are in the list too.
  hs.levels.push_back(flags);
  if (hs.cooperative_failures > 0) {
    // With a count of 2, the first two calls return the failure and the third reaches the model.
    --hs.cooperative_failures;
    return hs.cooperative_failure;
  }
  return model_table.set_cooperative_level(w, flags);
}

model::HostHooks headless_hooks() {
  // Built from `hs`, so a tray or endpoint setting made before the table is created still applies.
  model::HostHooks hooks;
  hooks.wait = wait;
  hooks.has_tray = hs.tray;
  hooks.endpoints = hs.real_endpoints;
  return hooks;
}

}  // namespace

WindowTable headless_window_table() {
  model::set_hooks(headless_hooks());
  WindowTable t{};
  model::fill_table(t);
  // Copied before the entries below are replaced; copied afterwards, the wrappers would call
  // themselves without end.
  model_table = t;
  t.register_class = register_class;
  t.create_window = create_window;
  t.create_accelerator_table = create_accelerator_table;
  t.directdraw_create = directdraw_create;
  t.directdraw_query_interface = directdraw_query_interface;
  t.set_cooperative_level = set_cooperative_level;
  t.tick_count = tick_count;
  t.time_stamp = time_stamp;
  t.sleep = sleep;
  t.wait_for_time_stamp = wait_for_time_stamp;
  t.message_box = message_box;
  t.joystick = headless_joystick_table();
  return t;
}

namespace headless {

void set_client_origin(std::int32_t x, std::int32_t y) { model::set_windowless_origin(x, y); }

void reset_window_host() {
  // `hs` goes first, since the hooks are built from it, and the hooks go before model::reset,
  // which keeps whatever is installed. `model_table` is outside `hs`, so tables already handed out
  // go on working.
  hs = Headless{};
  model::set_hooks(headless_hooks());
  model::reset();
  reset_joysticks();
}

std::uint64_t clock_microseconds() { return hs.clock_us; }
void advance_clock(std::uint32_t ms) { sleep(ms); }
void set_time_stamp_step(std::uint32_t us) { hs.stamp_step_us = us; }

void activate(bool active) { model::user_activate(active); }

void switch_away(bool lose) {
  model::user_activate(false);
  // The surfaces are lost at once while the deactivation is still queued, so the program can meet
  // a lost surface before it learns that it lost the focus.
  if (lose) lose_surfaces(LossScope::all);
}

void minimise() { model::user_minimise(); }
void maximise() { model::user_maximise(); }

void restore() {
  // Restoring comes first, so that the activation message says the window is not minimised.
  model::user_restore();
  model::user_activate(true);
}

void close() { model::user_close(); }
void move_client(std::int32_t x, std::int32_t y) { model::user_move_client(x, y); }

void press_key(std::uint32_t vk, bool repeat) {
  vk &= 0xFF;
  // Alt held makes any key a system key; Alt and F10 are system keys by themselves.
  const bool system = hs.keys[VK_MENU] || vk == VK_MENU || vk == VK_F10;
  // Read before the key is marked down: a second press without a release counts as a repeat.
  repeat = repeat || hs.keys[vk];
  hs.keys[vk] = true;
  model::user_key(vk, true, repeat, system, 0);
}

void release_key(std::uint32_t vk) {
  vk &= 0xFF;
  // Read before the key is cleared, so that letting go of Alt itself is still a system key.
  const bool system = hs.keys[VK_MENU] || vk == VK_F10;
  hs.keys[vk] = false;
  model::user_key(vk, false, false, system, 0);
}

void tap_key(std::uint32_t vk) {
  press_key(vk);
  release_key(vk);
}

void mouse(std::uint32_t message, std::int32_t x, std::int32_t y) { model::user_mouse(message, x, y); }
void click_tray_icon(std::uint32_t button) { model::user_tray_click(button); }
void screen_saver() { model::user_screen_saver(); }
void bring_to_front_request() { model::user_front_request(); }
void expose(const Rect* area) { model::expose(area); }

void set_cursor_pos(std::int32_t x, std::int32_t y) {
  // The model takes client coordinates: with the client area at (103, 122), desktop point (150,
  // 200) is passed on as (47, 78).
  const Rect c = model::client_on_desktop();
  model::user_mouse(WM_MOUSEMOVE, x - c.left, y - c.top);
}

void change_display(std::uint32_t width, std::uint32_t height, std::uint32_t depth) {
  const ModeRecord mode = current_mode();
  // Must be worked out before set_desktop changes what desktop_mode returns.
  const bool mode_set = !(mode == desktop_mode());
  set_desktop(width, height, depth);
  lose_surfaces(LossScope::all);
  if (mode_set) display.set_display_mode(mode);
  // Reports the new desktop mode, even when a full-screen mode has just been put back.
  model::post_display_change(desktop_mode());
}

void set_tray_available(bool available) {
  // Kept in `hs` for hooks built later and written into the installed hooks for now; the other
  // hooks stay as they are.
  hs.tray = available;
  model::HostHooks hooks = model::hooks();
  hooks.has_tray = available;
  model::set_hooks(hooks);
}

void add_other_window(const std::string& class_name, const std::string& title) {
  model::add_other_window(class_name, title);
}
const std::vector<std::string>& front_requests() { return model::front_requests_made(); }

void use_real_endpoints(bool real) {
  hs.real_endpoints = real;
  model::HostHooks hooks = model::hooks();
  hooks.endpoints = real;
  model::set_hooks(hooks);
}

void set_idle_handler(bool (*handler)()) { hs.idle = handler; }

void fail_directdraw_create(std::uint32_t result) { hs.dd_create_failure = result; }
void fail_directdraw_interface(std::uint32_t result) { hs.dd_interface_failure = result; }
void fail_cooperative_levels(std::uint32_t result, int count) {
  hs.cooperative_failure = result;
  hs.cooperative_failures = count;
}
void fail_accelerator_table(bool fail) { hs.accelerator_failure = fail; }
void fail_class_registration(bool fail) { hs.class_failure = fail; }
void fail_window_creation(bool fail) { hs.window_failure = fail; }
void fail_next_begin_paint() { model::fail_next_begin_paint(); }

const std::vector<MessageBoxShown>& message_boxes() { return hs.boxes; }
const std::vector<std::uint32_t>& cooperative_levels() { return hs.levels; }

}  // namespace headless
}  // namespace dxsystem::host
