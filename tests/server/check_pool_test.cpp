// The pool of demo checker processes: its verdicts are the in-process check's, field for field;
// checks run at once in different processes; a checker that dies, hangs or is killed in the middle
// of a check gives that demo an unchecked verdict (never valid) and is replaced, so that the next
// demo is checked again. The test procedures are told what to do by the file's text and report
// through pipes the checkers inherit.
#include "server/verify/check_pool.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <future>
#include <set>
#include <thread>

#include "server/verify/pack_shelf.h"
#include "tests/server/server_fixture.h"

namespace {

using server::DemoCheckPool;
using server::DemoVerdict;

void expect_same(const DemoVerdict& a, const DemoVerdict& b) {
  EXPECT_EQ(a.valid, b.valid);
  EXPECT_EQ(a.unchecked, b.unchecked);
  EXPECT_EQ(a.reason, b.reason);
  EXPECT_EQ(a.pack_id, b.pack_id);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.player, b.player);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.removal_points, b.removal_points);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.score_limit, b.score_limit);
}

TEST(CheckPool, VerdictsAreTheInProcessChecksFieldForField) {
  server::PackShelf packs;
  packs[server_fixture::PACK_ID] = server::ShelvedPack{"data/lev.dat", server_fixture::TestPack()};
  const auto honest = server_fixture::RecordDemo(packs[1].record, 1, server_fixture::Level1Keys(), "Ann");
  DemoCheckPool pool([&packs](std::string_view file) { return server::CheckDemo(file, packs); }, {.checkers = 2});
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"a recorded game", honest.file},
      {"a raised score", server_fixture::RecordDemo(packs[1].record, 1, server_fixture::Level1Keys(), "Ann",
                                                    honest.honest_score + 1).file},
      {"a game that never finishes", server_fixture::RecordDemo(packs[1].record, 2, server_fixture::Level1Keys(), "Bo", 10).file},
      {"garbage", std::string(300, '#')},
      {"nothing", ""},
      {"the largest file", std::string(server::DEMO_UPLOAD_LIMIT, '0')},
      {"a file above 50,001 bytes", std::string(server::DEMO_UPLOAD_LIMIT + 1, '0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<DemoVerdict> v = pool.Check(c.file);
    ASSERT_TRUE(v);
    expect_same(*v, server::CheckDemo(c.file, packs));
  }
  EXPECT_TRUE(pool.Check(honest.file)->valid);
}

// Pipes every checker inherits: a checker told "hold" writes its process ID to `entered` and
// waits for a byte on `release`.
struct Pipes {
  int entered[2], release[2];
  Pipes() {
    EXPECT_EQ(pipe(entered), 0);
    EXPECT_EQ(pipe(release), 0);
  }
  ~Pipes() {
    for (int fd : {entered[0], entered[1], release[0], release[1]}) close(fd);
  }
  // The ID of the next checker to enter "hold"; 0 when none does within 20 s.
  pid_t next_entered() const {
    pollfd p{entered[0], POLLIN, 0};
    pid_t pid = 0;
    if (poll(&p, 1, 20000) == 1 && read(entered[0], &pid, sizeof pid) != sizeof pid) return 0;
    return pid;
  }
  void let_go(int n) const {
    for (int i = 0; i < n; ++i) EXPECT_EQ(write(release[1], "x", 1), 1);
  }
};

DemoCheckPool::Procedure test_procedure(const Pipes& pipes) {
  return [&pipes](std::string_view file) {
    DemoVerdict v;
    const pid_t self = getpid();
    if (file == "hold") {
      if (write(pipes.entered[1], &self, sizeof self) != sizeof self) _exit(2);
      char byte;
      if (read(pipes.release[0], &byte, 1) != 1) _exit(2);
    } else if (file == "abort") {
      std::abort();
    } else if (file == "exit") {
      _exit(0);
    } else if (file == "hang") {
      for (;;) pause();
    } else if (file == "throw") {
      throw std::runtime_error("out of luck");
    }
    v.valid = true;
    v.reason = std::to_string(self);
    return v;
  };
}

TEST(CheckPool, ChecksRunAtOnceEachInAProcessOfItsOwn) {
  Pipes pipes;
  DemoCheckPool pool(test_procedure(pipes), {.checkers = 3});
  std::vector<std::future<std::optional<DemoVerdict>>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::async(std::launch::async, [&] { return pool.Check("hold"); }));
  // All three inside a check together, before any is let go.
  std::set<pid_t> inside;
  for (int i = 0; i < 3; ++i) inside.insert(pipes.next_entered());
  EXPECT_EQ(inside.size(), 3u);
  EXPECT_FALSE(inside.count(0));
  EXPECT_FALSE(inside.count(getpid()));
  pipes.let_go(3);
  for (auto& h : held) {
    const auto v = h.get();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->valid);
    EXPECT_TRUE(inside.count(std::stoi(v->reason)));
  }
  EXPECT_EQ(pool.started(), 3u);
}

TEST(CheckPool, ACheckerLostInTheMiddleOfACheckLeavesTheDemoUncheckedAndIsReplaced) {
  Pipes pipes;
  DemoCheckPool pool(test_procedure(pipes), {.checkers = 1, .time_limit = std::chrono::milliseconds(1000)});
  const std::string first = pool.Check("ok")->reason;
  const struct {
    const char* what;
    std::string file;
    bool kill_it;
  } cases[] = {
      {"killed from outside", "hold", true},
      {"aborted", "abort", false},
      {"ended", "exit", false},
      {"past the time limit", "hang", false},
  };
  std::size_t started = pool.started();
  std::string last = first;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto check = std::async(std::launch::async, [&] { return pool.Check(c.file); });
    if (c.kill_it) {
      const pid_t pid = pipes.next_entered();
      ASSERT_EQ(std::to_string(pid), last);
      kill(pid, SIGKILL);
    }
    const auto v = check.get();
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->valid);
    EXPECT_TRUE(v->unchecked) << v->reason;
    EXPECT_EQ(pool.started(), ++started) << "replaced";
    const auto next = pool.Check("ok");
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->valid);
    EXPECT_NE(next->reason, last) << "by another process";
    last = next->reason;
  }
  // A procedure that throws is the demo's refusal, not the checker's loss.
  const auto thrown = pool.Check("throw");
  EXPECT_FALSE(thrown->valid);
  EXPECT_FALSE(thrown->unchecked);
  EXPECT_EQ(thrown->reason, "the check failed: out of luck");
  EXPECT_EQ(pool.Check("ok")->reason, last);
}

TEST(CheckPool, ADemoFindingEveryCheckerHeldAndNoRoomToWaitIsTurnedAwayAtOnce) {
  Pipes pipes;
  DemoCheckPool pool(test_procedure(pipes), {.checkers = 1, .max_waiting = 0});
  auto holding = std::async(std::launch::async, [&] { return pool.Check("hold"); });
  ASSERT_NE(pipes.next_entered(), 0);
  EXPECT_EQ(pool.Check("ok"), std::nullopt);
  pipes.let_go(1);
  EXPECT_TRUE(holding.get()->valid);
  EXPECT_TRUE(pool.Check("ok")->valid);
}

}  // namespace
