// A bounded load on running server processes, as many players at once would make it: each client
// thread runs rounds of an upload session of a level set of its own (with "putlevel.cgi"), a
// download session of a stored demo, and a look at the world table; in its first round it also
// sends a recorded demo with a score of its own. Every answer is checked as the client checks
// it, and framed as HTTP must be; afterwards the store is read directly: every level set
// accepted is there with exactly its bytes, nothing is there that was not sent, and the world
// table's best is the best demo sent. Bounded in count and in time, loopback only.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/store/store.h"
#include "tests/server/wire_client.h"

namespace load_harness {

struct Options {
  std::vector<wire_client::Endpoint> upload_to;      // client i uploads to upload_to[i % n]
  std::vector<wire_client::Endpoint> download_from;  // and downloads from download_from[i % n]
  int clients = 200;
  int rounds = 3;  // per client, at most
  std::chrono::milliseconds time_limit{20000};  // the run stops starting rounds after this
  // Called once by the first client to reach half its rounds (a database restart, say).
  std::function<void()> midway;
  // Called right before the clients are let go on the mixed load and right after the last one
  // ends (the load tool reads the processes' CPU times there).
  std::function<void()> load_starts, load_ended;
  // A failure of the server's store ("#!store") counts as expected, not as an error: the run
  // continues, and only what was accepted must be found.
  bool tolerate_store_failures = false;
};

struct Figures {
  std::size_t requests = 0;
  double seconds = 0;
  double per_second = 0;
  double p50_ms = 0, p99_ms = 0, max_ms = 0;
  std::map<std::string, double> p99_by_kind;
  // The requests slower than the p99 by when they started, in tenths of the run: whether the
  // tail is a burst or spread over the run.
  std::vector<std::size_t> tail_by_tenth;
};

struct Report {
  Figures load;    // the mixed load
  Figures anchor;  // the same clients on a page that reads no store, in the same run
  std::size_t rounds = 0;
  std::size_t level_sets_accepted = 0, level_sets_failed = 0;
  std::size_t demos_entered = 0, demos_too_low = 0, demos_failed = 0;
  std::size_t store_failures = 0;
  std::vector<std::string> errors;  // the first few, each naming the client and the step
  std::size_t error_count = 0;
  // Filled by Verify.
  std::vector<std::string> verify_errors;
  std::function<void(Report&, server::Store&)> verify;  // set by Run
};

// The seeded demo every client downloads; sent through the upload session before the load.
struct Seed {
  std::string file_id;
  std::string bytes;
};
// Sends the seed demo to a server; throws std::runtime_error when it is not accepted.
Seed SeedDemo(const wire_client::Endpoint& to);

// Runs the load and the anchor. Recorded demos and level texts are made before the clock starts.
Report Run(const Options& options, const Seed& seed);

// Compares the store with what the run sent and was told.
void Verify(Report& report, server::Store& store);

// "requests 12345 in 3.02 s: 4087/s, p50 1.2 ms, p99 9.8 ms (upload 9.9, download 9.1, page 11.0)"
std::string Describe(const Figures& f);
// "the slowest 1% by tenth of the run: 40 12 9 …"
std::string DescribeTail(const Figures& f);

}  // namespace load_harness
