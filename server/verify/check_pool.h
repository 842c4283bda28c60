// Demo checks in child processes. The rules keep their state in process-wide variables, so a
// process replays one demo at a time; a pool of checker processes lets a server check as many
// demos at once as it has checkers, each checker replaying one at a time.
//
// The pool forks one spawner at construction, while the server has no thread yet (a fork after
// threads exist copies locks other threads may hold); the spawner stays single-threaded and forks
// every checker, at start-up and whenever one has to be replaced, handing the server its end of
// a fresh socket pair. Messages are whole datagrams (SOCK_SEQPACKET) of bounded size: a demo file
// one way, a verdict the other. A checker that dies, answers out of form or overruns the time
// limit is killed and replaced, and the demo it held gets an unchecked verdict (a failure status,
// never an acceptance). Checkers ignore SIGINT and SIGTERM, as the server's threads do, and end
// when the server closes their socket; the spawner also ends when the server dies.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/verify/demo_check.h"

namespace server {

class DemoCheckPool final : public DemoChecker {
 public:
  // What a checker runs on each file, in its own process (CheckDemo on the server's packs).
  using Procedure = std::function<DemoVerdict(std::string_view file)>;
  struct Settings {
    std::size_t checkers = 4;
    std::size_t max_waiting = 64;                  // demos waiting for a checker; beyond: busy
    std::chrono::milliseconds time_limit{20000};   // for one check, the longest replay included
  };

  // Forks the spawner and starts the checkers. Call it before the process starts any thread.
  // Throws std::runtime_error when the spawner cannot be started.
  DemoCheckPool(Procedure check, Settings settings);
  ~DemoCheckPool() override;
  DemoCheckPool(const DemoCheckPool&) = delete;
  DemoCheckPool& operator=(const DemoCheckPool&) = delete;

  // A file above DEMO_UPLOAD_LIMIT is refused here and never travels.
  std::optional<DemoVerdict> Check(std::string file) override;

  // The checkers started so far, replacements included (for the log and the tests).
  std::size_t started() const;

 private:
  struct Checker {
    int socket = -1;  // -1: none (it could not be started)
    pid_t pid = 0;
  };
  Checker spawn();
  void shut();
  DemoVerdict exchange(Checker& c, const std::string& file);

  const Settings settings_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<Checker> checkers_;
  std::vector<std::size_t> free_;  // indices of the checkers no request holds
  std::size_t waiting_ = 0;
  std::size_t started_ = 0;

  std::mutex spawn_mutex_;
  int spawner_socket_ = -1;
  pid_t spawner_ = 0;
};

}  // namespace server
