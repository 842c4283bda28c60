// The client's side of the wire on POSIX sockets.
#include "tests/server/wire_client.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

namespace wire_client {
namespace {

// Bytes per part in both directions; a shorter part, possibly an empty one, is the last.
constexpr std::size_t PART = 2048;
constexpr std::string_view START = "[[=-=]]", END = "[[-=-]]";

bool begins(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

// The target goes in as it stands, with no escaping, since Upload puts raw file bytes into it.
std::string RequestBytes(std::string_view host, std::string_view target, bool proxy) {
  std::string r = "GET ";
  if (proxy) r.append("http://").append(host);
  r.append(target).append(" HTTP/1.1\r\n");
  if (!proxy) r.append("Host: ").append(host).append("\r\n");
  r.append("\r\n");
  return r;
}

std::optional<std::string> Exchange(const Endpoint& to, std::string_view request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return std::nullopt;
  // The timeouts hold for each send or receive, not for the exchange as a whole: an answer that
  // trickles in can take longer than 10 s.
  timeval timeout{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(to.port));
  // inet_pton reads numeric IPv4 addresses only, so a name such as "localhost" ends here as
  // nullopt.
  if (::inet_pton(AF_INET, to.host.c_str(), &addr.sin_addr) != 1 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  std::size_t sent = 0;
  while (sent < request.size()) {
    // send may take only some of the bytes, so the loop goes on from sent. MSG_NOSIGNAL turns a
    // peer that has closed into an error return; without it SIGPIPE would by default end the
    // process.
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      ::close(fd);
      return std::nullopt;
    }
    sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  char buffer[8192];
  // A return of 0 means the server has closed, and only that completes an answer. If the
  // connection stays open, the timeout ends the wait and what had arrived is dropped.
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n == 0) break;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

std::string StatusOf(std::string_view answer) {
  const std::size_t start = answer.find(START), end = answer.find(END);
  // An end marker that comes before the start marker is over counts as none. For
  // "[[=-=]]####0[[-=-]]" start is 0 and end is 12, which gives the five characters from 7.
  if (start == std::string_view::npos || end == std::string_view::npos || end < start + START.size()) return "";
  return std::string(answer.substr(start + START.size(), end - start - START.size()));
}

std::optional<std::size_t> DataStart(std::string_view answer) {
  const std::size_t start = answer.find(START);
  if (start == std::string_view::npos) return std::nullopt;
  return start + START.size();
}

bool WellFormed(std::string_view answer, std::string* why) {
  auto no = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (!begins(answer, "HTTP/1.1 ")) return no("no HTTP/1.1 status line");
  const std::size_t blank = answer.find("\r\n\r\n");
  if (blank == std::string_view::npos) return no("no end of the headers");
  // The slice keeps the CRLF of the last header line, so "Connection: close" is found in last
  // place too.
  const std::string_view headers = answer.substr(0, blank + 2);
  if (headers.find("\r\nConnection: close\r\n") == std::string_view::npos) return no("no \"Connection: close\"");
  const std::size_t length = headers.find("\r\nContent-Length: ");
  if (length == std::string_view::npos) return no("no Content-Length");
  const std::size_t body = answer.size() - blank - 4;
  // 18 is the length of the name searched for, with its leading CRLF and trailing space; strtoul
  // stops at the CR after the digits. The copy supplies the terminating NUL that a view lacks.
  if (std::strtoul(std::string(headers.substr(length + 18, 12)).c_str(), nullptr, 10) != body)
    return no("a Content-Length that is not the body's length");
  return true;
}

bool Client::fail(std::string why) {
  error = std::move(why);
  return false;
}

std::optional<std::string> Client::Get(const std::string& target, const char* kind) {
  const auto start = std::chrono::steady_clock::now();
  const Endpoint& to = next();
  std::optional<std::string> answer = Exchange(to, RequestBytes(to.host, target, proxy_));
  // Timed before the answer is judged, so failed requests appear in timings too.
  timings.push_back({kind, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), start});
  std::string why;
  if (!answer) {
    fail("no answer to " + target.substr(0, 48));
  } else if (!WellFormed(*answer, &why)) {
    fail(why + " in the answer to " + target.substr(0, 48));
    return std::nullopt;
  }
  return answer;
}

std::string Client::Upload(std::string_view bytes) {
  auto step = [&](const std::string& target, std::string_view expected, std::string* status) {
    const auto answer = Get(target, "upload");
    if (!answer) return false;
    *status = StatusOf(*answer);
    if (!begins(*status, expected)) return fail("\"" + *status + "\" to " + target.substr(0, 40));
    return true;
  };
  std::string status;
  if (!step("/work/putfile.cgi?ID", "###", &status)) return "";
  const std::string id = status.substr(3);
  // The first short part ends the loop: 4096 bytes go as 2048, 2048 and an empty part, and an
  // empty input as one empty part.
  for (std::size_t at = 0;; at += PART) {
    const std::string_view part = bytes.substr(std::min(at, bytes.size()), PART);
    if (!step("/work/putfile.cgi?ID=" + id + "&DATA=" + std::string(part), "####0", &status)) return "";
    if (part.size() < PART) break;
  }
  if (!step("/work/putfile.cgi?ID=" + id + "&END=1", "####", &status)) return "";
  return id;
}

std::optional<std::string> Client::Download(const std::string& file_id) {
  const auto opened = Get("/work/getfile.cgi?ID=" + file_id, "download");
  const std::string status = opened ? StatusOf(*opened) : "";
  if (!begins(status, "####")) {
    fail("download opened with \"" + status + "\"");
    return std::nullopt;
  }
  const std::size_t size = std::strtoul(status.c_str() + 4, nullptr, 10);
  std::string bytes;
  // Parts count from 1 and the last is the remainder: 5000 bytes come as 2048, 2048 and 904. For
  // 4096 a third part is still asked for and adds nothing.
  for (std::size_t k = 1; k <= size / PART + 1; ++k) {
    const auto answer = Get("/work/getfile.cgi?ID=" + file_id + "&PART=" + std::to_string(k), "download");
    const auto start = answer ? DataStart(*answer) : std::nullopt;
    const std::size_t n = k <= size / PART ? PART : size % PART;
    // The data is cut by its known length and not by the end marker, which the file's own bytes
    // may contain.
    if (!start || answer->size() < *start + n) {
      fail("part " + std::to_string(k) + " without its data (\"" + (answer ? StatusOf(*answer) : "") + "\")");
      return std::nullopt;
    }
    bytes.append(*answer, *start, n);
  }
  const auto closed = Get("/work/getfile.cgi?ID=" + file_id + "&TERMINATE=1", "download");
  if (!closed || !begins(StatusOf(*closed), "####0")) {
    fail("download not closed (\"" + (closed ? StatusOf(*closed) : "") + "\")");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace wire_client
