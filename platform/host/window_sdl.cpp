// The SDL window host. Calls of the layer go to the model first (which sends their messages at
// once, as user32 does) and are then realised on the SDL window; SDL's events are compared with
// the model, and only what the model does not know yet is posted as a message, so the layer's own
// changes never come back to it twice.
#include "platform/host/window_sdl.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "assets/files/io_error.h"
#include "platform/host/bitmap_resource.h"

#include "platform/host/display_sdl.h"
#include "platform/host/dx_result.h"
#include "platform/host/joystick_sdl.h"
#include "platform/host/sdl_keys.h"
#include "platform/host/time_stamp.h"
#include "platform/host/window_model.h"

namespace dxsystem::host {

namespace {

enum class Visual : std::uint8_t { none, hidden, minimised, shown };

struct SdlWindow {
  bool video_up = false;
  int classes = 0;
  SDL_Window* window = nullptr;
  bool fullscreen = false;
  Rect applied_outer;
  std::uint32_t applied_style = 0;
  Visual applied_visual = Visual::none;
  bool applied_active = false;
  std::uint32_t front_requests = 0;
  std::uint32_t last_desktop_check = 0;
  ModeRecord desktop;
  PixelFormat desktop_format;
};

SdlWindow sw;
WindowTable model_table;
std::vector<std::pair<std::string, std::string>> class_icons;  // class name, icon resource

bool ours(std::uint32_t window_id) { return sw.window != nullptr && window_id == SDL_GetWindowID(sw.window); }

// The window's icon: its class's icon resource from the game folder; a window goes without one
// when the resource cannot be read.
SDL_Surface* make_icon(const std::string& resource) {
  if (resource.empty()) return nullptr;
  Bitmap icon;
  try {
    icon = load_bitmap_resource(resource);
  } catch (const assets::IoError& e) {
    std::fprintf(stderr, "Tumblix: no window icon: %s\n", e.what());
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return nullptr;
  for (std::int32_t y = 0; y < icon.height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch),
                &icon.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(icon.width)],
                static_cast<std::size_t>(icon.width) * 4);
  return s;
}

// The system cursors the model names, made while video is up.
SDL_Cursor* arrow_cursor = nullptr;
SDL_Cursor* hand_cursor = nullptr;

void apply_cursor() {
  if (!sw.video_up || sw.window == nullptr) return;
  const CursorHandle shape = model::cursor_shape();
  if (shape == 0) return;
  SDL_Cursor*& cursor = shape == IDC_HAND ? hand_cursor : arrow_cursor;
  if (cursor == nullptr)
    cursor = SDL_CreateSystemCursor(shape == IDC_HAND ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
  if (cursor != nullptr) SDL_SetCursor(cursor);
}

void free_cursors() {
  for (SDL_Cursor** c : {&arrow_cursor, &hand_cursor}) {
    if (*c != nullptr) SDL_FreeCursor(*c);
    *c = nullptr;
  }
}

void cursor_shape_changed(CursorHandle) { apply_cursor(); }

void picture_changed(const Rect& area) {
  const model::WindowPicture p = model::window_picture();
  if (sw.window != nullptr && p.width > 0) sdl_host::show_window_picture(p.pixels->data(), p.width, p.height, area);
}

bool shell_open(std::string_view address) {
  model_table.shell_open(address);
  const std::string url(address);
  return SDL_OpenURL(url.c_str()) == 0;
}

Visual wanted_visual() {
  const model::ModelWindow& m = model::window();
  switch (m.show) {
    case model::ShowState::hidden:
      // No tray here: a window hidden to the tray waits on the task bar, minimised.
      return model::hidden_to_tray() && !model::hooks().has_tray ? Visual::minimised : Visual::hidden;
    case model::ShowState::minimised: return Visual::minimised;
    default: return Visual::shown;
  }
}

void realise() {
  if (sw.window == nullptr) return;
  const model::ModelWindow& m = model::window();
  if (m.handle == 0) return;
  const bool want_fullscreen = (m.cooperative_level & DDSCL_EXCLUSIVE) && (m.cooperative_level & DDSCL_FULLSCREEN);
  if (want_fullscreen != sw.fullscreen) {
    SDL_SetWindowFullscreen(sw.window, want_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    sw.fullscreen = want_fullscreen;
    // Leaving desktop full screen does not always give the old size back: place it again.
    if (!want_fullscreen) sw.applied_outer = Rect{};
  }
  if (!sw.fullscreen) {
    const bool decorated = (m.style & WS_CAPTION) == WS_CAPTION;
    if (m.style != sw.applied_style) {
      SDL_SetWindowBordered(sw.window, decorated ? SDL_TRUE : SDL_FALSE);
      SDL_SetWindowResizable(sw.window, decorated ? SDL_TRUE : SDL_FALSE);
      sw.applied_outer = Rect{};
      sw.applied_style = m.style;
    }
    if (m.outer != sw.applied_outer) {
      if (SDL_GetWindowFlags(sw.window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(sw.window);
      const Rect c = model::client_on_desktop();
      SDL_SetWindowSize(sw.window, std::max(1, c.width()), std::max(1, c.height()));
      SDL_SetWindowPosition(sw.window, c.left, c.top);
      sw.applied_outer = m.outer;
    }
  }
  const Visual want = wanted_visual();
  if (want != sw.applied_visual) {
    switch (want) {
      case Visual::hidden: SDL_HideWindow(sw.window); break;
      case Visual::minimised:
        SDL_ShowWindow(sw.window);
        SDL_MinimizeWindow(sw.window);
        break;
      default:
        SDL_ShowWindow(sw.window);
        if (sw.applied_visual == Visual::minimised) SDL_RestoreWindow(sw.window);
        break;
    }
    sw.applied_visual = want;
  }
  if (m.active != sw.applied_active) {
    if (m.active && want == Visual::shown) {
      SDL_RaiseWindow(sw.window);
      SDL_SetWindowInputFocus(sw.window);
    }
    sw.applied_active = m.active;
  }
}

void read_desktop(ModeRecord& mode, PixelFormat& format) {
  SDL_DisplayMode dm{};
  const int index = sw.window != nullptr ? SDL_GetWindowDisplayIndex(sw.window) : 0;
  if (index < 0 || SDL_GetDesktopDisplayMode(index, &dm) != 0) {
    mode = sw.desktop;
    format = sw.desktop_format;
    return;
  }
  format = sdl_host::format_of_sdl(dm.format);
  mode = ModeRecord{static_cast<std::uint32_t>(dm.w), static_cast<std::uint32_t>(dm.h), format.bits_pp};
}

// The desktop's mode changed under the game: its surfaces no longer match the screen.
void check_desktop(bool now) {
  const std::uint32_t t = SDL_GetTicks();
  if (!now && t - sw.last_desktop_check < 500) return;
  sw.last_desktop_check = t;
  ModeRecord mode;
  PixelFormat format;
  read_desktop(mode, format);
  if (mode == sw.desktop && format == sw.desktop_format) return;
  sw.desktop = mode;
  sw.desktop_format = format;
  lose_surfaces(LossScope::all);
  model::post_display_change(mode);
}

std::uint32_t mouse_message(Uint8 button, bool down, int clicks) {
  switch (button) {
    case SDL_BUTTON_LEFT: return down ? (clicks == 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    case SDL_BUTTON_RIGHT: return down ? (clicks == 2 ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
    case SDL_BUTTON_MIDDLE: return down ? (clicks == 2 ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
    default: return 0;
  }
}

void window_event(const SDL_WindowEvent& e) {
  const model::ModelWindow& m = model::window();
  switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      sdl_host::redraw_whole();
      model::expose(nullptr);
      break;
    case SDL_WINDOWEVENT_MOVED:
      if (!sw.fullscreen && m.show == model::ShowState::normal) {
        model::user_move_client(e.data1, e.data2);
        sw.applied_outer = model::window().outer;
      }
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (m.show == model::ShowState::normal || m.show == model::ShowState::maximised) model::user_minimise();
      sw.applied_visual = Visual::minimised;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (!sw.fullscreen && m.show == model::ShowState::normal) model::user_maximise();
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (model::hidden_to_tray() || m.show == model::ShowState::minimised || m.show == model::ShowState::maximised)
        model::user_restore();
      if (!model::hidden_to_tray()) sw.applied_visual = wanted_visual();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      model::user_activate(true);
      sw.applied_active = model::window().active;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      model::user_activate(false);
      sw.applied_active = false;
      break;
    case SDL_WINDOWEVENT_CLOSE: model::user_close(); break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: check_desktop(true); break;
    default: break;
  }
}

void translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: model::user_close(); break;
    case SDL_WINDOWEVENT:
      if (ours(e.window.windowID)) window_event(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (!ours(e.key.windowID)) break;
      const SDL_Keysym& k = e.key.keysym;
      const std::uint32_t vk = sdl_host::virtual_key_of(k.sym, k.scancode, k.mod);
      if (vk == 0) break;
      const bool system = vk == VK_MENU || vk == VK_F10 || (k.mod & KMOD_ALT) != 0;
      const std::uint32_t scan = (static_cast<std::uint32_t>(k.scancode) & 0xFF) |
                                 (sdl_host::is_extended_key(k.scancode) ? 0x100u : 0u);
      model::user_key(vk, e.type == SDL_KEYDOWN, e.key.repeat != 0, system, scan);
      break;
    }
    case SDL_MOUSEMOTION:
      if (ours(e.motion.windowID)) model::user_mouse(WM_MOUSEMOVE, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ours(e.button.windowID)) {
        const std::uint32_t message = mouse_message(e.button.button, e.type == SDL_MOUSEBUTTONDOWN, e.button.clicks);
        if (message != 0) model::user_mouse(message, e.button.x, e.button.y);
      }
      break;
    case SDL_RENDER_TARGETS_RESET: sdl_host::handle_render_reset(false); break;
    case SDL_RENDER_DEVICE_RESET: sdl_host::handle_render_reset(true); break;
    default: break;
  }
}

void pump() {
  if (!sw.video_up) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) translate(e);
  if (sw.window != nullptr) check_desktop(false);
  sdl_host::present_if_due();
}

bool wait(std::uint32_t ms) {
  if (!sw.video_up) {
    SDL_Delay(std::min<std::uint32_t>(ms, 100));
    return ms != 0xFFFFFFFFu;
  }
  // Not SDL_WaitEventTimeout: while it waits, an event queued from another thread (a transfer's
  // worker, the audio thread) wakes it with an XSendEvent to a window of ours, and when that window
  // has just been destroyed (the launcher's, before the game starts) Xlib's default error handler
  // ends the whole process. Pumping with short sleeps sends nothing to the server.
  const std::uint32_t end = SDL_GetTicks() + std::min<std::uint32_t>(ms, 100);
  for (;;) {
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || SDL_TICKS_PASSED(SDL_GetTicks(), end)) break;
    SDL_Delay(1);
  }
  return true;
}

void front_request() {
  ++sw.front_requests;
  if (sw.window == nullptr) return;
  // The events these cause bring the model along (a window waiting for its tray click restores
  // through the tray-click path).
  if (SDL_GetWindowFlags(sw.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sw.window);
  SDL_ShowWindow(sw.window);
  SDL_RaiseWindow(sw.window);
  SDL_SetWindowInputFocus(sw.window);
}

void cursor_changed(std::int32_t count) {
  if (sw.video_up) SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

// SDL's video comes up with the first question about the screen or the first class, and goes with
// the last class.
bool ensure_video() {
  if (sw.video_up) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "Tumblix: no video: %s\n", SDL_GetError());
    return false;
  }
  sw.video_up = true;
  return true;
}

std::int32_t get_system_metrics(int index) {
  if (index == SM_CXSCREEN || index == SM_CYSCREEN) ensure_video();
  return model_table.get_system_metrics(index);
}

bool register_class(const WindowClass& c) {
  if (!ensure_video()) return false;
  if (!model_table.register_class(c)) return false;
  ++sw.classes;
  class_icons.emplace_back(c.name, c.icon);
  return true;
}

std::string icon_of_class(std::string_view name) {
  for (const auto& [class_name, icon] : class_icons)
    if (SDL_strcasecmp(class_name.c_str(), std::string(name).c_str()) == 0) return icon;
  return {};
}

bool unregister_class(std::string_view name) {
  if (!model_table.unregister_class(name)) return false;
  std::erase_if(class_icons, [&](const auto& entry) {
    return SDL_strcasecmp(entry.first.c_str(), std::string(name).c_str()) == 0;
  });
  if (--sw.classes <= 0 && sw.video_up) {
    sw.classes = 0;
    free_cursors();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sw.video_up = false;
  }
  return true;
}

WindowHandle create_window(std::string_view class_name, std::string_view title, std::uint32_t style, std::int32_t x,
                           std::int32_t y, std::int32_t w, std::int32_t h) {
  if (!sw.video_up) return 0;
  const WindowHandle handle = model_table.create_window(class_name, title, style, x, y, w, h);
  if (handle == 0) return 0;
  const Rect c = model::client_on_desktop();
  const bool decorated = (style & WS_CAPTION) == WS_CAPTION;
  const std::string name(title);
  sw.window = SDL_CreateWindow(name.c_str(), c.left, c.top, std::max(1, c.width()), std::max(1, c.height()),
                               SDL_WINDOW_HIDDEN | (decorated ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_BORDERLESS));
  if (sw.window == nullptr || !sdl_host::attach_window(sw.window)) {
    if (sw.window != nullptr) SDL_DestroyWindow(sw.window);
    sw.window = nullptr;
    model_table.destroy_window(handle);
    return 0;
  }
  if (SDL_Surface* icon = make_icon(icon_of_class(class_name))) {
    SDL_SetWindowIcon(sw.window, icon);
    SDL_FreeSurface(icon);
  }
  SDL_StopTextInput();
  sw.fullscreen = false;
  sw.applied_outer = model::window().outer;
  sw.applied_style = style;
  sw.applied_visual = Visual::hidden;
  sw.applied_active = false;
  read_desktop(sw.desktop, sw.desktop_format);
  sw.last_desktop_check = SDL_GetTicks();
  realise();
  apply_cursor();
  return handle;
}

bool destroy_window(WindowHandle handle) {
  if (!model_table.destroy_window(handle)) return false;
  sdl_host::detach_window();
  if (sw.window != nullptr) SDL_DestroyWindow(sw.window);
  sw.window = nullptr;
  sw.fullscreen = false;
  return true;
}

void get_cursor_pos(std::int32_t& x, std::int32_t& y) {
  model_table.get_cursor_pos(x, y);
  if (sw.window == nullptr) return;
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  float lx = static_cast<float>(wx), ly = static_cast<float>(wy);
  sdl_host::window_to_screen(wx, wy, lx, ly);
  const Rect c = model::client_on_desktop();
  x = c.left + static_cast<std::int32_t>(lx);
  y = c.top + static_cast<std::int32_t>(ly);
}

void message_box(std::string_view text, std::string_view caption, std::uint32_t type) {
  const std::string t(text), c(caption);
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  std::fflush(stderr);
  const Uint32 flags = (type & MB_ICONSTOP) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), nullptr);
}

std::uint32_t directdraw_create() {
  if (!sw.video_up) return DDERR_NODIRECTDRAWSUPPORT;
  return model_table.directdraw_create();
}

std::uint32_t tick_count() { return SDL_GetTicks(); }
std::uint64_t time_stamp() { return SDL_GetPerformanceCounter(); }
void sleep(std::uint32_t ms) { SDL_Delay(ms); }

// The frame's end: sleep while more than the spin margin remains, then spin on the counter for
// the rest, so the frame never ends early and the processor rests for most of it; a present that
// falls due meanwhile is made when it does. The margin follows how late sleeps have lately woken
// (an estimate of the usual lateness), plus a little:
// a tenth of a millisecond on a quiet machine, at most a millisecond on a busy one, where a fixed
// millisecond would keep a fifth of every 5 ms frame spinning. The thread's timer slack is cut to
// a microsecond first: the default 50 us would widen every frame.
struct FrameSleeper {
  std::uint64_t frequency = SDL_GetPerformanceFrequency();
  std::uint64_t floor = frequency / 10000;   // 0.1 ms
  std::uint64_t ceiling = frequency / 1000;  // 1 ms
  std::uint64_t lateness = frequency / 1000;  // starts at a millisecond, then learns
  std::uint64_t margin() const { return std::clamp(lateness + frequency / 20000, floor, ceiling); }
  void sleep(std::uint64_t ticks) {
    const std::uint64_t before = SDL_GetPerformanceCounter();
    const std::uint64_t ns = ticks * 1000000000 / frequency;
    timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    ::nanosleep(&t, nullptr);
    const std::uint64_t slept = SDL_GetPerformanceCounter() - before;
    const std::uint64_t late = slept > ticks ? slept - ticks : 0;
    // Up and down by a sixteenth of the difference: it settles near the median lateness. A
    // higher percentile kept a virtual machine's rare long wake-ups in the margin and spun a
    // fifth of every frame; a sleep that wakes past the margin lengthens only its own frame, by
    // the few microseconds it is later than the median.
    lateness = late > lateness ? lateness + (late - lateness) / 16 : lateness - (lateness - late) / 16;
  }
};

void wait_for_time_stamp(std::uint32_t start, std::uint32_t duration) {
  thread_local FrameSleeper sleeper;
  thread_local const bool slack_cut = ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0) == 0;
  (void)slack_cut;
  for (;;) {
    const std::uint32_t elapsed = stamp_distance(static_cast<std::uint32_t>(SDL_GetPerformanceCounter()), start);
    if (elapsed >= duration) return;
    std::uint64_t left = duration - elapsed;
    const std::uint64_t margin = sleeper.margin();
    if (left <= margin) continue;
    // What the frame drew waits for the display's refresh; it goes out when that comes.
    if (const auto present_in = sdl_host::ticks_until_present()) {
      if (*present_in == 0) {
        sdl_host::present_now();
        continue;
      }
      if (*present_in < left - margin) left = *present_in + margin;
    }
    sleeper.sleep(left - margin);
  }
}

}  // namespace

WindowTable sdl_window_table() {
  model::HostHooks hooks;
  hooks.pump = pump;
  hooks.realise = realise;
  hooks.front_request = front_request;
  hooks.cursor_changed = cursor_changed;
  hooks.cursor_shape_changed = cursor_shape_changed;
  hooks.picture_changed = picture_changed;
  hooks.wait = wait;
  hooks.has_tray = false;
  hooks.endpoints = true;
  model::set_hooks(hooks);
  WindowTable t{};
  model::fill_table(t);
  model_table = t;
  t.get_system_metrics = get_system_metrics;
  t.register_class = register_class;
  t.unregister_class = unregister_class;
  t.create_window = create_window;
  t.destroy_window = destroy_window;
  t.get_cursor_pos = get_cursor_pos;
  t.message_box = message_box;
  t.shell_open = shell_open;
  t.directdraw_create = directdraw_create;
  t.tick_count = tick_count;
  t.time_stamp = time_stamp;
  t.sleep = sleep;
  t.wait_for_time_stamp = wait_for_time_stamp;
  t.joystick = sdl_joystick_table();
  return t;
}

namespace sdl_host {
SDL_Window* game_window() { return sw.window; }
std::uint32_t front_request_count() { return sw.front_requests; }
}  // namespace sdl_host

}  // namespace dxsystem::host
