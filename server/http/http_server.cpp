// cpp-httplib glue. The library accepts connections on one thread and hands each to a worker; on
// a busy machine that hand-off bounds the whole server, so several listeners share the port
// (SO_REUSEPORT: the kernel spreads new connections over them), each with its own accept thread
// and a share of the workers. Two things the library fixes at its own build are set here: the
// listen backlog (5 in Debian's build, far too short for hundreds of clients connecting at once;
// each socket listens again with a longer one) and the worker count (thread pools of our size).
#include "server/http/http_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>
#include <vector>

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

struct Listener {
  httplib::Server http;
  std::atomic<int> socket{-1};
  std::atomic<int> state{0};  // 0 not started, 1 entering or in its accept loop, 2 ended
};

void configure(Listener& l, Site& site, std::size_t threads) {
  httplib::Server& http = l.http;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http.set_keep_alive_max_count(1);
  http.set_tcp_nodelay(true);
  http.set_read_timeout(5);
  http.set_write_timeout(5);
  http.set_payload_max_length(64 * 1024);
  http.set_socket_options([&l](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    l.socket = sock;
  });

  auto handle = [&site](const httplib::Request& req, httplib::Response& res) {
    Request r{req.method, req.target, req.get_header_value("Content-Type"), req.body};
    Answer a = site.Handle(r);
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

}  // namespace

struct HttpServer::Impl {
  Site& site;
  ListenOptions options;
  std::vector<std::unique_ptr<Listener>> listeners;
  std::atomic<bool> stopped{false};

  void listen(Listener& l) {
    l.state = 1;
    if (!stopped) l.http.listen_after_bind();
    l.state = 2;
  }
};

HttpServer::HttpServer(Site& site, ListenOptions options) : impl_(new Impl{site, std::move(options), {}}) {
  const std::size_t n = std::max<std::size_t>(1, std::min(impl_->options.listeners, impl_->options.threads));
  for (std::size_t i = 0; i < n; ++i) {
    impl_->listeners.push_back(std::make_unique<Listener>());
    // The workers shared out, the first listeners taking what does not divide.
    const std::size_t threads = impl_->options.threads / n + (i < impl_->options.threads % n ? 1 : 0);
    configure(*impl_->listeners.back(), site, threads);
  }
}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Bind() {
  const std::string& address = impl_->options.address;
  int port = impl_->options.port;
  for (auto& l : impl_->listeners) {
    // The first listener finds the port when any will do; the others join it.
    if (port == 0) {
      port = l->http.bind_to_any_port(address);
      if (port < 0) throw std::runtime_error("cannot listen on " + address);
    } else if (!l->http.bind_to_port(address, port)) {
      throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
    }
    if (l->socket >= 0) ::listen(l->socket, LISTEN_BACKLOG);
  }
  return port;
}

void HttpServer::Run() {
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < impl_->listeners.size(); ++i)
    others.emplace_back([this, l = impl_->listeners[i].get()] { impl_->listen(*l); });
  impl_->listen(*impl_->listeners.front());
  // One listener ending (Stop, or a failed socket) ends them all.
  Stop();
  for (auto& t : others) t.join();
}

void HttpServer::Stop() {
  impl_->stopped = true;
  for (auto& l : impl_->listeners) {
    // A listener on its way into its accept loop is waited for: stopping it before it runs would
    // do nothing, and it would then never end.
    while (l->state == 1 && !l->http.is_running()) std::this_thread::yield();
    l->http.stop();
  }
}

}  // namespace server
