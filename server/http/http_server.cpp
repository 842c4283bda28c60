// cpp-httplib glue. Two things the library fixes at its own build are set here instead: the
// listen backlog (5 in Debian's build, far too short for hundreds of clients connecting at once;
// the socket listens again with a longer one) and the worker count (a thread pool of our size).
#include "server/http/http_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "server/exchange/status.h"
#include "server/log.h"

namespace server {
namespace {

constexpr int LISTEN_BACKLOG = 1024;

thread_local std::chrono::steady_clock::time_point request_start;

std::string utc_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

// The path of a target for the log, without its query.
std::string logged_path(const httplib::Request& req) {
  if (req.target.empty()) return "-";
  return req.target.substr(0, req.target.find('?'));
}

}  // namespace

struct HttpServer::Impl {
  Site& site;
  ListenOptions options;
  httplib::Server http;
  std::atomic<int> listen_socket{-1};
};

HttpServer::HttpServer(Site& site, ListenOptions options) : impl_(new Impl{site, std::move(options), {}}) {
  httplib::Server& http = impl_->http;
  const std::size_t threads = impl_->options.threads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http.set_keep_alive_max_count(1);
  http.set_tcp_nodelay(true);
  http.set_read_timeout(5);
  http.set_write_timeout(5);
  http.set_payload_max_length(64 * 1024);
  http.set_socket_options([this](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    impl_->listen_socket = sock;
  });

  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    Request r{req.method, req.target, req.get_header_value("Content-Type"), req.body};
    Answer a = impl_->site.Handle(r);
    res.status = a.status;
    for (auto& [name, value] : a.headers) res.set_header(name, value);
    res.set_content(std::move(a.body), a.content_type);
  };
  // Every path, absolute form ("http://host/…") included, goes to the site's own routes.
  http.Get(R"([\s\S]*)", handle);
  http.Post(R"([\s\S]*)", handle);
  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    request_start = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // What the library answers by itself (a malformed request line, an unknown method) still
  // carries a status string the client can judge.
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty())
      res.set_content(std::string(START_MARKER) + std::string(status::BAD_REQUEST) + std::string(END_MARKER),
                      "text/plain");
  });
  http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    const auto now = std::chrono::steady_clock::now();
    const bool timed = request_start.time_since_epoch().count() != 0;
    const double ms = timed ? std::chrono::duration<double, std::milli>(now - request_start).count() : 0.0;
    request_start = {};
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.2fms", ms);
    LogLine(utc_now() + " " + (req.remote_addr.empty() ? "-" : req.remote_addr) + " " +
            (req.method.empty() ? "-" : req.method) + " " + logged_path(req) + " " + std::to_string(res.status) +
            " " + std::to_string(res.body.size()) + " " + duration);
  });
}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Bind() {
  httplib::Server& http = impl_->http;
  int port = impl_->options.port;
  if (port == 0) {
    port = http.bind_to_any_port(impl_->options.address);
    if (port < 0) throw std::runtime_error("cannot listen on " + impl_->options.address);
  } else if (!http.bind_to_port(impl_->options.address, port)) {
    throw std::runtime_error("cannot listen on " + impl_->options.address + ":" + std::to_string(port));
  }
  const int sock = impl_->listen_socket;
  if (sock >= 0) ::listen(sock, LISTEN_BACKLOG);
  return port;
}

void HttpServer::Run() { impl_->http.listen_after_bind(); }

void HttpServer::Stop() { impl_->http.stop(); }

}  // namespace server
