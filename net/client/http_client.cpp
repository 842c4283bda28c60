// The calling thread's half of the client: the connection, the request's path and query, the
// waiting loop that keeps the window alive, the report of the outcome, the cancel, and what the
// library's unload must release. The boot log traces of requests and answers are written here, on
// the thread that owns the log.
#include "net/client/http_client.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "assets/config/online_settings.h"
#include "net/client/client_state.h"
#include "net/client/proxy_setting.h"
#include "net/client/socket_link.h"
#include "net/client/trace_redaction.h"
#include "platform/bootlog/boot_log.h"

namespace net {

namespace {

void no_text(std::string_view) {}
void yield_idle() { std::this_thread::yield(); }

detail::ClientState state;

// The library's unload: a request still in flight is cancelled and its worker joined, and the
// socket of the last exchange is closed. POSIX sockets need nothing started at load.
struct UnloadSockets {
  ~UnloadSockets() {
    if (state.worker.joinable()) StopTransfer();
    detail::close_socket(state.socket_fd);
    state.socket_fd = -1;
  }
} unload_sockets;

void say(std::string_view text) { MessageSink(text); }

void log_bytes(std::span<const std::uint8_t> bytes) {
  dxsystem::log_text(TraceableText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

// Where the proxy setting points, for a connection to `server`.
void find_proxy(std::string_view server_host) {
  const assets::OnlineSettings settings = assets::ReadOnlineSettings();
  for (const std::string& problem : settings.problems) dxsystem::log_line("online settings: " + problem);
  const auto value = ChooseProxyValue(settings.proxy, std::getenv("http_proxy"), std::getenv("no_proxy"), server_host);
  state.proxy_in_use = value.has_value();
  state.proxy_host.clear();
  state.proxy_port = 0;
  if (state.proxy_in_use) {
    const ProxyTarget target = ParseProxyValue(*value);
    state.proxy_host = target.host;
    state.proxy_port = target.port;
  }
}

}  // namespace

TextSink MessageSink = no_text;
TextSink ProgressSink = no_text;
IdleProc IdleProcedure = yield_idle;

namespace detail {
ClientState& client() { return state; }
}  // namespace detail

void OpenConnection(std::string_view server) {
  if (state.worker.joinable()) state.worker.join();
  const auto address = assets::SplitServerAddress(server);
  find_proxy(address ? std::string_view(address->host) : server);
  // Named at once, so that the failure lines name the server even when it was never reached.
  state.server_host_name = std::string(server.substr(0, 255));
  state.connection_used = false;
  state.address_known = false;
  say("connetcting to server...");

  int fd;
  {
    const std::lock_guard lock(state.socket_mutex);
    detail::close_socket(state.socket_fd);
    state.socket_fd = fd = detail::make_stream_socket();
  }
  if (fd < 0) {
    say("socket creation error");
    return;
  }
  std::string host;
  std::uint16_t port = 0;
  if (!address) {
    // Not a server address: nothing is contacted.
  } else if (state.proxy_in_use) {
    host = state.proxy_host;
    port = state.proxy_port;
  } else {
    host = address->host;
    port = address->port;
  }
  // An unresolved name is never turned into 0.0.0.0, which would reach this machine.
  const auto resolved = port != 0 ? detail::resolve_ipv4(host) : std::nullopt;
  if (resolved) {
    state.server_address = detail::socket_address(*resolved, port);
    state.address_known = true;
  }
  if (!state.address_known || !detail::connect_socket(fd, state.server_address)) {
    say("cannot connect to server");
    return;
  }
  say("...done");
}

void SetRequestPath(std::string_view path) {
  state.request_path = std::string(path.substr(0, 255));
  state.query.clear();
  state.query_overflow = false;
}

void AppendQueryText(std::string_view text) { AppendQueryBytes(text.data(), static_cast<std::uint32_t>(text.size())); }

void AppendQueryBytes(const void* data, std::uint32_t count) {
  if (state.query.size() + count > QUERY_CAPACITY) {
    // Nothing is written past the buffer; the request then fails to send.
    state.query_overflow = true;
    return;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  state.query.insert(state.query.end(), bytes, bytes + count);
}

std::int32_t ExecuteRequest() {
  dxsystem::log_text("exec_ss:");
  log_bytes(state.query);
  dxsystem::log_end_line();

  if (state.worker.joinable()) state.worker.join();
  state.stop_requested.store(false);
  state.status.store(NET_NOT_SENT);
  // Busy is set before the thread exists, so the wait cannot end before the worker has run.
  state.busy.store(true);
  try {
    state.worker = std::thread(detail::run_request);
  } catch (const std::system_error&) {
    state.busy.store(false);
  }
  while (state.busy.load()) IdleProcedure();
  if (state.worker.joinable()) state.worker.join();

  switch (state.status.load()) {
    case NET_ANSWERED:
      break;
    case NET_STOPPED:
      MessageSink("User terminated.");
      return 1;
    default:
      MessageSink("Can not connect to");
      MessageSink(state.server_host_name);
      MessageSink("Please, check your Internet");
      MessageSink("settings and try again.");
      return 1;
  }
  dxsystem::log_text("Begin neshtayk:");
  log_bytes(std::span(state.answer).first(ANSWER_TRACE_SIZE));
  dxsystem::log_text("END neshtayk:");
  dxsystem::log_end_line();
  return 0;
}

std::string TraceableText(std::string_view text) { return RedactSessionIds(state.request_path, text); }

std::span<const std::uint8_t> AnswerBytes() { return std::span(state.answer).first(state.answer_length); }
std::uint32_t AnswerLength() { return state.answer_length; }

void StopTransfer() {
  state.busy.store(false);
  state.status.store(NET_STOPPED);
  if (!state.worker.joinable()) return;
  state.stop_requested.store(true);
  {
    const std::lock_guard lock(state.socket_mutex);
    detail::shut_socket_down(state.socket_fd);
  }
  state.worker.join();
}

std::int32_t TransferStatus() { return state.status.load(); }
bool ProxyInUse() { return state.proxy_in_use; }
std::string ProxyHost() { return state.proxy_host; }
std::uint16_t ProxyPort() { return state.proxy_port; }
std::string ServerHostName() { return state.server_host_name; }

}  // namespace net
