// The game's side of the wire, for the tests and the load tool: one GET per connection, the
// request bytes exactly as the client builds them (direct or through a proxy), the answer read
// until the server closes, and the session transfer's steps on top. Every step is checked the
// way the client checks it, and failures say which step and what came back.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wire_client {

struct Endpoint {
  std::string host = "127.0.0.1";
  int port = 0;
};

// "GET <target> HTTP/1.1\r\nHost: <host>\r\n\r\n", or in proxy mode
// "GET http://<host><target> HTTP/1.1\r\n\r\n".
std::string RequestBytes(std::string_view host, std::string_view target, bool proxy = false);

// Sends the bytes on a fresh connection and returns everything received until the server
// closed it; nullopt when the connection, the send or a receive failed (or 10 s passed).
std::optional<std::string> Exchange(const Endpoint& to, std::string_view request);

// The status string between the markers of a raw answer ("" when there is none), and the offset
// just past the start marker (nullopt without one).
std::string StatusOf(std::string_view answer);
std::optional<std::size_t> DataStart(std::string_view answer);

// An answer framed as the server frames every answer: an HTTP/1.1 status line, "Connection:
// close", and a Content-Length that is the body's length. False with the reason otherwise.
bool WellFormed(std::string_view answer, std::string* why);

// One step's timing, for the load figures.
struct Timing {
  std::string kind;  // "upload", "download", "page", …
  double ms;
  std::chrono::steady_clock::time_point start;
};

class Client {
 public:
  explicit Client(Endpoint to, bool proxy = false) : to_{std::move(to)}, proxy_(proxy) {}
  // Every request to the next endpoint in turn: a session spread over several servers.
  explicit Client(std::vector<Endpoint> to) : to_(std::move(to)), proxy_(false) {}
  // A GET of `target`: the raw answer, timed under `kind`; nullopt (with `error`) on a failed
  // connection or an answer that is not well formed.
  std::optional<std::string> Get(const std::string& target, const char* kind = "other");
  // The upload session; the session ID, or "" with `error` set.
  std::string Upload(std::string_view bytes);
  // The download session; the bytes, or nullopt with `error` set.
  std::optional<std::string> Download(const std::string& file_id);

  std::string error;
  std::vector<Timing> timings;

 private:
  bool fail(std::string why);
  const Endpoint& next() { return to_[turn_++ % to_.size()]; }
  std::vector<Endpoint> to_;
  bool proxy_;
  std::size_t turn_ = 0;
};

}  // namespace wire_client
