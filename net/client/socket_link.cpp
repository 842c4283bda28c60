// POSIX sockets for the client.
#include "net/client/socket_link.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace net::detail {

int make_stream_socket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Negative numbers are skipped, so a link whose socket was never made can be closed like any
// other.
void close_socket(int fd) {
  if (fd >= 0) ::close(fd);
}

// The descriptor stays open after this. Its number cannot be given to another socket while a
// thread is still blocked on it, and close_socket has to release it separately.
void shut_socket_down(int fd) {
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

std::optional<in_addr> resolve_ipv4(std::string_view host) {
  if (host.empty()) return std::nullopt;
  // getaddrinfo needs a terminated string, which a view does not promise.
  const std::string name(host);
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // The AF_INET hint keeps every result an IPv4 one, which the cast to sockaddr_in below relies
  // on.
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  in_addr address{};
  // The address is copied out before the list that holds it is freed.
  std::memcpy(&address, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, sizeof address);
  ::freeaddrinfo(found);
  return address;
}

sockaddr_in socket_address(in_addr address, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr = address;
  return a;
}

bool connect_socket(int fd, const sockaddr_in& address) {
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno != EINTR) return false;
  // An interrupted connect goes on by itself; its outcome is known once the socket is writable.
  pollfd p{fd, POLLOUT, 0};
  // This wait has no time limit of its own; a signal during it just starts it again.
  while (::poll(&p, 1, -1) < 0)
    if (errno != EINTR) return false;
  // A socket also turns writable when its connect has failed, so the pending error decides: zero
  // means connected.
  int error = 0;
  socklen_t len = sizeof error;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
}

bool send_all(int fd, std::span<const std::uint8_t> bytes) {
  if (fd < 0) return false;
  while (!bytes.empty()) {
    const ssize_t put = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) return false;
    // The system may take only part of the bytes. If it takes 600 of 1000, the next turn offers
    // the remaining 400.
    bytes = bytes.subspan(static_cast<std::size_t>(put));
  }
  return true;
}

long receive_some(int fd, std::uint8_t* into, std::size_t room) {
  if (fd < 0) return -1;
  for (;;) {
    const ssize_t got = ::recv(fd, into, room, 0);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -1;
  }
}

}  // namespace net::detail
