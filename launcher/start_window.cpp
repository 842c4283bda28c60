// The start window: its set-up, message loop, slide, paint and clicks.
#include "launcher/start_window.h"

#include <cstdio>
#include <optional>
#include <string>

#include "assets/files/io_error.h"
#include "launcher/hot_areas.h"
#include "launcher/launcher_log.h"
#include "launcher/web_pages.h"
#include "platform/host/bitmap_resource.h"
#include "platform/host/host.h"

namespace launcher {

namespace host = dxsystem::host;
using dxsystem::Msg;
using dxsystem::WindowHandle;

LauncherState state;
// Both entries start as lambdas that do nothing, so the callers need no null check.
void (*PlayGameEntry)(std::uint8_t* flag) = [](std::uint8_t*) {};
void (*PlayEditorEntry)() = [] {};

namespace {

// The pictures: the background the window's picture control shows, and the two panels (their
// memory device contexts, as the design keeps them).
struct Pictures {
  host::Bitmap background;
  host::Bitmap panels[2];
};
// Empty until OpenStartWindow has loaded the bitmaps and again once CloseStartWindow drops them.
// The window is shown before they are loaded, so paint and SlideStep test this first.
std::optional<Pictures> pictures;

host::CursorHandle arrow_cursor = 0;
host::CursorHandle hand_cursor = 0;

// Any number other than 2 selects the first panel, so the index stays inside the array.
const host::Bitmap& panel_picture(std::uint8_t panel) { return pictures->panels[panel == 2 ? 1 : 0]; }

void copy_to_window(const host::Bitmap& picture, std::int32_t x, std::int32_t y, std::int32_t first_row,
                    std::int32_t rows) {
  // The source pointer is moved down by whole rows: first_row 263 of a picture 277 pixels wide
  // begins at pixel 263 * 277 = 72851. The final argument is the width again, as the distance from
  // one row to the next.
  host::window.paint_pixels(state.window, x, y,
                            picture.pixels.data() + static_cast<std::size_t>(first_row) * static_cast<std::size_t>(picture.width),
                            picture.width, rows, picture.width);
}

// The panel at (223, y), and its last row once more at the window's bottom row: while the panel
// slides up, the rows below it keep showing its bottom edge.
void draw_panel(std::uint8_t panel, std::int32_t y) {
  const host::Bitmap& p = panel_picture(panel);
  copy_to_window(p, PANEL_X, y, 0, p.height);
  copy_to_window(p, PANEL_X, WINDOW_HEIGHT - 1, p.height - 1, 1);
}

// Only sets the state; LoopPass then makes the steps. At 400 the panel's top edge is just below
// the window's last row, so it comes in from outside. Calling this during a slide starts it again
// from the bottom.
void start_slide() {
  state.sliding = true;
  state.panel_y = SLIDE_START_Y;
}

void paint(WindowHandle w) {
  host::Rect area;
  host::window.begin_paint(w, area);
  if (pictures) {
    // The background's picture control paints itself first; the panel lies over it. Panel 1 is
    // drawn at rest, panel 2 where its slide has got to.
    copy_to_window(pictures->background, 0, 0, 0, pictures->background.height);
    draw_panel(state.current_panel, state.current_panel == 1 ? PANEL_REST_Y : state.panel_y);
  }
  host::window.end_paint(w);
  WriteLogLine("paint!!!");
}

void open_address(WindowHandle w, const std::optional<std::string>& address) {
  // Checked before the window is minimised, so it stays up when there is no page to open.
  if (!address) {
    std::fprintf(stderr, "Tumblix: the online setting names no usable server; no page is opened\n");
    return;
  }
  host::window.show_window(w, dxsystem::SW_MINIMIZE);
  if (!host::window.shell_open(*address))
    std::fprintf(stderr, "Tumblix: the desktop could not be asked to open %s\n", address->c_str());
}

// Runs inside the dispatch of the click, so the message loop stands still until PlayEditorEntry
// returns. Clearing running afterwards makes that loop end, and the launcher does not come back
// after the editor.
void run_editor(WindowHandle w) {
  host::window.destroy_window(w);
  host::window.unregister_class(START_WINDOW_NAME);
  PlayEditorEntry();
  state.running = false;
}

void click(WindowHandle w, std::int32_t x, std::int32_t y) {
  const int n = HotAreaAt(x, y, state.current_panel);
  // HotAreaAt counts from 1 and keeps 0 for no area, so area 1 is HOT_AREAS[0]; returning here
  // keeps the subtraction below from going negative.
  if (n == 0) return;
  const HotArea& a = HOT_AREAS[static_cast<std::size_t>(n - 1)];
  switch (a.action) {
    case Action::show_panel_1:
    case Action::show_panel_2: {
      const std::uint8_t panel = a.action == Action::show_panel_1 ? 1 : 2;
      // A click on the panel already shown must not make it slide again.
      if (panel != state.current_panel) {
        state.current_panel = panel;
        start_slide();
      }
      break;
    }
    case Action::open_readme: open_address(w, FileAddress(README_FILE)); break;
    case Action::open_page: open_address(w, PageAddress(a.page)); break;
    case Action::close:
      state.running = false;
      state.pending = PendingAction::none;
      break;
    case Action::play:
      // The game is not started from the click. The request is left in pending, and
      // CloseStartWindow acts on it once the loop has ended and the window is gone.
      state.running = false;
      state.pending = PendingAction::play;
      break;
    case Action::editor: run_editor(w); break;
  }
}

// The x position is in the low 16 bits and y in the high 16. The cast to int16_t restores the
// sign: 0xFFFF becomes -1, a point outside the window, and not 65535.
std::int32_t mouse_x(std::int32_t lparam) { return static_cast<std::int16_t>(dxsystem::low_word(static_cast<std::uint32_t>(lparam))); }
std::int32_t mouse_y(std::int32_t lparam) { return static_cast<std::int16_t>(dxsystem::high_word(static_cast<std::uint32_t>(lparam))); }

void dispatch(const Msg& m) {
  host::window.translate_message(m);
  host::window.dispatch_message(m);
}

}  // namespace

// The ticks are measured against a real sleep, so the slide takes about the same time whatever the
// counter's rate. Its 132 drawn steps of about 2.5 ms make roughly a third of a second.
std::uint32_t CalibrateStepPeriod() {
  const std::uint64_t before = host::window.time_stamp();
  host::window.sleep(100);
  const std::uint64_t ticks = host::window.time_stamp() - before;
  return static_cast<std::uint32_t>(ticks / 40);
}

std::int32_t StartWindowProc(WindowHandle w, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  switch (message) {
    case dxsystem::WM_PAINT: paint(w); return 0;
    // Whatever destroys the window also ends the message loop, since RunMessageLoop tests running
    // before each pass.
    case dxsystem::WM_DESTROY: state.running = false; return 0;
    case dxsystem::WM_KEYDOWN:
    case dxsystem::WM_KEYUP:
    case dxsystem::WM_CHAR: return 0;
    case dxsystem::WM_GETDLGCODE:
    case dxsystem::WM_USER:
    case dxsystem::WM_USER + 1: return 0;
    case dxsystem::WM_MOUSEMOVE:
      // The areas depend on the current panel, so the same point can show the hand over one panel
      // and the arrow over the other.
      state.hot_area = HotAreaAt(mouse_x(lparam), mouse_y(lparam), state.current_panel);
      host::window.set_cursor(state.hot_area != 0 ? hand_cursor : arrow_cursor);
      return 0;
    case dxsystem::WM_LBUTTONDOWN: click(w, mouse_x(lparam), mouse_y(lparam)); return 0;
    default: return host::window.def_window_proc(w, message, wparam, lparam);
  }
}

void SlideStep() {
  // Taken before the drawing, so the time spent drawing counts towards the step's period.
  const auto start = static_cast<std::uint32_t>(host::window.time_stamp());
  state.panel_y -= SLIDE_STEP;
  // From 400 the steps draw at 398, 396 and so on down to 136. The next one reaches 134, which is
  // below the rest position, so it draws nothing, puts back 136 and ends the slide.
  if (state.panel_y < PANEL_REST_Y) {
    // The last step drew the panel at rest; it stays there, so a repaint finds it in place.
    state.sliding = false;
    state.panel_y = PANEL_REST_Y;
    return;
  }
  if (pictures && state.window != 0) draw_panel(state.current_panel, state.panel_y);
  host::window.wait_for_time_stamp(start, state.step_period);
}

bool OpenStartWindow() {
  arrow_cursor = host::window.load_cursor(dxsystem::IDC_ARROW);
  hand_cursor = host::window.load_cursor(dxsystem::IDC_HAND);
  WriteLogLine("checkpoint 1");
  host::WindowClass window_class;
  window_class.name = START_WINDOW_NAME;
  window_class.style = dxsystem::CS_HREDRAW | dxsystem::CS_VREDRAW | dxsystem::CS_DBLCLKS;
  window_class.proc = StartWindowProc;
  window_class.icon = "tsc";
  // Nothing has been made yet that would need undoing. Further down, a failed create_window has to
  // take the class away again.
  if (!host::window.register_class(window_class)) return false;
  WriteLogLine("checkpoint 2");

  // Half of what the screen leaves over goes on each side: a 1920 x 1080 screen gives x = 710 and
  // y = 340.
  const std::int32_t x = (host::window.get_system_metrics(dxsystem::SM_CXSCREEN) - WINDOW_WIDTH) / 2;
  const std::int32_t y = (host::window.get_system_metrics(dxsystem::SM_CYSCREEN) - WINDOW_HEIGHT) / 2;
  state.window = host::window.create_window(START_WINDOW_NAME, START_WINDOW_NAME, dxsystem::WS_POPUP, x, y,
                                            WINDOW_WIDTH, WINDOW_HEIGHT);
  if (state.window == 0) {
    host::window.unregister_class(START_WINDOW_NAME);
    return false;
  }
  // From here a file the launcher cannot read is shown to the user, not only written to the terminal.
  assets::io_error_box_sink = [](std::string_view message) {
    host::window.message_box(message, "Tumblix", dxsystem::MB_ICONSTOP);
  };
  host::window.show_window(state.window, dxsystem::SW_SHOWDEFAULT);
  // The order of the two panels matters: panel_picture takes the first for panel 1 and the second
  // for panel 2.
  pictures = Pictures{host::load_bitmap_resource("MAIN"),
                      {host::load_bitmap_resource("MAIN_R"), host::load_bitmap_resource("COMMUN_R")}};

  start_slide();
  state.running = true;
  WriteLogLine("checkpoint 3");
  return true;
}

// Messages go before slide steps, one per pass, so clicks and repaints are still answered while a
// panel moves.
bool LoopPass() {
  Msg m;
  // The peek keeps get_message from blocking here: with an empty queue the pass goes on to the
  // slide.
  if (host::window.peek_message(m, 0)) {
    if (host::window.get_message(m, 0)) dispatch(m);
    return true;
  }
  if (!state.sliding) return false;
  SlideStep();
  return true;
}

void RunMessageLoop() {
  while (state.running) {
    if (LoopPass()) continue;
    // Nothing slides and nothing waits: sleep until the next message instead of spinning.
    Msg m;
    // May block, which is harmless to the slide: LoopPass returns false only when none is under
    // way. If the message dispatched next starts one, the following pass makes its first step.
    if (!host::window.get_message(m, 0)) break;
    dispatch(m);
  }
}

// The order matters: window, class, pictures and the message box sink are all gone before the game
// is entered, because PlayGameEntry runs the game from inside this function.
void CloseStartWindow() {
  WriteLogLine("checkpoint 4");
  host::window.destroy_window(state.window);
  host::window.unregister_class(START_WINDOW_NAME);
  state.window = 0;
  pictures.reset();
  assets::io_error_box_sink = nullptr;
  if (state.pending == PendingAction::play) {
    // Cleared before the call, so one click on play starts the game once.
    state.pending = PendingAction::none;
    std::uint8_t flag = 0;
    PlayGameEntry(&flag);
  }
  WriteLogLine("checkpoint 5");
}

bool RunStartWindow() {
  // No CloseStartWindow after a failure: OpenStartWindow has already removed what it registered,
  // and there is no window to destroy.
  if (!OpenStartWindow()) return false;
  RunMessageLoop();
  CloseStartWindow();
  return true;
}

}  // namespace launcher
