// The shared window-manager model: bookkeeping and message rules as user32 has them, so that both
// hosts give the window procedure the same messages in the same order for the same calls.
#include "platform/host/window_model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/host/dx_result.h"
#include "platform/host/instance_endpoint.h"

namespace dxsystem::host::model {

namespace {

// Keeps one window, its message queue, timers, keys, tray icon and picture in a single `State`,
// and derives from them the messages the window procedure gets. Calls by the program change the
// state and send messages straight into the procedure; the `user_` functions change the state and
// post to the queue. get_message pumps the host, the inbox and the endpoint, then picks the next
// message or waits through a hook. The host sees changes through hooks, above all `realise`,
// called once the state is settled. All of it belongs to the window's thread, except the locked
// inbox.
struct Timer {
  std::uint32_t id = 0;
  std::uint32_t period = 0;
  std::uint32_t due = 0;
};

// Everything reset clears in one assignment. The inbox stays apart, because its mutex cannot be
// assigned.
struct State {
  HostHooks hooks;
  std::vector<WindowClass> classes;
  ModelWindow win;
  // Counts up, so a handle kept from a destroyed window does not match the next one; reset starts
  // it again at 1.
  WindowHandle next_handle = 1;
  std::deque<Msg> queue;
  // A flag instead of a queue entry, so that WM_QUIT comes after the posted messages and survives
  // the window's destruction.
  bool quit_posted = false;
  std::vector<Timer> timers;
  // The keys as of the last message taken by get_message, not as of the last key event queued.
  std::array<bool, 256> keys{};
  // A table's handle is its index plus one. A destroyed table leaves an empty slot, so that the
  // other handles keep their meaning.
  std::vector<std::optional<std::vector<AcceleratorEntry>>> accelerators;
  bool tray_visible = false;
  // Set while a click made by the model itself waits to be answered; showing the window or adding
  // or deleting the icon clears it.
  bool tray_click_pending = false;
  NotifyIconRecord tray;
  std::int32_t cursor = 0;
  std::int32_t cursor_x = 0;
  std::int32_t cursor_y = 0;
  CursorHandle cursor_shape = 0;
  std::vector<std::uint32_t> picture;
  std::vector<std::string> opened;
  std::uint32_t dd_references = 0;
  bool fail_paint = false;
  std::int32_t origin_x = 0;
  std::int32_t origin_y = 0;
  std::vector<std::string> others;
  std::vector<std::string> front_made;
  // Empty until the first look, which therefore happens without delay.
  std::optional<std::uint32_t> last_endpoint_check;
};

State& st() {
  static State state;
  return state;
}

// 0 while the host's table has no clock yet. The qualifier is needed because `window` in this
// namespace is a function.
std::uint32_t now() { return host::window.tick_count != nullptr ? host::window.tick_count() : 0; }

bool same_name(std::string_view a, std::string_view b) {
  // Ignores case, as Windows does for class names. The casts matter: std::tolower is undefined for
  // negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool is_window(WindowHandle w) { return w != 0 && w == st().win.handle; }

void realise() {
  if (st().hooks.realise != nullptr) st().hooks.realise();
}

// Calls the procedure directly, past the queue. The procedure may call back into the model and
// even destroy the window, so callers must expect changed state afterwards.
std::int32_t send(std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  const ModelWindow& w = st().win;
  if (w.handle == 0 || w.proc == nullptr) return 0;
  return w.proc(w.handle, message, wparam, lparam);
}

// Does not check the handle; the overload below targets the current window and drops the message
// when there is none.
void post(WindowHandle w, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  st().queue.push_back(Msg{w, message, wparam, lparam, now()});
}
void post(std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  if (st().win.handle != 0) post(st().win.handle, message, wparam, lparam);
}

Rect client_size_rect() {
  const ModelWindow& w = st().win;
  const FrameInsets in = insets_for(w.style);
  // A captioned window of 646 x 505 has a client area of 640 x 480: 3 + 3 off the width, 22 + 3
  // off the height. A window smaller than its frame gives 0, never a negative size.
  return Rect{0, 0, std::max(0, w.outer.width() - in.left - in.right),
              std::max(0, w.outer.height() - in.top - in.bottom)};
}

std::int32_t client_size_lparam() {
  const Rect c = client_size_rect();
  return make_lparam(c.right, c.bottom);
}

// The picture always has the client's size; a new size starts black, as a new window does.
std::vector<std::uint32_t>& picture_of_client() {
  const Rect c = client_size_rect();
  const std::size_t n = static_cast<std::size_t>(c.right) * static_cast<std::size_t>(c.bottom);
  if (st().picture.size() != n) st().picture.assign(n, 0);
  return st().picture;
}

std::int32_t client_origin_lparam() {
  const Rect c = client_on_desktop();
  // Each coordinate keeps its low 16 bits, so -5 travels as 0xFFFB and must be read back as a
  // signed 16-bit number.
  return make_lparam(c.left, c.top);
}

bool visible() { return st().win.show != ShowState::hidden; }
bool minimised() { return st().win.show == ShowState::minimised; }
std::uint32_t minimised_word() { return minimised() ? 1u : 0u; }

void invalidate_all() {
  if (st().win.handle != 0) st().win.invalid = client_size_rect();
}

// Activation as SetActiveWindow and friends send it.
void activate_sent(bool active) {
  ModelWindow& w = st().win;
  // No message when nothing changes. The flag is set before the send, so a nested call from the
  // procedure finds the work done and does not send again.
  if (w.handle == 0 || w.active == active) return;
  w.active = active;
  send(WM_ACTIVATE, make_long(active ? WA_ACTIVE : WA_INACTIVE, minimised_word()), 0);
}

void post_tray_click(std::uint32_t button_message) {
  State& s = st();
  // Several attempts to bring back a hidden window become one click, so the program is not asked
  // twice to restore.
  if (!s.tray_visible || s.tray_click_pending) return;
  s.tray_click_pending = true;
  post(s.tray.window, s.tray.callback_message != 0 ? s.tray.callback_message : WM_TRAYICON, s.tray.id,
       static_cast<std::int32_t>(button_message));
}

// A filter of 0 accepts any message, including those that belong to no window.
bool matches(const Msg& m, WindowHandle filter) { return filter == 0 || m.window == filter; }

void check_endpoint() {
  State& s = st();
  if (!s.hooks.endpoints) return;
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF8 to 8 is 16 ms,
  // still too soon.
  const std::uint32_t t = now();
  // A look at the endpoint costs a system call; twenty milliseconds apart is prompt enough.
  if (s.last_endpoint_check && t - *s.last_endpoint_check < 20) return;
  s.last_endpoint_check = t;
  if (instance::take_front_request()) {
    // A host with its own way of coming to the front is asked first; otherwise the model acts as
    // for a user's request.
    if (s.hooks.front_request != nullptr) {
      s.hooks.front_request();
    } else {
      user_front_request();
    }
  }
}

// Messages other threads posted: the only state of the model another thread touches.
struct Inbox {
  std::mutex lock;
  std::vector<Msg> messages;
};
Inbox& inbox() {
  static Inbox box;
  return box;
}

// Swaps the messages out under the lock and handles them after it, so that posting threads are
// held up only briefly. Handle and time are filled in here, on the window's thread; with no window
// the messages are dropped.
void take_inbox() {
  std::vector<Msg> arrived;
  {
    std::lock_guard<std::mutex> hold(inbox().lock);
    arrived.swap(inbox().messages);
  }
  for (Msg& m : arrived) {
    if (st().win.handle == 0) continue;
    m.window = st().win.handle;
    m.time = now();
    st().queue.push_back(m);
  }
}

// The host's events enter the queue ahead of the messages from other threads.
void pump() {
  if (st().hooks.pump != nullptr) st().hooks.pump();
  take_inbox();
  check_endpoint();
}

// The next message for the filter: posted ones first, then a paint while part of the client is
// invalid, then the earliest due timer, as Windows orders them.
bool next_message(Msg& m, WindowHandle filter, bool remove) {
  State& s = st();
  // Messages that do not match the filter are passed over and keep their place.
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!matches(*it, filter)) continue;
    m = *it;
    if (remove) s.queue.erase(it);
    return true;
  }
  // Reached when no posted message matches. A wait filtered to one window does not see the quit.
  if (filter == 0 && s.quit_posted) {
    m = Msg{0, WM_QUIT, 0, 0, now()};
    if (remove) s.quit_posted = false;
    return true;
  }
  const ModelWindow& w = s.win;
  // The paint is made up afresh each time and `remove` has no effect on it. It comes again, ahead
  // of the timers, until begin_paint empties the invalid area.
  if (w.handle != 0 && matches(Msg{w.handle}, filter) && visible() && !minimised() && !w.invalid.empty()) {
    m = Msg{w.handle, WM_PAINT, 0, 0, now()};
    return true;
  }
  const std::uint32_t t = now();
  Timer* due = nullptr;
  for (Timer& timer : s.timers) {
    // Signed differences keep the order right across a wrap of the tick count. Of two timers due
    // at the same time, the one earlier in the list wins.
    if (static_cast<std::int32_t>(t - timer.due) < 0) continue;
    if (due == nullptr || static_cast<std::int32_t>(timer.due - due->due) < 0) due = &timer;
  }
  if (due != nullptr && w.handle != 0 && matches(Msg{w.handle}, filter)) {
    m = Msg{w.handle, WM_TIMER, due->id, 0, t};
    if (remove) {
      // Late timers do not catch up: one message, then the next period from now.
      due->due += due->period;
      // Due at 100 with a period of 30: taken at 105 the next is due at 130, but taken at 150 that
      // has passed too, so it becomes 180.
      if (static_cast<std::int32_t>(t - due->due) >= 0) due->due = t + due->period;
    }
    return true;
  }
  return false;
}

// Done as a message is taken, so that translation and accelerators see the keys as they were at
// that point in the queue.
void note_key_state(const Msg& m) {
  if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) st().keys[m.wparam & 0xFF] = true;
  if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) st().keys[m.wparam & 0xFF] = false;
}

// Empty without timers, which get_message turns into an endless wait; an overdue timer gives 0.
// Due at 150 and now 120 gives 30.
std::optional<std::uint32_t> next_timer_wait() {
  std::optional<std::uint32_t> wait;
  const std::uint32_t t = now();
  for (const Timer& timer : st().timers) {
    const std::int32_t left = static_cast<std::int32_t>(timer.due - t);
    const std::uint32_t ms = left > 0 ? static_cast<std::uint32_t>(left) : 0;
    if (!wait || ms < *wait) wait = ms;
  }
  return wait;
}

// ---- table entries ----

void get_client_area(Rect& client, Rect& on_desktop) {
  // Before a window exists the whole screen size serves as the client area, placed at the origin
  // set by set_windowless_origin.
  if (st().win.handle == 0) {
    const State& s = st();
    const ScreenSize& size = screen_size();
    client = Rect{0, 0, size.width, size.height};
    on_desktop = Rect{s.origin_x, s.origin_y, s.origin_x + size.width, s.origin_y + size.height};
    return;
  }
  client = client_size_rect();
  on_desktop = client_on_desktop();
}

bool register_class(const WindowClass& c) {
  State& s = st();
  // Names that differ only in case are the same class.
  for (const WindowClass& k : s.classes)
    if (same_name(k.name, c.name)) return false;
  if (c.proc == nullptr || c.name.empty()) return false;
  s.classes.push_back(c);
  return true;
}

bool unregister_class(std::string_view name) {
  State& s = st();
  // A class cannot go while the window made from it exists.
  if (s.win.handle != 0 && same_name(s.win.class_name, name)) return false;
  auto it = std::find_if(s.classes.begin(), s.classes.end(), [&](const WindowClass& k) { return same_name(k.name, name); });
  if (it == s.classes.end()) return false;
  s.classes.erase(it);
  return true;
}

WindowHandle create_window(std::string_view class_name, std::string_view title, std::uint32_t style, std::int32_t x,
                           std::int32_t y, std::int32_t width, std::int32_t height) {
  State& s = st();
  if (s.win.handle != 0) return 0;  // one window per library
  auto it = std::find_if(s.classes.begin(), s.classes.end(),
                         [&](const WindowClass& k) { return same_name(k.name, class_name); });
  // Negative sizes are refused; a size of 0 is accepted.
  if (it == s.classes.end() || width < 0 || height < 0) return 0;
  ModelWindow w;
  w.handle = s.next_handle++;
  w.class_name = std::string(class_name);
  w.title = std::string(title);
  w.proc = it->proc;
  w.style = style;
  w.outer = Rect{x, y, x + width, y + height};
  // In place before WM_CREATE is sent, since the procedure is reached through it and may already
  // use the handle.
  s.win = w;
  if (s.hooks.endpoints) instance::announce(class_name, title);
  send(WM_CREATE, 0, 0);
  realise();
  return w.handle;
}

bool destroy_window(WindowHandle w) {
  State& s = st();
  if (!is_window(w)) return false;
  // Sent while the window still exists, so that the handler can use the handle. Its timers and
  // queued messages go afterwards; a quit posted by the handler is a flag and stays.
  send(WM_DESTROY, 0, 0);
  if (s.hooks.endpoints) instance::withdraw();
  s.timers.clear();
  std::erase_if(s.queue, [w](const Msg& m) { return m.window == w; });
  s.win = ModelWindow{};
  s.picture.clear();
  realise();
  return true;
}

void set_window_proc(WindowHandle w, WindowProc proc) {
  if (is_window(w)) st().win.proc = proc;
}

void set_window_style(WindowHandle w, std::uint32_t style) {
  if (!is_window(w)) return;
  // The frame changes but the outer rectangle does not, so the client area grows or shrinks
  // without a WM_SIZE.
  st().win.style = style;
  realise();
}

bool show_window(WindowHandle w, int command) {
  State& s = st();
  if (!is_window(w)) return false;
  ModelWindow& win = s.win;
  // Taken before the switch, because the return value tells whether the window was visible
  // earlier, as ShowWindow's does.
  const bool was_visible = visible();
  const ShowState before = win.show;
  switch (command) {
    case SW_HIDE:
      if (!was_visible) break;
      // Overwrites a minimised or maximised state, so the next SW_SHOW brings back a normal
      // window.
      win.show = ShowState::hidden;
      send(WM_SHOWWINDOW, 0, 0);
      activate_sent(false);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      if (before == ShowState::minimised) break;
      if (!was_visible) send(WM_SHOWWINDOW, 1, 0);
      // Set before the messages, so that a handler asking is_iconic gets the new state and the
      // deactivation carries the minimised word.
      win.show = ShowState::minimised;
      send(WM_SIZE, SIZE_MINIMIZED, 0);
      send(WM_MOVE, 0, client_origin_lparam());
      // Minimising hands the activation to the next window.
      activate_sent(false);
      break;
    case SW_SHOWMAXIMIZED:
      if (!was_visible) send(WM_SHOWWINDOW, 1, 0);
      if (before != ShowState::maximised) {
        win.show = ShowState::maximised;
        send(WM_SIZE, SIZE_MAXIMIZED, client_size_lparam());
      }
      // Repainted even if it was maximised already.
      invalidate_all();
      activate_sent(true);
      break;
    default: {
      // SW_SHOW keeps a minimised or maximised window so; the others restore it.
      const bool restore = command != SW_SHOW;
      if (!was_visible) send(WM_SHOWWINDOW, 1, 0);
      if (!was_visible) win.show = ShowState::normal;
      // From minimised, SW_RESTORE gives a normal window and a WM_SIZE, while SW_SHOW leaves it
      // minimised and just activates it.
      if (restore && (win.show == ShowState::minimised || win.show == ShowState::maximised)) {
        win.show = ShowState::normal;
        send(WM_SIZE, SIZE_RESTORED, client_size_lparam());
      }
      // A window that was visible and kept its state needs no repaint.
      if (!was_visible || before != win.show) invalidate_all();
      activate_sent(true);
      break;
    }
  }
  // The window is back, so the click that asked for it is answered and the next one may pass.
  if (win.show != ShowState::hidden) s.tray_click_pending = false;
  realise();
  return was_visible;
}

void update_window(WindowHandle w) {
  // UpdateWindow paints at once what is invalid.
  if (!is_window(w) || st().win.invalid.empty() || !visible() || minimised()) return;
  // Goes past the queue; the handler's begin_paint empties the invalid area, so no second paint
  // follows.
  send(WM_PAINT, 0, 0);
}

bool set_window_pos(WindowHandle w, int insert_after, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, std::uint32_t flags) {
  State& s = st();
  if (!is_window(w)) return false;
  ModelWindow& win = s.win;
  if (!(flags & SWP_NOZORDER)) {
    // Other values of `insert_after` leave the topmost state alone.
    if (insert_after == HWND_TOPMOST) win.topmost = true;
    if (insert_after == HWND_NOTOPMOST) win.topmost = false;
  }
  Rect r = win.outer;
  if (!(flags & SWP_NOMOVE)) r = Rect{x, y, x + r.width(), y + r.height()};
  if (!(flags & SWP_NOSIZE)) r = Rect{r.left, r.top, r.left + std::max(0, width), r.top + std::max(0, height)};
  // Compared with the old rectangle, so a call that changes nothing sends neither WM_MOVE nor
  // WM_SIZE.
  const bool moved = r.left != win.outer.left || r.top != win.outer.top;
  const bool sized = r.width() != win.outer.width() || r.height() != win.outer.height();
  // Stored before any message, because their parameters are worked out from it.
  win.outer = r;
  bool shown = false;
  if ((flags & SWP_SHOWWINDOW) && !visible()) {
    win.show = ShowState::normal;
    send(WM_SHOWWINDOW, 1, 0);
    shown = true;
  }
  // A maximised window given a new size counts as normal from here on.
  if (sized && win.show == ShowState::maximised) win.show = ShowState::normal;
  if (moved) send(WM_MOVE, 0, client_origin_lparam());
  if (sized) send(WM_SIZE, SIZE_RESTORED, client_size_lparam());
  if (sized || shown) invalidate_all();
  // SetWindowPos activates the window unless told not to.
  if (!(flags & SWP_NOACTIVATE) && visible()) activate_sent(true);
  realise();
  return true;
}

bool get_window_rect(WindowHandle w, Rect& outer) {
  if (!is_window(w)) return false;
  outer = st().win.outer;
  return true;
}

bool adjust_window_rect(Rect& rect, std::uint32_t style, bool menu) {
  const FrameInsets in = insets_for(style);
  // The reverse of client_size_rect: a captioned 640 x 480 client at (0, 0) becomes (-3, -22) to
  // (643, 483), which is 646 x 505. A menu adds 19 rows at the top.
  rect.left -= in.left;
  rect.top -= in.top + (menu ? 19 : 0);
  rect.right += in.right;
  rect.bottom += in.bottom;
  return true;
}

std::int32_t get_system_metrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      ModeRecord mode;
      PixelFormat format;
      // Asks for the mode in force, so a full-screen mode gives its own size, not the desktop's.
      display.get_display_mode(mode, format);
      return static_cast<std::int32_t>(index == SM_CXSCREEN ? mode.scr_x : mode.scr_y);
    }
    // Must agree with insets_for: this 19 and the fixed frame's 3 make its top inset of 22.
    case SM_CYCAPTION: return 19;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return 3;
    case SM_CYMENU: return 19;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME: return 4;
    case SM_CYMENUSIZE: return 18;
    default: return 0;
  }
}

void set_focus(WindowHandle w) {
  // A hidden window does not take the focus; it has to be shown first.
  if (is_window(w) && visible()) {
    activate_sent(true);
    realise();
  }
}

bool is_iconic(WindowHandle w) { return is_window(w) && minimised(); }

bool find_window(std::string_view class_name, std::string_view title) {
  State& s = st();
  if (s.hooks.endpoints) return instance::exists(class_name, title);
  // The form in which add_other_window stores its entries; unlike class names elsewhere, case
  // counts here.
  const std::string key = std::string(class_name) + "|" + std::string(title);
  return std::find(s.others.begin(), s.others.end(), key) != s.others.end();
}

void bring_to_front(std::string_view class_name, std::string_view title) {
  State& s = st();
  if (s.hooks.endpoints) {
    instance::request_front(class_name, title);
    return;
  }
  s.front_made.push_back(std::string(class_name) + "|" + std::string(title));
}

// Leaves the message, a due timer and the key state untouched, so the next get_message can return
// the same message.
bool peek_message(Msg& m, WindowHandle w) {
  pump();
  return next_message(m, w, false);
}

// Returns true for WM_QUIT as well, unlike Win32's GetMessage, so a message loop has to look for
// it. False means that the host's wait gave up or that there is no wait hook.
bool get_message(Msg& m, WindowHandle w) {
  for (;;) {
    pump();
    if (next_message(m, w, true)) {
      note_key_state(m);
      return true;
    }
    const auto wait = next_timer_wait();
    if (st().hooks.wait == nullptr || !st().hooks.wait(wait ? *wait : 0xFFFFFFFFu)) return false;
  }
}

bool post_message(WindowHandle w, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  if (!is_window(w)) return false;
  post(w, message, wparam, lparam);
  return true;
}

void post_message_from_thread(std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  std::lock_guard<std::mutex> hold(inbox().lock);
  // Touches nothing but the inbox, since the rest of the state has no lock; take_inbox fills in
  // the two zeros.
  inbox().messages.push_back(Msg{0, message, wparam, lparam, 0});
}

// The exit code is dropped; WM_QUIT arrives with wparam 0.
void post_quit_message(int) { st().quit_posted = true; }

std::int32_t send_message(WindowHandle w, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  if (!is_window(w)) return 0;
  return send(message, wparam, lparam);
}

std::int32_t dispatch_message(const Msg& m) {
  // Drops messages for a window that has gone, and WM_QUIT, which has no window.
  if (!is_window(m.window)) return 0;
  return send(m.message, m.wparam, m.lparam);
}

bool begin_paint(WindowHandle w, Rect& area) {
  State& s = st();
  if (!is_window(w)) return false;
  const Rect c = client_size_rect();
  const Rect& inv = s.win.invalid;
  // Cut to the client area, which may have shrunk since: an invalid 800 x 600 on a 640 x 480
  // client gives 640 x 480. `inv` refers to the live rectangle, so this must come before it is
  // cleared.
  area = Rect{std::max(inv.left, c.left), std::max(inv.top, c.top), std::min(inv.right, c.right),
              std::min(inv.bottom, c.bottom)};
  if (area.empty()) area = Rect{};
  // Cleared even when the call is about to fail, or WM_PAINT would come back at once.
  s.win.invalid = Rect{};
  if (s.fail_paint) {
    s.fail_paint = false;
    return false;
  }
  return true;
}

void end_paint(WindowHandle) {}

void invalidate_rect(WindowHandle w, const Rect* area) {
  if (!is_window(w)) return;
  ModelWindow& win = st().win;
  const Rect add = area != nullptr ? *area : client_size_rect();
  if (add.empty()) return;
  if (win.invalid.empty()) {
    win.invalid = add;
  } else {
    // One rectangle around both: (0, 0)-(10, 10) and (100, 50)-(120, 60) become (0, 0)-(120, 60),
    // so the area between is repainted too.
    win.invalid = Rect{std::min(win.invalid.left, add.left), std::min(win.invalid.top, add.top),
                       std::max(win.invalid.right, add.right), std::max(win.invalid.bottom, add.bottom)};
  }
}

std::int32_t def_window_proc(WindowHandle w, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  if (!is_window(w)) return 0;
  switch (message) {
    case WM_PAINT: {
      Rect area;
      // Nothing is drawn; the call empties the invalid area, without which the paint would repeat
      // for ever.
      begin_paint(w, area);
      end_paint(w);
      return 0;
    }
    case WM_CLOSE: destroy_window(w); return 0;
    case WM_SYSCOMMAND:
      // Drops the low four bits, which belong to the system: 0xF062 is handled as 0xF060,
      // SC_CLOSE.
      switch (wparam & 0xFFF0) {
        // Sent to the window procedure instead of destroying the window here, so that the program
        // can refuse to close.
        case SC_CLOSE: send(WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: show_window(w, SW_MINIMIZE); break;
        case SC_MAXIMIZE: show_window(w, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: show_window(w, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4: bit 29 says Alt is held. It takes the same path as the system menu, through
      // WM_SYSCOMMAND and then WM_CLOSE.
      if (wparam == VK_F4 && (static_cast<std::uint32_t>(lparam) & (1u << 29))) send(WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    default: return 0;
  }
}

// The character of a key on the US layout, as TranslateMessage would make it.
std::uint32_t character_of(std::uint32_t vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk + 32;
  // The string is indexed by the digit: Shift and 2 pick the character at index 2, '@'.
  if (vk >= '0' && vk <= '9') return shift ? static_cast<std::uint32_t>(")!@#$%^&*("[vk - '0']) : vk;
  if (vk >= 0x60 && vk <= 0x69) return '0' + (vk - 0x60);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case 106: return '*';
    case 107: return '+';
    case 109: return '-';
    case 110: return '.';
    case 111: return '/';
    case 186: return shift ? ':' : ';';
    case 187: return shift ? '+' : '=';
    case 188: return shift ? '<' : ',';
    case 189: return shift ? '_' : '-';
    case 190: return shift ? '>' : '.';
    case 191: return shift ? '?' : '/';
    case 192: return shift ? '~' : '`';
    case 219: return shift ? '{' : '[';
    case 220: return shift ? '|' : '\\';
    case 221: return shift ? '}' : ']';
    case 222: return shift ? '"' : '\'';
    default: return 0;
  }
}

bool translate_message(const Msg& m) {
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
  const std::uint32_t c = character_of(m.wparam, st().keys[VK_SHIFT]);
  if (c == 0) return false;
  // Put at the front, so that the character comes before whatever is queued already, such as the
  // release of the same key. It keeps the key's own time and lparam.
  st().queue.push_front(Msg{m.window, m.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, c, m.lparam, m.time});
  return true;
}

std::uint32_t create_accelerator_table(const AcceleratorEntry* entries, int count) {
  if (entries == nullptr || count <= 0) return 0;
  st().accelerators.emplace_back(std::vector<AcceleratorEntry>(entries, entries + count));
  // The size after adding is the index plus one, which keeps 0 free to mean failure.
  return static_cast<std::uint32_t>(st().accelerators.size());
}

bool destroy_accelerator_table(std::uint32_t table) {
  auto& tables = st().accelerators;
  if (table == 0 || table > tables.size() || !tables[table - 1]) return false;
  // Empties the slot without erasing it; erasing would shift the handles of later tables.
  tables[table - 1].reset();
  return true;
}

bool translate_accelerator(WindowHandle w, std::uint32_t table, const Msg& m) {
  State& s = st();
  if (!is_window(w) || m.window != w || table == 0 || table > s.accelerators.size() || !s.accelerators[table - 1])
    return false;
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
  // These come from get_message, so the modifier's own key message must have been taken first.
  const bool alt = s.keys[VK_MENU], ctrl = s.keys[VK_CONTROL], shift = s.keys[VK_SHIFT];
  for (const AcceleratorEntry& e : *s.accelerators[table - 1]) {
    if (!(e.flags & FVIRTKEY) || e.key != m.wparam) continue;
    // All three modifiers must match exactly: an entry for Alt+Enter fires on Enter with Alt
    // alone, not with Ctrl+Alt.
    if (((e.flags & FALT) != 0) != alt || ((e.flags & FCONTROL) != 0) != ctrl || ((e.flags & FSHIFT) != 0) != shift)
      continue;
    // The 1 in the high word marks a command from an accelerator, as in Win32. True then tells the
    // loop that the message is used up.
    send(WM_COMMAND, make_long(e.command, 1), 0);
    return true;
  }
  return false;
}

bool key_down(std::uint32_t vk) { return st().keys[vk & 0xFF]; }

bool set_timer(WindowHandle w, std::uint32_t id, std::uint32_t milliseconds) {
  if (!is_window(w)) return false;
  const std::uint32_t period = std::max<std::uint32_t>(milliseconds, 10);  // USER_TIMER_MINIMUM
  auto& timers = st().timers;
  // An id that is set again replaces the old timer and starts its period anew.
  std::erase_if(timers, [id](const Timer& t) { return t.id == id; });
  timers.push_back(Timer{id, period, now() + period});
  return true;
}

bool kill_timer(WindowHandle w, std::uint32_t id) {
  if (!is_window(w)) return false;
  // No WM_TIMER is left behind in the queue, because next_message makes them up on demand.
  return std::erase_if(st().timers, [id](const Timer& t) { return t.id == id; }) > 0;
}

std::int32_t show_cursor(bool show) {
  State& s = st();
  // A count, as with ShowCursor, not a switch: two hides need two shows. The hook gets the new
  // count after each call.
  s.cursor += show ? 1 : -1;
  if (s.hooks.cursor_changed != nullptr) s.hooks.cursor_changed(s.cursor);
  return s.cursor;
}

void get_cursor_pos(std::int32_t& x, std::int32_t& y) {
  x = st().cursor_x;
  y = st().cursor_y;
}

CursorHandle load_cursor(std::uint32_t system_cursor) {
  // A system cursor's id serves as its handle; other ids give 0.
  return system_cursor == IDC_ARROW || system_cursor == IDC_HAND ? system_cursor : 0;
}

void set_cursor(CursorHandle cursor) {
  State& s = st();
  if (cursor == s.cursor_shape) return;
  s.cursor_shape = cursor;
  if (s.hooks.cursor_shape_changed != nullptr) s.hooks.cursor_shape_changed(cursor);
}

void paint_pixels(WindowHandle w, std::int32_t x, std::int32_t y, const std::uint32_t* pixels, std::int32_t width,
                  std::int32_t height, std::int32_t stride) {
  if (!is_window(w) || pixels == nullptr || width <= 0 || height <= 0) return;
  std::vector<std::uint32_t>& picture = picture_of_client();
  const Rect c = client_size_rect();
  // Clipped to the client area: x = -5 with a width of 20 leaves columns 0 to 14, read from source
  // column 5 on.
  const Rect cut{std::max(x, 0), std::max(y, 0), std::min(x + width, c.right), std::min(y + height, c.bottom)};
  if (cut.empty()) return;
  for (std::int32_t row = cut.top; row < cut.bottom; ++row) {
    // `stride` counts pixels, not bytes, since the pointer is to 32-bit values.
    const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(row - y) * stride + (cut.left - x);
    std::uint32_t* to = picture.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(c.right) +
                        static_cast<std::size_t>(cut.left);
    // The top byte is cleared, so the stored picture holds nothing but the three colour bytes.
    for (std::int32_t i = 0; i < cut.width(); ++i) to[i] = from[i] & 0x00FFFFFFu;
  }
  if (st().hooks.picture_changed != nullptr) st().hooks.picture_changed(cut);
}

bool shell_open(std::string_view address) {
  // Just noted for opened_addresses; the model itself opens nothing.
  st().opened.emplace_back(address);
  return true;
}

void message_box(std::string_view text, std::string_view caption, std::uint32_t) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(), static_cast<int>(text.size()),
               text.data());
  std::fflush(stderr);
}

IconHandle load_icon(std::string_view name) {
  // Handles are plain numbers with nothing loaded behind them, which is why destroy_icon has
  // nothing to free.
  if (same_name(name, "TUMBLIX")) return 1;
  if (same_name(name, "TSC")) return 2;
  return 0;
}

bool destroy_icon(IconHandle icon) { return icon != 0; }

bool shell_notify_icon(std::uint32_t operation, const NotifyIconRecord& record) {
  State& s = st();
  bool done = false;
  switch (operation) {
    case NIM_ADD:
      if (s.tray_visible) return false;
      s.tray_visible = true;
      s.tray_click_pending = false;
      s.tray = record;
      done = true;
      break;
    case NIM_MODIFY:
      if (!s.tray_visible) return false;
      // Replaces the whole record, so a field left at its default loses its former value.
      s.tray = record;
      done = true;
      break;
    case NIM_DELETE:
      if (!s.tray_visible) return false;
      s.tray_visible = false;
      s.tray_click_pending = false;
      done = true;
      break;
    default: return false;
  }
  realise();
  return done;
}

std::uint32_t directdraw_create() {
  // Set to 1, not counted up. After a query for the interface the count is 2 and takes two
  // releases to reach 0.
  st().dd_references = 1;
  return DD_OK;
}

std::uint32_t directdraw_query_interface() {
  if (st().dd_references == 0) return E_NOINTERFACE;
  ++st().dd_references;
  return DD_OK;
}

std::uint32_t directdraw_release() {
  // Stops at 0, so a release too many does not wrap the unsigned count.
  if (st().dd_references > 0) --st().dd_references;
  return st().dd_references;
}

std::uint32_t set_cooperative_level(WindowHandle w, std::uint32_t flags) {
  if (!is_window(w)) return DDERR_INVALIDPARAMS;
  st().win.cooperative_level = flags;
  realise();
  return DD_OK;
}

}  // namespace

FrameInsets insets_for(std::uint32_t style) {
  // WS_CAPTION is two bits and both must be set; one alone gives no frame here.
  if ((style & WS_CAPTION) == WS_CAPTION) return FrameInsets{3, 22, 3, 3};
  return FrameInsets{};
}

// Replaces all hooks; to change one, copy hooks(), alter the copy and set it.
void set_hooks(const HostHooks& hooks) { st().hooks = hooks; }
const HostHooks& hooks() { return st().hooks; }

const ModelWindow& window() { return st().win; }

Rect client_on_desktop() {
  const ModelWindow& w = st().win;
  const FrameInsets in = insets_for(w.style);
  const Rect size = client_size_rect();
  const std::int32_t x = w.outer.left + in.left, y = w.outer.top + in.top;
  // A captioned window of 646 x 505 at (100, 100) has its client area from (103, 122) to (743,
  // 602).
  return Rect{x, y, x + size.right, y + size.bottom};
}

bool tray_icon_visible() { return st().tray_visible; }
bool hidden_to_tray() { return st().win.handle != 0 && st().win.show == ShowState::hidden && st().tray_visible; }
const NotifyIconRecord& tray_record() { return st().tray; }
std::int32_t cursor_count() { return st().cursor; }
std::uint32_t directdraw_references() { return st().dd_references; }

CursorHandle cursor_shape() { return st().cursor_shape; }

WindowPicture window_picture() {
  if (st().win.handle == 0) return WindowPicture{0, 0, &st().picture};
  const Rect c = client_size_rect();
  // Points at the model's own pixels, so later painting, resizing or destroying shows through it;
  // copy them to keep a picture.
  return WindowPicture{c.right, c.bottom, &picture_of_client()};
}

const std::vector<std::string>& opened_addresses() { return st().opened; }

void set_windowless_origin(std::int32_t x, std::int32_t y) {
  st().origin_x = x;
  st().origin_y = y;
}

void add_other_window(std::string_view class_name, std::string_view title) {
  st().others.push_back(std::string(class_name) + "|" + std::string(title));
}
const std::vector<std::string>& front_requests_made() { return st().front_made; }

// The clock entries and the joystick table are left to the host. Until tick_count is set, timers
// and message times read 0.
void fill_table(WindowTable& t) {
  t.get_client_area = get_client_area;
  t.register_class = register_class;
  t.unregister_class = unregister_class;
  t.create_window = create_window;
  t.destroy_window = destroy_window;
  t.set_window_proc = set_window_proc;
  t.set_window_style = set_window_style;
  t.show_window = show_window;
  t.update_window = update_window;
  t.set_window_pos = set_window_pos;
  t.get_window_rect = get_window_rect;
  t.adjust_window_rect = adjust_window_rect;
  t.get_system_metrics = get_system_metrics;
  t.set_focus = set_focus;
  // Focus, active and foreground window are one and the same with a single window.
  t.set_active_window = set_focus;
  t.set_foreground_window = set_focus;
  t.is_iconic = is_iconic;
  t.find_window = find_window;
  t.bring_to_front = bring_to_front;
  t.peek_message = peek_message;
  t.get_message = get_message;
  t.post_message = post_message;
  t.post_message_from_thread = post_message_from_thread;
  t.post_quit_message = post_quit_message;
  t.send_message = send_message;
  t.dispatch_message = dispatch_message;
  t.def_window_proc = def_window_proc;
  t.translate_message = translate_message;
  t.create_accelerator_table = create_accelerator_table;
  t.destroy_accelerator_table = destroy_accelerator_table;
  t.translate_accelerator = translate_accelerator;
  t.key_down = key_down;
  t.begin_paint = begin_paint;
  t.end_paint = end_paint;
  t.invalidate_rect = invalidate_rect;
  t.set_timer = set_timer;
  t.kill_timer = kill_timer;
  t.show_cursor = show_cursor;
  t.get_cursor_pos = get_cursor_pos;
  t.load_cursor = load_cursor;
  t.set_cursor = set_cursor;
  t.paint_pixels = paint_pixels;
  t.shell_open = shell_open;
  t.message_box = message_box;
  t.load_icon = load_icon;
  t.destroy_icon = destroy_icon;
  t.shell_notify_icon = shell_notify_icon;
  t.directdraw_create = directdraw_create;
  t.directdraw_query_interface = directdraw_query_interface;
  t.directdraw_release = directdraw_release;
  t.set_cooperative_level = set_cooperative_level;
}

void user_activate(bool active) {
  ModelWindow& w = st().win;
  if (w.handle == 0) return;
  // A window hidden to the tray is not activated directly; the program gets a click on its icon
  // and decides itself how to come back.
  if (active && hidden_to_tray()) {
    post_tray_click(WM_LBUTTONDOWN);
    return;
  }
  if (active && !visible()) return;
  if (w.active == active) return;
  // Changes now, while the message waits in the queue. Its minimised word is the state at this
  // moment, so callers change the show state first.
  w.active = active;
  post(WM_ACTIVATE, make_long(active ? WA_ACTIVE : WA_INACTIVE, minimised_word()), 0);
}

void user_minimise() {
  ModelWindow& w = st().win;
  if (w.handle == 0 || w.show == ShowState::hidden || w.show == ShowState::minimised) return;
  // Comes before user_activate, so that the deactivation says the window is minimised.
  w.show = ShowState::minimised;
  post(WM_SIZE, SIZE_MINIMIZED, 0);
  user_activate(false);
}

void user_maximise() {
  ModelWindow& w = st().win;
  // A hidden, minimised or already maximised window ignores the button.
  if (w.handle == 0 || w.show != ShowState::normal) return;
  w.show = ShowState::maximised;
  post(WM_SIZE, SIZE_MAXIMIZED, client_size_lparam());
}

void user_restore() {
  ModelWindow& w = st().win;
  if (w.handle == 0) return;
  if (hidden_to_tray()) {
    post_tray_click(WM_LBUTTONDOWN);
    return;
  }
  if (w.show != ShowState::minimised && w.show != ShowState::maximised) return;
  w.show = ShowState::normal;
  post(WM_SIZE, SIZE_RESTORED, client_size_lparam());
  invalidate_all();
  // An activation that came while the window was still minimised said "minimised"; say it again
  // now that it is not, or the layer would stay inactive.
  if (w.active) post(WM_ACTIVATE, make_long(WA_ACTIVE, 0), 0);
}

void user_move_client(std::int32_t x, std::int32_t y) {
  ModelWindow& w = st().win;
  if (w.handle == 0) return;
  const FrameInsets in = insets_for(w.style);
  // Goes from client to outer position: client (200, 150) under a caption puts the outer corner at
  // (197, 128). A position already held posts nothing.
  const Rect r{x - in.left, y - in.top, x - in.left + w.outer.width(), y - in.top + w.outer.height()};
  if (r == w.outer) return;
  w.outer = r;
  post(WM_MOVE, 0, client_origin_lparam());
}

void user_close() { post(WM_CLOSE, 0, 0); }

void user_front_request() {
  ModelWindow& w = st().win;
  if (w.handle == 0) return;
  if (hidden_to_tray()) {
    post_tray_click(WM_LBUTTONDOWN);
    return;
  }
  // Restored before it is activated, since an activation marked as minimised would not wake the
  // layer.
  if (w.show == ShowState::minimised) user_restore();
  user_activate(true);
}

void user_key(std::uint32_t vk, bool down, bool repeat, bool system, std::uint32_t scan_code) {
  std::uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // The repeat count is 1. Alt+F4 going down without a scan code gives 0x20000001; a plain key
  // released gives 0xC0000001.
  std::uint32_t lp = 1u | ((scan_code & 0xFF) << 16);
  // F10 is a system key even without Alt, so it does not set this bit.
  if (system && vk != VK_F10) lp |= 1u << 29;  // context code: Alt is held
  if (repeat || !down) lp |= 1u << 30;         // the key was down before
  if (!down) lp |= 1u << 31;                   // released
  post(message, vk, static_cast<std::int32_t>(lp));
}

void user_mouse(std::uint32_t message, std::int32_t x, std::int32_t y) {
  const Rect c = client_on_desktop();
  // Stored in desktop coordinates at once, so get_cursor_pos can be ahead of the mouse messages
  // still queued.
  st().cursor_x = c.left + x;
  st().cursor_y = c.top + y;
  post(message, 0, make_lparam(x, y));
}

void user_tray_click(std::uint32_t mouse_message) {
  // The icon reports every mouse message over it; only the host's own restore path is kept to
  // one click at a time.
  const State& s = st();
  if (!s.tray_visible) return;
  post(s.tray.window, s.tray.callback_message != 0 ? s.tray.callback_message : WM_TRAYICON, s.tray.id,
       static_cast<std::int32_t>(mouse_message));
}

void user_screen_saver() { post(WM_SYSCOMMAND, SC_SCREENSAVE, 0); }

void post_display_change(const ModeRecord& desktop) {
  // As in Win32, the colour depth goes in wparam and the size in lparam.
  post(WM_DISPLAYCHANGE, desktop.scr_b,
       make_lparam(static_cast<std::int32_t>(desktop.scr_x), static_cast<std::int32_t>(desktop.scr_y)));
}

void expose(const Rect* area) { invalidate_rect(st().win.handle, area); }

void fail_next_begin_paint() { st().fail_paint = true; }

void reset() {
  State& s = st();
  // Withdrawn while the hooks still say that the endpoint is in use.
  if (s.hooks.endpoints) instance::withdraw();
  // The assignment below would wipe the hooks as well, so they are saved and put back: they belong
  // to the host, not to one run.
  const HostHooks hooks = s.hooks;
  s = State{};
  s.hooks = hooks;
  // Other threads may still be posting, so the inbox is emptied under its lock.
  std::lock_guard<std::mutex> hold(inbox().lock);
  inbox().messages.clear();
}

}  // namespace dxsystem::host::model
