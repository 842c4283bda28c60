// tumblix-server: the reference web server for the online exchanges.
//
//   tumblix-server [--port N] [--listen ADDR] --data DIR --packs GAMEFOLDER [--store CONNINFO]
//                  [--threads N] [--listeners N] [--checkers N] [--latest-build bNNN] [--port-file FILE]
//                  [--quiet]
//
// DIR holds the database (tumblix.db) and the skins the skins page offers (DIR/skins/); it is
// created when missing. With --store (a libpq connection string, "postgresql://…"), the state
// lives in that PostgreSQL database instead, which several server processes can share.
// GAMEFOLDER is a game folder whose level packs the demo check replays against, in --checkers
// child processes (one replay at a time each; by default one per core it may run on, at most 8).
// The first line on standard output says where it listens; --port 0 takes a free port, and
// --port-file writes the port to a file once the socket listens. SIGINT and SIGTERM stop it.
// Exit codes: 0 stopped by a signal, 1 a start-up failure, 64 a usage error.
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "server/http/http_server.h"
#include "server/log.h"
#include "server/services.h"
#include "server/site.h"
#include "server/verify/check_pool.h"

namespace {

using namespace server;

int usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "tumblix-server: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: tumblix-server [--port N] [--listen ADDR] --data DIR --packs GAMEFOLDER [--store CONNINFO]\n"
               "                      [--threads N] [--listeners N] [--checkers N] [--latest-build bNNN]\n"
               "                      [--port-file FILE] [--quiet]\n");
  return 64;
}

// One checker per core this process may run on (an operator may have pinned it), at most 8.
std::size_t default_checkers() {
  cpu_set_t set;
  const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::clamp<std::size_t>(static_cast<std::size_t>(cores), 1, 8);
}

struct Options {
  ListenOptions listen;
  std::string data, packs, port_file, store;
  std::string latest_build = "b138";
  std::size_t checkers = default_checkers();
  bool quiet = false;
};

bool number(std::string_view s, long lo, long hi, long& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

int run(const Options& o) {
  // Signals are taken by one thread with sigwait; every other thread has them blocked.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  SetLogEnabled(!o.quiet);
  const std::filesystem::path data(o.data);
  std::filesystem::create_directories(data / "skins");
  PackShelf packs = LoadPackShelf(o.packs);
  // The checkers are forked first, while this process has no other thread (the stores start some).
  DemoCheckPool checks([&packs](std::string_view file) { return CheckDemo(file, packs); },
                       DemoCheckPool::Settings{.checkers = o.checkers});
  // The connection string may hold a password: it is never logged or shown.
  std::unique_ptr<Store> store =
      o.store.empty() ? OpenSqliteStore((data / "tumblix.db").string()) : OpenPostgresStore(o.store, true);
  Services services{*store, checks, packs, SiteSettings{data / "skins", o.latest_build}};
  Site site(services);
  HttpServer http(site, o.listen);
  const int port = http.Bind();
  std::printf("tumblix-server: listening on %s:%d\n", o.listen.address.c_str(), port);
  std::fflush(stdout);
  if (!o.port_file.empty()) {
    const std::string text = std::to_string(port) + "\n";
    assets::write_os_file_atomic(o.port_file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  LogLine("tumblix-server: " + std::to_string(packs.size()) + " level packs from " + o.packs + ", " +
          std::to_string(checks.started()) + " demo checkers, store " +
          (o.store.empty() ? (data / "tumblix.db").string() : std::string("PostgreSQL")));

  std::thread watcher([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    LogLine(std::string("tumblix-server: stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
    http.Stop();
  });
  http.Run();
  // Run also ends when the listening socket fails; the watcher then still waits for a signal.
  pthread_kill(watcher.native_handle(), SIGTERM);
  watcher.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (i + 1 >= argc) return usage("missing value after " + std::string(flag));
    const std::string value = argv[++i];
    long n = 0;
    if (flag == "--port") {
      if (!number(value, 0, 65535, n)) return usage("--port takes 0 … 65535");
      o.listen.port = static_cast<int>(n);
    } else if (flag == "--listen") {
      o.listen.address = value;
    } else if (flag == "--threads") {
      if (!number(value, 1, 1024, n)) return usage("--threads takes 1 … 1024");
      o.listen.threads = static_cast<std::size_t>(n);
    } else if (flag == "--listeners") {
      if (!number(value, 1, 64, n)) return usage("--listeners takes 1 … 64");
      o.listen.listeners = static_cast<std::size_t>(n);
    } else if (flag == "--checkers") {
      if (!number(value, 1, 64, n)) return usage("--checkers takes 1 … 64");
      o.checkers = static_cast<std::size_t>(n);
    } else if (flag == "--data") {
      o.data = value;
    } else if (flag == "--packs") {
      o.packs = value;
    } else if (flag == "--store") {
      o.store = value;
    } else if (flag == "--latest-build") {
      o.latest_build = value;
    } else if (flag == "--port-file") {
      o.port_file = value;
    } else {
      return usage("unknown option " + std::string(flag));
    }
  }
  if (o.data.empty() || o.packs.empty()) return usage("--data and --packs are needed");
  try {
    return run(o);
  } catch (const assets::IoError& e) {
    std::fprintf(stderr, "tumblix-server: %s\n", assets::io_error_message(e).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tumblix-server: %s\n", e.what());
  }
  return 1;
}
