// A small locked queue of lines between the request worker and the calling thread.
#include "net/client/worker_lines.h"

#include <deque>
#include <mutex>
#include <string>

#include "net/client/http_client.h"

namespace net::detail {

namespace {
std::mutex lines_mutex;
std::deque<std::string> lines;
}  // namespace

void post_worker_line(std::string_view text) {
  const std::lock_guard lock(lines_mutex);
  lines.emplace_back(text);
}

void deliver_worker_lines() {
  for (;;) {
    std::string line;
    {
      const std::lock_guard lock(lines_mutex);
      if (lines.empty()) return;
      line = std::move(lines.front());
      lines.pop_front();
    }
    // The sink draws; no lock is held while it runs.
    MessageSink(line);
  }
}

}  // namespace net::detail
