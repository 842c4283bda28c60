// The checker processes: the spawner's loop, a checker's loop, the verdict's datagram, and the
// server's side that hands a demo to a free checker and waits for its answer.
#include "server/verify/check_pool.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

// The first byte of a message tells its kind; a receiver refuses a demo or verdict with another
// tag.
constexpr char DEMO_TAG = 'D', SPAWN_TAG = 'S', VERDICT_TAG = 'V';
constexpr std::size_t TEXT_LIMIT = 1024;  // of each text a verdict carries (the player, the reason)
// Tag and flag, six 4-byte numbers, and two texts with 2-byte lengths: 2 + 24 + 2052 = 2078 bytes.
constexpr std::size_t VERDICT_LIMIT = 2 + 6 * 4 + 2 * (2 + TEXT_LIMIT);
constexpr int SPAWN_WAIT_MS = 5000;

// Marks a demo that got no verdict, as opposed to one found invalid. The flag is set on the
// server's side and does not travel in the datagram.
DemoVerdict unchecked(std::string why) {
  DemoVerdict v;
  v.unchecked = true;
  v.reason = std::move(why);
  return v;
}

// The verdict as one datagram: the tag, the valid flag, six numbers (little-endian), and the two
// texts with their lengths.
std::string encode(const DemoVerdict& v) {
  std::string m;
  m.push_back(VERDICT_TAG);
  m.push_back(v.valid ? 1 : 0);
  // The order must match the list in decode. The lowest byte goes first: 0x01020304 is sent as 04
  // 03 02 01.
  for (std::uint32_t n : {v.pack_id, v.level, v.score, v.removal_points, v.frames, v.score_limit})
    for (int k = 0; k < 4; ++k) m.push_back(static_cast<char>(n >> (8 * k) & 0xFF));
  for (const std::string* text : {&v.player, &v.reason}) {
    // Longer texts are cut, since decode refuses a length above the limit. A length of 300 is sent
    // as 0x2C, 0x01.
    const std::size_t n = std::min(text->size(), TEXT_LIMIT);
    m.push_back(static_cast<char>(n & 0xFF));
    m.push_back(static_cast<char>(n >> 8));
    m.append(*text, 0, n);
  }
  return m;
}

std::optional<DemoVerdict> decode(std::string_view m) {
  std::size_t at = 0;
  auto byte = [&]() -> std::uint32_t { return static_cast<std::uint8_t>(m[at++]); };
  // The size is tested first, so the tag, the flag and the six numbers can be read without further
  // checks.
  if (m.size() < 2 + 6 * 4 || byte() != static_cast<std::uint8_t>(VERDICT_TAG)) return std::nullopt;
  DemoVerdict v;
  const std::uint32_t flag = byte();
  if (flag > 1) return std::nullopt;
  v.valid = flag == 1;
  for (std::uint32_t* n : {&v.pack_id, &v.level, &v.score, &v.removal_points, &v.frames, &v.score_limit}) {
    *n = 0;
    for (int k = 0; k < 4; ++k) *n |= byte() << (8 * k);
  }
  for (std::string* text : {&v.player, &v.reason}) {
    if (m.size() - at < 2) return std::nullopt;
    const std::size_t n = byte() | byte() << 8;
    if (n > TEXT_LIMIT || m.size() - at < n) return std::nullopt;
    text->assign(m.substr(at, n));
    at += n;
  }
  // Bytes left over after the second text make the whole datagram invalid.
  if (at != m.size()) return std::nullopt;
  return v;
}

// A Ctrl-C in the terminal reaches the whole process group. The helpers ignore it and end when the
// server closes its sockets, so checks under way can finish. Forked checkers inherit these
// settings.
void ignore_stop_signals() {
  signal(SIGINT, SIG_IGN);
  signal(SIGTERM, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
}

// A checker: one demo in, one verdict out, until the server closes the socket.
[[noreturn]] void checker_main(int socket, const DemoCheckPool::Procedure& check) {
  // The spawner ignores SIGCHLD and a fork inherits that; the default lets code run by the check
  // wait for its own children.
  signal(SIGCHLD, SIG_DFL);
  std::string buffer(DEMO_UPLOAD_LIMIT + 2, '\0');
  for (;;) {
    // MSG_TRUNC: the datagram's real length, so that an oversized one is seen as such.
    const ssize_t n = recv(socket, buffer.data(), buffer.size(), MSG_TRUNC);
    // The server closed its end. _exit skips the exit handlers and buffered output copied from the
    // server by the fork.
    if (n == 0) _exit(0);
    if (n < 0) {
      if (errno == EINTR) continue;
      _exit(1);
    }
    DemoVerdict v;
    if (buffer[0] != DEMO_TAG) {
      v.reason = "the check's request is out of form";
    } else if (static_cast<std::size_t>(n) > buffer.size()) {
      v.reason = "larger than 50,001 bytes";
    } else {
      // An exception becomes a verdict with a reason, so the checker survives it and serves the
      // next demo.
      try {
        v = check(std::string_view(buffer.data() + 1, static_cast<std::size_t>(n) - 1));
      } catch (const std::exception& e) {
        v = DemoVerdict{};
        v.reason = std::string("the check failed: ") + e.what();
      } catch (...) {
        v = DemoVerdict{};
        v.reason = "the check failed";
      }
    }
    const std::string m = encode(v);
    if (send(socket, m.data(), m.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(m.size())) _exit(1);
  }
}

// Sends a checker's process ID, and its socket's server end when there is one.
bool send_checker(int control, pid_t pid, int socket) {
  // Sent even when no checker was started: an ID of -1 without a socket tells spawn() of the
  // failure.
  std::int32_t id = pid;
  iovec io{&id, sizeof id};
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))];
  if (socket >= 0) {
    msg.msg_control = space;
    msg.msg_controllen = sizeof space;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    // SCM_RIGHTS makes the kernel open a duplicate of the descriptor in the server; the sender's
    // copy remains and must be closed separately.
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &socket, sizeof(int));
  }
  return sendmsg(control, &msg, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof id);
}

// The spawner: forks a checker for each request of the server; ends with the server.
[[noreturn]] void spawner_main(int control, pid_t server, const DemoCheckPool::Procedure& check) {
  // Linux ties this signal to the thread that forked, so the thread that builds the pool must
  // outlive it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Catches a server that died between the fork and the prctl, when the signal would never come.
  if (getppid() != server) _exit(0);
  ignore_stop_signals();
  signal(SIGCHLD, SIG_IGN);  // checkers that end are reaped by the system
  for (;;) {
    char request = 0;
    const ssize_t n = recv(control, &request, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(0);
    int pair[2];
    pid_t pid = -1;
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) == 0) {
      pid = fork();
      if (pid == 0) {
        close(control);
        // A copy of the server's end left open here would keep the checker from seeing the server
        // close it.
        close(pair[0]);
        checker_main(pair[1], check);
      }
      // With the checker holding the sole copy of its end, its death shows as end of file on the
      // server's side.
      close(pair[1]);
      if (pid < 0) close(pair[0]);
    }
    const bool sent = send_checker(control, pid, pid > 0 ? pair[0] : -1);
    // The server has its duplicate by now. A copy kept here would keep the checker alive after the
    // server closed its own, and later checkers would inherit it.
    if (pid > 0) close(pair[0]);
    if (!sent) _exit(1);
  }
}

}  // namespace

// Forks the spawner, then asks it for the checkers. Later replacements also come from the spawner,
// which holds just the one thread its fork copied, and not from a server with threads running.
DemoCheckPool::DemoCheckPool(Procedure check, Settings settings) : settings_(settings) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
    throw std::runtime_error(std::string("demo checkers: socketpair: ") + std::strerror(errno));
  // Taken before the fork, for the spawner to compare with its parent.
  const pid_t server = getpid();
  spawner_ = fork();
  if (spawner_ < 0) {
    close(pair[0]);
    close(pair[1]);
    throw std::runtime_error(std::string("demo checkers: fork: ") + std::strerror(errno));
  }
  if (spawner_ == 0) {
    close(pair[0]);
    spawner_main(pair[1], server, check);
  }
  close(pair[1]);
  spawner_socket_ = pair[0];
  const std::size_t n = std::max<std::size_t>(1, settings_.checkers);
  for (std::size_t i = 0; i < n; ++i) {
    checkers_.push_back(spawn());
    free_.push_back(i);
  }
  // One failed start does not stop the pool: Check tries again for an empty place. If the first
  // place is empty the constructor gives up, and it must clean up itself, as no destructor runs
  // after its throw.
  if (checkers_.front().socket < 0) {
    shut();
    throw std::runtime_error("demo checkers: no checker process could be started");
  }
}

DemoCheckPool::~DemoCheckPool() { shut(); }

// Sockets are closed before the wait, or the spawner would never end and waitpid would hang.
// Closed members are set to -1 or 0, so a second call does nothing. No Check may be running.
void DemoCheckPool::shut() {
  // Closing its socket ends a checker; closing the spawner's ends the spawner.
  for (Checker& c : checkers_)
    if (c.socket >= 0) close(std::exchange(c.socket, -1));
  if (spawner_socket_ >= 0) close(std::exchange(spawner_socket_, -1));
  if (spawner_ > 0) waitpid(std::exchange(spawner_, 0), nullptr, 0);
}

std::size_t DemoCheckPool::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

// Asks the spawner for one checker and waits for the answer, one caller at a time so that answers
// match requests. A failure returns a Checker without a socket.
DemoCheckPool::Checker DemoCheckPool::spawn() {
  std::lock_guard lock(spawn_mutex_);
  if (spawner_socket_ < 0) return {};
  // A spawner that fails to answer in time is given up: a late answer would be taken for the next.
  auto give_up = [&] {
    // The spawner is reaped in shut(), so its ID is still its own here. Giving up is final: later
    // calls find the socket closed and return at once.
    kill(spawner_, SIGKILL);
    close(spawner_socket_);
    spawner_socket_ = -1;
    return Checker{};
  };
  if (send(spawner_socket_, &SPAWN_TAG, 1, MSG_NOSIGNAL) != 1) return give_up();
  pollfd p{spawner_socket_, POLLIN, 0};
  int ready;
  do ready = poll(&p, 1, SPAWN_WAIT_MS);
  while (ready < 0 && errno == EINTR);
  if (ready <= 0) return give_up();

  std::int32_t pid = 0;
  iovec io{&pid, sizeof pid};
  alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))];
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  msg.msg_control = space;
  msg.msg_controllen = sizeof space;
  const ssize_t n = recvmsg(spawner_socket_, &msg, MSG_CMSG_CLOEXEC);
  if (n != static_cast<ssize_t>(sizeof pid)) return give_up();
  int socket = -1;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS && c->cmsg_len == CMSG_LEN(sizeof(int)))
      std::memcpy(&socket, CMSG_DATA(c), sizeof(int));
  if (pid <= 0 || socket < 0) {
    if (socket >= 0) close(socket);
    return {};  // the spawner could not fork this time
  }
  // Taken while spawn_mutex_ is held. Check releases mutex_ before it calls spawn, so the two are
  // never locked in the opposite order.
  std::lock_guard count(mutex_);
  ++started_;
  return {socket, pid};
}

DemoVerdict DemoCheckPool::exchange(Checker& c, const std::string& file) {
  // Drops the checker and leaves c without a socket, which tells Check to replace it. With alive
  // false nothing is killed: the ended process is reaped by the system and its ID may already
  // belong to another.
  auto lost = [&](std::string why, bool alive) {
    if (alive) kill(c.pid, SIGKILL);
    close(c.socket);
    c = {};
    return unchecked("the checker " + why);
  };
  std::string request;
  request.reserve(file.size() + 1);
  request.push_back(DEMO_TAG);
  request += file;
  if (send(c.socket, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
    return lost(std::string("could not be reached: ") + std::strerror(errno), true);

  // The deadline is fixed once, so interrupted waits do not lengthen it.
  const auto deadline = Clock::now() + settings_.time_limit;
  for (;;) {
    // Rounded up, so 0.4 ms left waits 1 ms instead of counting as expired.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return lost("took longer than " + std::to_string(settings_.time_limit.count()) + " ms", true);
    pollfd p{c.socket, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready > 0) break;
    if (ready < 0 && errno != EINTR) return lost(std::string("could not be waited for: ") + std::strerror(errno), true);
  }
  // MSG_TRUNC below reports a datagram's real length, so an oversized answer is refused before its
  // length is used on this buffer.
  char answer[VERDICT_LIMIT + 1];
  const ssize_t n = recv(c.socket, answer, sizeof answer, MSG_TRUNC | MSG_DONTWAIT);
  if (n == 0) return lost("ended during the check", false);
  if (n < 0) return lost(std::string("could not be read: ") + std::strerror(errno), true);
  if (static_cast<std::size_t>(n) > VERDICT_LIMIT) return lost("answered out of form", true);
  std::optional<DemoVerdict> v = decode(std::string_view(answer, static_cast<std::size_t>(n)));
  if (!v) return lost("answered out of form", true);
  return std::move(*v);
}

std::optional<DemoVerdict> DemoCheckPool::Check(std::string file) {
  if (file.size() > DEMO_UPLOAD_LIMIT) {
    DemoVerdict v;
    v.reason = "larger than 50,001 bytes";
    return v;
  }
  std::size_t at = 0;
  Checker c;
  {
    std::unique_lock lock(mutex_);
    if (free_.empty()) {
      // Counts waiting calls, not running ones: with two checkers and max_waiting 3, a sixth
      // concurrent call gets nullopt at once.
      if (waiting_ >= settings_.max_waiting) return std::nullopt;
      ++waiting_;
      freed_.wait(lock, [&] { return !free_.empty(); });
      --waiting_;
    }
    // While the index is out of free_, no other call touches this place, so the exchange can run
    // without the mutex.
    at = free_.back();
    free_.pop_back();
    c = checkers_[at];
  }
  // A place whose checker was lost gets a new one before it serves, or after it failed.
  if (c.socket < 0) c = spawn();
  DemoVerdict v;
  if (c.socket < 0) {
    v = unchecked("no checker process could be started");
  } else {
    v = exchange(c, file);
    // The replacement serves the next demo; this one keeps its unchecked verdict and is not tried
    // again.
    if (c.socket < 0) c = spawn();
  }
  {
    // The place goes back even without a checker, so a waiting call still gets its turn and tries
    // to start one.
    std::lock_guard lock(mutex_);
    checkers_[at] = c;
    free_.push_back(at);
  }
  freed_.notify_one();
  return v;
}

}  // namespace server
