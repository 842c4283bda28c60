// The site on a real socket, through cpp-httplib: every answer says "Connection: close" and the
// connection closes after it (the game's client reads until the server closes), request lines in
// origin and absolute form reach the same routes, and one log line is written per request
// (time, address, method, path, status, bytes, duration).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "server/site.h"

namespace server {

struct ListenOptions {
  std::string address = "127.0.0.1";
  int port = 8040;  // 0: any free port
  std::size_t threads = 32;   // workers in all
  std::size_t listeners = 4;  // sockets sharing the port, each with its own accept thread
};

class HttpServer {
 public:
  HttpServer(Site& site, ListenOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; returns the port. Throws std::runtime_error when the address is taken.
  int Bind();
  // Serves until Stop (from any thread or a signal watcher).
  void Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
