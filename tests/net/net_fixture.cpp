// The net tests' fixture.
#include "tests/net/net_fixture.h"

#include <cstdlib>

namespace net_test {

namespace {

void record_line(std::string_view text) {
  const std::lock_guard lock(transcript().mutex);
  transcript().lines.emplace_back(text);
}
void record_progress(std::string_view text) { transcript().progress.emplace_back(text); }

void idle() {
  Transcript& t = transcript();
  ++t.idle_calls;
  bool cancel = false;
  {
    const std::lock_guard lock(t.mutex);
    cancel = !t.cancel_after.empty() && !t.cancelled && !t.lines.empty() && t.lines.back() == t.cancel_after;
  }
  if (cancel) {
    t.cancelled = true;
    net::StopTransfer();
  }
}

}  // namespace

Transcript& transcript() {
  static Transcript t;
  return t;
}

void reset_transcript() {
  Transcript& t = transcript();
  const std::lock_guard lock(t.mutex);
  t.lines.clear();
  t.progress.clear();
  t.idle_calls = 0;
  t.cancel_after.clear();
  t.cancelled = false;
}

void NetTest::SetUp() {
  folder.write("Data/keep", "");
  ::unsetenv("http_proxy");
  ::unsetenv("no_proxy");
  reset_transcript();
  net::MessageSink = record_line;
  net::ProgressSink = record_progress;
  net::IdleProcedure = idle;
}

void NetTest::TearDown() { net::StopTransfer(); }

std::int32_t NetTest::request_once(const std::string& server, std::string_view path, std::string_view query) {
  net::OpenConnection(server);
  net::SetRequestPath(path);
  net::AppendQueryText(query);
  return net::ExecuteRequest();
}

std::vector<std::string> answered_lines() {
  return {"connetcting to server...", "...done", "send data packet...", "waiting for answer...", "...done"};
}

}  // namespace net_test
