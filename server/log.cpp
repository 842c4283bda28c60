// The log's writer.
#include "server/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace server {
namespace {

// Each line is built in full, newline included, before the mutex is taken, so the lock covers just
// the write and the flush.
std::mutex log_mutex;
std::atomic<bool> enabled{true};

}  // namespace

void SetLogEnabled(bool on) { enabled = on; }

void LogLine(std::string_view line) {
  if (!enabled) return;
  std::string text(line);
  text.push_back('\n');
  std::lock_guard lock(log_mutex);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace server
