// The waiting lines, under a lock: the one piece of the layer other threads write.
#include "platform/system/text_lines.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/host/host.h"

namespace dxsystem {

namespace {

// Carries text lines from any thread to the window's thread through a deque guarded by one mutex.
// post_text_line stores the text and then posts WM_TEXTLINE, and draw_posted_line takes the oldest
// line and hands it to TextLineHandler. window_thread decides which of the two ways show_text_line
// goes.
struct Lines {
  std::mutex lock;
  std::deque<std::string> waiting;
  std::thread::id window_thread = std::this_thread::get_id();
};

Lines& lines() {
  static Lines l;
  return l;
}

std::optional<std::string> take_line() {
  std::lock_guard<std::mutex> hold(lines().lock);
  if (lines().waiting.empty()) return std::nullopt;
  std::string line = std::move(lines().waiting.front());
  lines().waiting.pop_front();
  return line;
}

bool on_window_thread() {
  std::lock_guard<std::mutex> hold(lines().lock);
  return std::this_thread::get_id() == lines().window_thread;
}

}  // namespace

void no_text_line_handler(std::string_view) {}
TextLineProc TextLineHandler = no_text_line_handler;

void post_text_line(std::string_view text) {
  {
    // The line is stored before the message is posted, so the dispatched message cannot arrive
    // ahead of its text.
    std::lock_guard<std::mutex> hold(lines().lock);
    lines().waiting.emplace_back(text);
  }
  host::window.post_message_from_thread(WM_TEXTLINE, 0, 0);
}

void show_text_line(std::string_view text) {
  if (!on_window_thread()) {
    post_text_line(text);
    return;
  }
  // Earlier lines go first to keep the order. Their WM_TEXTLINE messages are still queued and
  // later find nothing to draw.
  while (draw_posted_line()) {
  }
  TextLineHandler(text);
}

bool draw_posted_line() {
  // take_line has released the lock by the time the handler runs, so a handler may post or show
  // lines itself without deadlocking.
  const std::optional<std::string> line = take_line();
  if (!line) return false;
  TextLineHandler(*line);
  return true;
}

void reset_text_lines() {
  TextLineHandler = no_text_line_handler;
  std::lock_guard<std::mutex> hold(lines().lock);
  lines().waiting.clear();
  lines().window_thread = std::this_thread::get_id();
}

}  // namespace dxsystem
