// The few POSIX socket calls the client makes, each retried on EINTR and kept from raising
// SIGPIPE (a peer that closes early must end a request, not the game).
#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace net::detail {

// A new IPv4 stream socket (closed on exec, so the launcher's children never inherit it); -1 on failure.
int make_stream_socket();
void close_socket(int fd);
// Shuts both directions down: a send, receive or connect blocked in another thread returns.
void shut_socket_down(int fd);

// The first IPv4 address of a host name or dotted address; nullopt when it does not resolve.
std::optional<in_addr> resolve_ipv4(std::string_view host);
sockaddr_in socket_address(in_addr address, std::uint16_t port);

bool connect_socket(int fd, const sockaddr_in& address);
// Sends every byte; false on any failure.
bool send_all(int fd, std::span<const std::uint8_t> bytes);
// One receive: the count, 0 when the peer has closed, -1 on failure.
long receive_some(int fd, std::uint8_t* into, std::size_t room);

}  // namespace net::detail
