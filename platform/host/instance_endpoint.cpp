// The per-user window endpoints: Unix stream sockets named after the window's class and title in a
// folder only the user can enter. The folder's ownership and mode are checked before anything is
// made or trusted in it, and each peer's user is checked again on the socket itself.
#include "platform/host/instance_endpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace dxsystem::host::instance {

namespace {

constexpr char PROBE = 'P';
constexpr char FRONT = 'F';

int listen_fd = -1;
std::filesystem::path listen_path;

bool is_private_folder(const std::filesystem::path& folder) {
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool make_private_folder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return is_private_folder(folder);
}

// Letters, digits, '-' and '_' stand for themselves; every other byte is %XX, so any class and
// title give one file name and no name can reach outside the folder.
std::string encode(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::optional<std::filesystem::path> endpoint_path(std::string_view class_name, std::string_view title) {
  auto folder = endpoint_folder();
  if (!folder) return std::nullopt;
  return *folder / ("window-" + encode(class_name) + "." + encode(title));
}

bool fill_address(const std::filesystem::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

bool peer_is_this_user(int fd) {
  ucred cred{};
  socklen_t length = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::geteuid();
}

// Connects to the endpoint and sends one request byte. ECONNREFUSED means nobody listens there
// any more: the file is left over from a process that did not end cleanly, and is removed.
bool send_request(const std::filesystem::path& path, char request) {
  sockaddr_un address;
  if (!fill_address(path, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  timeval limit{1, 0};  // a running instance that does not take its connections must not hang us
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  bool sent = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    sent = peer_is_this_user(fd) && ::send(fd, &request, 1, MSG_NOSIGNAL) == 1;
  } else if (errno == ECONNREFUSED) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(path.c_str());
  }
  ::close(fd);
  return sent;
}

int bind_listener(const std::filesystem::path& path) {
  sockaddr_un address;
  if (!fill_address(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 8) == 0) return fd;
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

std::optional<std::filesystem::path> endpoint_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    struct stat st{};
    if (::lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0) {
      const std::filesystem::path folder = std::filesystem::path(runtime) / "tumblix";
      if (make_private_folder(folder)) return folder;
    }
  }
  const std::filesystem::path folder = std::filesystem::path("/tmp") / ("tumblix-" + std::to_string(::geteuid()));
  if (make_private_folder(folder)) return folder;
  return std::nullopt;
}

bool announce(std::string_view class_name, std::string_view title) {
  withdraw();
  const auto path = endpoint_path(class_name, title);
  if (!path) return false;
  int fd = bind_listener(*path);
  if (fd < 0 && errno == EADDRINUSE) {
    if (send_request(*path, PROBE)) return false;  // a live window holds the name
    ::unlink(path->c_str());
    fd = bind_listener(*path);
  }
  if (fd < 0) return false;
  listen_fd = fd;
  listen_path = *path;
  return true;
}

void withdraw() {
  if (listen_fd < 0) return;
  ::close(listen_fd);
  ::unlink(listen_path.c_str());
  listen_fd = -1;
  listen_path.clear();
}

bool exists(std::string_view class_name, std::string_view title) {
  const auto path = endpoint_path(class_name, title);
  return path && send_request(*path, PROBE);
}

bool request_front(std::string_view class_name, std::string_view title) {
  const auto path = endpoint_path(class_name, title);
  return path && send_request(*path, FRONT);
}

bool take_front_request() {
  if (listen_fd < 0) return false;
  bool front = false;
  for (;;) {
    const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) break;
    if (peer_is_this_user(fd)) {
      // The peer writes its byte right after connecting; a bounded wait covers the gap.
      pollfd p{fd, POLLIN, 0};
      char request = 0;
      if (::poll(&p, 1, 100) > 0 && ::read(fd, &request, 1) == 1 && request == FRONT) front = true;
    }
    ::close(fd);
  }
  return front;
}

}  // namespace dxsystem::host::instance
