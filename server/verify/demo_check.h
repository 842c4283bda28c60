// The check a demo must pass before it enters the world table, and the one thread it runs on.
// A demo is a file of the 6-bit demo format whose every check value holds (the header's score,
// level and pack values and their sums, the block sum, the name copy, the file sum), of a level
// of a pack on the shelf; replaying its events through the rules on the server's copy of that
// pack must finish the level, and its claimed score must not exceed what the replay allows: the
// removal points plus the largest time bonus a game of that many frames can have earned (a frame
// lasts at least 5 ms, so F frames took at least F / 200 whole seconds).
//
// The rules keep their state in process-wide variables, so checks never run on two threads of one
// process at once. `DemoChecker` is what the site asks; two kinds answer it: `DemoCheckQueue`
// owns the only thread of this process that calls `CheckDemo` (tests, fuzz targets), and
// `DemoCheckPool` (check_pool.h) runs checks in child processes, one at a time in each (the server).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "server/verify/pack_shelf.h"

namespace server {

inline constexpr std::size_t DEMO_UPLOAD_LIMIT = 50001;  // the client's demo buffer
// A replay stops when two minutes of frames have passed after the last event without the level
// being done, and after at most this many frames (an hour of play at the game's pace), so that
// no demo holds the one check thread for long.
inline constexpr std::uint32_t MAX_REPLAY_FRAMES = 720000;

struct DemoVerdict {
  bool valid = false;
  std::string reason;  // why not, for the log
  std::uint32_t pack_id = 0, level = 0;
  std::string player;
  std::uint32_t score = 0;           // claimed
  std::uint32_t removal_points = 0;  // replayed
  std::uint32_t frames = 0;          // the frame counter when the level was done
  std::uint32_t score_limit = 0;     // removal points + the largest bonus
  // The check could not run to its end (its checker process died or ran out of time): no word on
  // the demo either way, and never valid.
  bool unchecked = false;
};

// The largest time bonus of a game that was done at frame counter `frames`.
std::uint32_t LargestTimeBonus(std::uint32_t frames);

// Checks one demo file. Uses the rules' process-wide state: one caller at a time.
DemoVerdict CheckDemo(std::string_view file, const PackShelf& packs);

// What the site asks for a verdict; request threads call it at the same time.
class DemoChecker {
 public:
  virtual ~DemoChecker() = default;
  // The verdict on `file`, or nullopt at once when too many demos wait already.
  virtual std::optional<DemoVerdict> Check(std::string file) = 0;
};

// A worker thread and its queue of demos to check. Request threads wait for their verdict.
class DemoCheckQueue final : public DemoChecker {
 public:
  explicit DemoCheckQueue(const PackShelf& packs, std::size_t max_waiting = 64);
  ~DemoCheckQueue() override;
  DemoCheckQueue(const DemoCheckQueue&) = delete;
  DemoCheckQueue& operator=(const DemoCheckQueue&) = delete;

  // Nullopt at once when `max_waiting` demos wait already.
  std::optional<DemoVerdict> Check(std::string file) override;

 private:
  struct Job;
  void run();

  const PackShelf& packs_;
  const std::size_t max_waiting_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job*> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace server
