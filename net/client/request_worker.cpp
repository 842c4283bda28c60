// The request worker: builds one request, reconnects when the connection has been used, sends it
// and reads the answer until the server closes the connection. It ends by itself in every case:
// StopTransfer shuts its socket down, which wakes whatever call it is blocked in, and from then on
// it writes no status and shows no line.
#include <algorithm>
#include <string_view>

#include "assets/config/online_settings.h"
#include "net/client/client_state.h"
#include "net/client/socket_link.h"

namespace net::detail {

namespace {

void append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// A line from the worker, unless the request has been cancelled.
void say(const ClientState& c, std::string_view text) {
  if (!c.stop_requested.load()) MessageSink(text);
}

// Moves the status on, unless StopTransfer has set its own in between.
void advance_status(ClientState& c, std::int32_t from, std::int32_t to) { c.status.compare_exchange_strong(from, to); }

void reconnect(ClientState& c) {
  int fd;
  {
    const std::lock_guard lock(c.socket_mutex);
    if (c.stop_requested.load()) return;
    close_socket(c.socket_fd);
    c.socket_fd = fd = make_stream_socket();
  }
  // A failure is not reported by itself: the send below then fails.
  if (c.address_known) connect_socket(fd, c.server_address);
}

int current_socket(ClientState& c) {
  const std::lock_guard lock(c.socket_mutex);
  return c.socket_fd;
}

}  // namespace

std::vector<std::uint8_t> build_request(const ClientState& c) {
  std::vector<std::uint8_t> r;
  r.reserve(SEND_BUFFER_SIZE);
  if (c.proxy_in_use) {
    append(r, "GET http://");
    append(r, c.server_host_name);
  } else {
    append(r, "GET ");
  }
  append(r, c.request_path);
  r.insert(r.end(), c.query.begin(), c.query.end());
  append(r, " HTTP/1.1\r\nHost: ");
  append(r, c.server_host_name);
  append(r, "\r\n\r\n");
  // Only a checked server address goes into the request line and the Host header.
  if (c.query_overflow || r.size() > SEND_BUFFER_SIZE || !assets::SplitServerAddress(c.server_host_name)) r.clear();
  return r;
}

void run_request() {
  ClientState& c = client();
  c.answer_length = 0;
  const std::vector<std::uint8_t> request = build_request(c);
  if (c.connection_used) reconnect(c);
  say(c, "send data packet...");
  const int fd = current_socket(c);
  if (request.empty() || c.stop_requested.load() || !send_all(fd, request)) {
    say(c, "send data error");
    c.busy.store(false);
    return;
  }
  advance_status(c, NET_NOT_SENT, NET_NO_ANSWER);
  say(c, "waiting for answer...");

  c.answer.fill(0);
  std::size_t length = 0;
  for (;;) {
    long got;
    if (length < c.answer.size()) {
      got = receive_some(fd, c.answer.data() + length, c.answer.size() - length);
    } else {
      // The buffer is full: one more byte means the answer does not fit, and it fails rather
      // than being cut, since a cut answer could still carry markers that look whole.
      std::uint8_t extra;
      got = receive_some(fd, &extra, 1);
      if (got > 0) got = -1;
    }
    if (c.stop_requested.load()) {
      c.busy.store(false);
      return;
    }
    if (got == 0) break;
    if (got < 0) {
      say(c, "internal script error");
      c.busy.store(false);
      return;
    }
    length += static_cast<std::size_t>(got);
  }
  say(c, "...done");
  c.answer_length = static_cast<std::uint32_t>(length);
  c.connection_used = true;
  advance_status(c, NET_NO_ANSWER, NET_ANSWERED);
  c.busy.store(false);
}

}  // namespace net::detail
