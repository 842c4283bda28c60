// A loopback test server that records the bytes of every request exactly as they arrived, one
// request per connection, and answers each with what the test scripts: an answer followed by
// closing, closing without a word, or an answer (maybe none) with the connection held open until
// the test ends. Connections are served one at a time, in the order they came.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

struct Reply {
  enum class After { close, hold_open };
  std::string bytes;  // sent as they are (empty: nothing is sent)
  After after = After::close;
};

// "HTTP/1.1 200 OK" headers, then the body, as a web server answers and closes.
std::string http_answer(std::string_view body);
// An answer whose body carries a status string between the markers.
std::string status_answer(std::string_view status);

class RecordingServer {
 public:
  using Responder = std::function<Reply(const std::string& request)>;
  explicit RecordingServer(Responder responder);
  ~RecordingServer();
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "127.0.0.1:PORT"
  std::string address() const;
  // Every request received so far, in order (one per connection; connections that carried
  // nothing are not counted).
  std::vector<std::string> requests() const;

 private:
  void serve();
  Responder responder_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<int> held_;
  std::thread thread_;
};

// A loopback port nothing listens on (it was free a moment ago).
std::uint16_t unused_port();

}  // namespace net_test
