// The recording test server.
#include "tests/net/recording_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace net_test {

namespace {

constexpr std::size_t REQUEST_LIMIT = 1 << 20;

int listen_on_loopback(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
    throw std::runtime_error("bind");
  port = ntohs(a.sin_port);
  return fd;
}

// Reads one request: up to the blank line that ends its head, until the peer closes, or until
// the server is stopped (a client may connect and never send).
std::string read_request(int fd, int wake) {
  std::string request;
  char chunk[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < REQUEST_LIMIT) {
    pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) continue;
    if (p[1].revents != 0) break;
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    request.append(chunk, static_cast<std::size_t>(got));
  }
  return request;
}

void send_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

std::string http_answer(std::string_view body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + std::string(body);
}

std::string status_answer(std::string_view status) {
  return http_answer("[[=-=]]" + std::string(status) + "[[-=-]]\r\n");
}

RecordingServer::RecordingServer(Responder responder) : responder_(std::move(responder)) {
  listener_ = listen_on_loopback(port_);
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  thread_ = std::thread([this] { serve(); });
}

RecordingServer::~RecordingServer() {
  const char stop = 1;
  [[maybe_unused]] const ssize_t w = ::write(wake_[1], &stop, 1);
  thread_.join();
  for (int fd : held_) ::close(fd);
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string RecordingServer::address() const { return "127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> RecordingServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void RecordingServer::serve() {
  for (;;) {
    pollfd p[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) continue;
    if (p[1].revents != 0) return;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const std::string request = read_request(fd, wake_[0]);
    if (request.empty()) {
      // A connection that carried no request (the client connected, then made a new one).
      ::close(fd);
      continue;
    }
    {
      const std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    const Reply reply = responder_(request);
    send_all(fd, reply.bytes);
    if (reply.after == Reply::After::hold_open) {
      const std::lock_guard lock(mutex_);
      held_.push_back(fd);
    } else {
      ::close(fd);
    }
  }
}

std::uint16_t unused_port() {
  std::uint16_t port = 0;
  const int fd = listen_on_loopback(port);
  ::close(fd);
  return port;
}

}  // namespace net_test
