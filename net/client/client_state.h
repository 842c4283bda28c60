// The client's module state, shared by the calling thread's procedures (http_client.cpp) and the
// request worker (request_worker.cpp). The worker runs only between ExecuteRequest's start of the
// thread and its join, so the plain fields are handed over by those two points; the fields both
// threads touch while a request runs are atomic, or guarded by the socket lock.
#pragma once

#include <netinet/in.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/client/http_client.h"

namespace net::detail {

struct ClientState {
  std::string server_host_name;  // HOST[:PORT] as given: the Host header and the proxy URL
  bool proxy_in_use = false;
  std::string proxy_host;
  std::uint16_t proxy_port = 0;

  // The socket, swapped by the worker's reconnect and shut down by StopTransfer.
  std::mutex socket_mutex;
  int socket_fd = -1;
  sockaddr_in server_address{};  // the server or the proxy last connected to
  bool address_known = false;    // false: nothing resolved, so there is nothing to reconnect to
  bool connection_used = false;  // a request has completed on the socket; the next reconnects

  std::string request_path;
  std::vector<std::uint8_t> query;
  bool query_overflow = false;  // more was appended than the query buffer holds

  std::atomic<bool> busy{false};
  std::atomic<std::int32_t> status{NET_ANSWERED};
  std::atomic<bool> stop_requested{false};

  std::array<std::uint8_t, ANSWER_BUFFER_SIZE> answer{};
  std::uint32_t answer_length = 0;

  std::thread worker;
};

ClientState& client();

// The worker thread's body: one request, sent and answered (or failed).
void run_request();

// The request's bytes, or empty when they do not fit the send buffer.
std::vector<std::uint8_t> build_request(const ClientState& c);

}  // namespace net::detail
