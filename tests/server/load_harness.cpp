// The load harness: data made up front, client threads released together, figures from every
// request's time, then the store compared with what was sent.
#include "tests/server/load_harness.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "server/exchange/level_text.h"
#include "tests/server/server_fixture.h"

namespace load_harness {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t ERRORS_KEPT = 12;
// Each client gets a score of its own, so the check after the run can find an entered demo in the
// table by level and score alone.
constexpr std::uint32_t DEMO_SCORE_BASE = 2000;  // client i's demo claims 2000 + i (the bound is 2560)

struct ClientData {
  std::vector<std::string> texts;  // one level text per round
  std::string demo;                // the demo it sends in its first round
};

// What all client threads write into. The mutex guards everything here except midway_done, which
// is atomic. The report pointer owns nothing: it points at Run's local Report and must be set
// before the first thread starts.
struct Shared {
  std::mutex mutex;
  Report* report;
  std::set<std::string> accepted_sets;   // sender lines of the sets answered "####0"
  std::map<std::string, std::string> sent_sets;  // sender line 1 → pack record bytes
  std::vector<std::uint32_t> answered_demo_scores, entered_demo_scores;
  std::vector<wire_client::Timing> timings;
  std::atomic<bool> midway_done{false};

  // Takes the mutex itself, and std::mutex is not recursive, so a caller already holding it would
  // deadlock. Every error is counted, but only the first ERRORS_KEPT texts are stored.
  void error(const std::string& what) {
    std::lock_guard lock(mutex);
    ++report->error_count;
    if (report->errors.size() < ERRORS_KEPT) report->errors.push_back(what);
  }
};

// The identity of a level set throughout the run: it goes into the record as a sender line, keys
// sent_sets and accepted_sets, and is matched with sender1 when the store is read. Two sets with
// the same tag could not be told apart.
std::string tag(int client, int round) { return "load client " + std::to_string(client) + " round " + std::to_string(round); }

std::vector<ClientData> make_data(const Options& o, Shared& shared) {
  std::vector<ClientData> data(static_cast<std::size_t>(o.clients));
  // Demos first, on this thread: recording uses the puzzle's process-wide state.
  for (int c = 0; c < o.clients; ++c)
    data[static_cast<std::size_t>(c)].demo =
        server_fixture::RecordDemo(server_fixture::TestPack(), 1, server_fixture::Level1Keys(), "client " + std::to_string(c),
                                   DEMO_SCORE_BASE + static_cast<std::uint32_t>(c))
            .file;
  // Level texts on several threads: packing touches nothing shared. Sets of 4 … 12 levels make
  // texts of one to three parts.
  const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  // hardware_concurrency may return 0 when it cannot tell; the max with 1 matters because with no
  // worker the texts would stay empty and run_client would index past their end.
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      // Workers stride through the clients: with 8 workers, worker 2 takes clients 2, 10, 18 and
      // so on. No client belongs to two workers, so its texts need no lock, and they are appended
      // in round order, which makes texts[r] the text of round r.
      for (int c = static_cast<int>(w); c < o.clients; c += static_cast<int>(workers)) {
        for (int r = 0; r < o.rounds; ++r) {
          // The seed differs for each client and round as long as there are at most 1000 rounds.
          // Client 3 in round 1 gets 3001; 3001 % 9 is 4, so its set has 8 levels.
          const std::uint32_t seed = static_cast<std::uint32_t>(c * 1000 + r);
          const std::string record = server_fixture::SendRecord(4 + static_cast<int>(seed % 9), seed, tag(c, r), "sent under load");
          data[static_cast<std::size_t>(c)].texts.push_back(server::EncodeLevelText(record));
          // Locked only after the packing and encoding, so the workers do the slow part in
          // parallel and queue just for the map.
          std::lock_guard lock(shared.mutex);
          // Every prepared set is entered, even one whose round the deadline later prevents. Only
          // the leading pack record is kept, since that is what the stored record is compared
          // with.
          shared.sent_sets[tag(c, r)] = record.substr(0, puzzle::PACK_RECORD_SIZE);
        }
      }
    });
  for (auto& t : threads) t.join();
  return data;
}

bool is_store_failure(const std::string& why) { return why.find("#!store") != std::string::npos; }

// One client's rounds.
void run_client(int c, const Options& o, const ClientData& data, const Seed& seed, Shared& shared,
                Clock::time_point deadline) {
  // Clients are dealt out over the endpoints in turn: with two endpoints, client 5 gets the
  // second. Both lists need at least one entry, or the modulo divides by zero.
  const wire_client::Endpoint& up = o.upload_to[static_cast<std::size_t>(c) % o.upload_to.size()];
  const wire_client::Endpoint& down = o.download_from[static_cast<std::size_t>(c) % o.download_from.size()];
  wire_client::Client to_up(up), to_down(down);
  // Counted locally and added to the report once at the end, so the clients do not contend for the
  // mutex in every step.
  std::size_t rounds = 0, store_failures = 0, accepted = 0, failed = 0, entered = 0, too_low = 0, demo_failed = 0;
  // Sorts a failure into expected store failures or errors. The error path locks the shared mutex,
  // so this must not be called while holding it.
  auto failure = [&](int round, const char* step, const std::string& why) {
    if (o.tolerate_store_failures && is_store_failure(why)) {
      ++store_failures;
      return;
    }
    shared.error("client " + std::to_string(c) + " round " + std::to_string(round) + " " + step + ": " + why);
  };
  // An upload and the exchange's final request; the status of the final request or "" (failure
  // already counted).
  auto send = [&](int round, const char* step, const std::string& bytes, const std::string& final_path) -> std::string {
    const std::string id = to_up.Upload(bytes);
    if (id.empty()) {
      failure(round, step, to_up.error);
      return "";
    }
    // The id from the upload completes the path, which is why final_path ends in "DEMO=" or "ID=".
    // A failed upload has no id, so the final request is not made.
    const auto answer = to_up.Get(final_path + id, "upload");
    if (!answer) {
      failure(round, step, to_up.error);
      return "";
    }
    return wire_client::StatusOf(*answer);
  };

  // The deadline is looked at only between rounds; a round once begun runs to its end, so the run
  // can last somewhat longer than the limit.
  for (int r = 0; r < o.rounds && Clock::now() < deadline; ++r) {
    if (r == 0) {
      const std::string status = send(r, "demo", data.demo, "/tumblix/demo/putdemo.cgi?DEMO=");
      const std::uint32_t score = DEMO_SCORE_BASE + static_cast<std::uint32_t>(c);
      // Both answers mean the server judged the score, so both count towards the lowest value the
      // best demo may have afterwards. Only "####0" also obliges the table to hold this very demo.
      if (status == "####0" || status == "###2") {
        std::lock_guard lock(shared.mutex);
        shared.answered_demo_scores.push_back(score);
        if (status == "####0") shared.entered_demo_scores.push_back(score);
      }
      if (status == "####0") ++entered;
      else if (status == "###2") ++too_low;
      else {
        ++demo_failed;
        // An empty status was already reported inside send; reporting it again would count one
        // failure twice.
        if (!status.empty()) failure(r, "demo", "putdemo answered \"" + status + "\"");
      }
    }
    const std::string status = send(r, "level set", data.texts[static_cast<std::size_t>(r)], "/tumblix/levels/putlevel.cgi?ID=");
    if (status == "####0") {
      ++accepted;
      std::lock_guard lock(shared.mutex);
      // Noted only after the server's "####0". A set whose answer was lost may or may not be
      // stored, and the check accepts either.
      shared.accepted_sets.insert(tag(c, r));
    } else {
      ++failed;
      if (!status.empty()) failure(r, "level set", "putlevel answered \"" + status + "\"");
    }
    const auto bytes = to_down.Download(seed.file_id);
    if (!bytes) failure(r, "download", to_down.error);
    else if (*bytes != seed.bytes) failure(r, "download", "other bytes than the stored demo's");
    // The order of the checks matters: a cut-off page is reported as such whatever its status,
    // then the store's own 503 is given the "#!store" marker so that it can be tolerated, and any
    // other status than 200 is reported with its status line.
    const auto page = to_down.Get("/tumblix/demo.cgi", "page");
    if (!page) failure(r, "page", to_down.error);
    else if (page->find("</html>") == std::string::npos) failure(r, "page", "not a whole page");
    else if (page->rfind("HTTP/1.1 503", 0) == 0 && page->find("cannot reach its store") != std::string::npos)
      failure(r, "page", "#!store (the page's 503)");
    else if (page->rfind("HTTP/1.1 200", 0) != 0) failure(r, "page", page->substr(0, page->find('\r')));
    // Counts rounds run to the end, including those in which a step failed.
    ++rounds;
    // True once r + 1 finished rounds are at least half: with 3 rounds that is after the second (4
    // >= 3), with 2 after the first. The exchange stands last so that only a client that got this
    // far can use up the flag. The callback runs on this client's thread while the others go on.
    if (o.midway && 2 * r + 2 >= o.rounds && !shared.midway_done.exchange(true)) o.midway();
  }
  std::lock_guard lock(shared.mutex);
  Report& rep = *shared.report;
  rep.rounds += rounds;
  rep.store_failures += store_failures;
  rep.level_sets_accepted += accepted;
  rep.level_sets_failed += failed;
  rep.demos_entered += entered;
  rep.demos_too_low += too_low;
  rep.demos_failed += demo_failed;
  for (auto* client : {&to_up, &to_down})
    shared.timings.insert(shared.timings.end(), client->timings.begin(), client->timings.end());
}

// Sorts the caller's vector in place, which figures relies on for the maximum. The value is taken
// from the sorted list without interpolation: of 10 values, p = 0.99 gives index 9, the largest.
// The min keeps p = 1 inside the vector.
double percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t at = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  return v[at];
}

Figures figures(const std::vector<wire_client::Timing>& timings, Clock::time_point start, double seconds) {
  Figures f;
  f.requests = timings.size();
  f.seconds = seconds;
  f.per_second = seconds > 0 ? static_cast<double>(timings.size()) / seconds : 0;
  std::vector<double> all;
  std::map<std::string, std::vector<double>> by_kind;
  for (const auto& t : timings) {
    all.push_back(t.ms);
    by_kind[t.kind].push_back(t.ms);
  }
  f.p50_ms = percentile(all, 0.50);
  f.p99_ms = percentile(all, 0.99);
  // The last element is the maximum only because percentile has sorted the vector just above.
  f.max_ms = all.empty() ? 0 : all.back();
  for (auto& [kind, v] : by_kind) f.p99_by_kind[kind] = percentile(v, 0.99);
  f.tail_by_tenth.assign(10, 0);
  for (const auto& t : timings)
    if (t.ms > f.p99_ms && seconds > 0) {
      // The start as a fraction of the run: a request begun 1.5 s into a 6 s run gives 0.25 and
      // lands in slot 2. The clamp puts one begun at the very end into slot 9 instead of past the
      // end.
      const double at = std::chrono::duration<double>(t.start - start).count() / seconds;
      ++f.tail_by_tenth[std::clamp(static_cast<std::size_t>(at * 10), std::size_t{0}, std::size_t{9})];
    }
  return f;
}

// Releases every thread at once, so that all clients are in flight together.
template <class Body>
double run_together(int clients, Body body, Clock::time_point* started = nullptr) {
  std::mutex m;
  std::condition_variable cv;
  int ready = 0;
  bool go = false;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      {
        // The lock's scope ends before body runs; holding it longer would make the clients run one
        // after another.
        std::unique_lock lock(m);
        ++ready;
        cv.notify_all();
        // The same condition variable serves both directions, so a client is also woken when
        // another reports ready; the predicate sends it back to waiting until go is set.
        cv.wait(lock, [&] { return go; });
      }
      body(c);
    });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return ready == clients; });
    go = true;
  }
  // Read after every thread has reported ready and before they are woken, so creating threads is
  // not timed but waking them is.
  const auto start = Clock::now();
  if (started) *started = start;
  cv.notify_all();
  for (auto& t : threads) t.join();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

Seed SeedDemo(const wire_client::Endpoint& to) {
  // The seed is a demo of level 3, while the clients send level 1, so its score cannot disturb the
  // check of level 1's best demo.
  const std::string file = server_fixture::RecordDemo(server_fixture::TestPack(), 3, {}, "Seed", 2500).file;
  wire_client::Client client(to);
  const std::string id = client.Upload(file);
  if (id.empty()) throw std::runtime_error("seed upload: " + client.error);
  const auto put = client.Get("/tumblix/demo/putdemo.cgi?DEMO=" + id);
  if (!put || wire_client::StatusOf(*put) != "####0") throw std::runtime_error("seed demo not accepted");
  const auto named = client.Get("/tumblix/demo/getdemo.cgi?DEMO=d1_3.log");
  // A good answer is "###" followed by the file id, which is cut out below. No answer gives an
  // empty status and ends in the exception too.
  const std::string status = named ? wire_client::StatusOf(*named) : "";
  if (status.rfind("###", 0) != 0) throw std::runtime_error("seed demo not named: " + status);
  return {status.substr(3), file};
}

Report Run(const Options& o, const Seed& seed) {
  Report report;
  Shared shared;
  shared.report = &report;
  const std::vector<ClientData> data = make_data(o, shared);

  // Set after the data is made, so that the preparation does not use up the time limit.
  const auto deadline = Clock::now() + o.time_limit;
  Clock::time_point started;
  if (o.load_starts) o.load_starts();
  const double seconds = run_together(
      o.clients, [&](int c) { run_client(c, o, data[static_cast<std::size_t>(c)], seed, shared, deadline); }, &started);
  if (o.load_ended) o.load_ended();
  // The client threads have been joined by now, so the shared timings can be read without the
  // lock.
  report.load = figures(shared.timings, started, seconds);

  // The anchor: as many requests per client as the load made, on a page that reads no store.
  const int per_client = std::max(1, static_cast<int>(report.load.requests / static_cast<std::size_t>(o.clients)));
  std::vector<std::vector<wire_client::Timing>> anchor(static_cast<std::size_t>(o.clients));
  const double anchor_seconds = run_together(
      o.clients,
      [&](int c) {
    // The anchor uses the same upload endpoints as the load. Each thread writes only its own
    // element of the vector, so no lock is needed.
    wire_client::Client client(o.upload_to[static_cast<std::size_t>(c) % o.upload_to.size()]);
    for (int i = 0; i < per_client; ++i)
      if (!client.Get("/updates/updates.cgi?TUMBLIX=b138", "anchor")) shared.error("anchor: " + client.error);
    anchor[static_cast<std::size_t>(c)] = std::move(client.timings);
      },
      &started);
  std::vector<wire_client::Timing> all;
  for (auto& a : anchor) all.insert(all.end(), a.begin(), a.end());
  report.anchor = figures(all, started, anchor_seconds);

  // What Verify compares the store with.
  struct Expect {
    std::set<std::string> accepted;
    std::map<std::string, std::string> sent;
    std::vector<std::uint32_t> answered, entered;
    std::uint32_t sent_max;
  };
  // Copied to the heap because the report and its verify function outlive this call, while shared
  // does not.
  auto expect = std::make_shared<Expect>(Expect{shared.accepted_sets, shared.sent_sets, shared.answered_demo_scores,
                                                shared.entered_demo_scores,
                                                DEMO_SCORE_BASE + static_cast<std::uint32_t>(o.clients - 1)});
  // Takes the report as a parameter instead of capturing the local one, so it still works on
  // whatever copy the caller holds.
  report.verify = [expect](Report& r, server::Store& store) {
    auto bad = [&](std::string what) { r.verify_errors.push_back(std::move(what)); };
    std::map<std::string, std::string> stored;
    for (const server::LevelSetInfo& set : store.LevelSets(1000000)) {
      if (!expect->sent.count(set.sender1)) {
        bad("a level set nobody sent: \"" + set.sender1 + "\"");
        continue;
      }
      if (stored.count(set.sender1)) bad("stored twice: " + set.sender1);
      // A listed set without a record becomes an empty string, which then shows up as stored with
      // other bytes.
      stored[set.sender1] = store.LevelSetRecord(set.number).value_or("");
    }
    for (const std::string& tag : expect->accepted) {
      const auto it = stored.find(tag);
      if (it == stored.end()) bad("accepted but lost: " + tag);
      else if (it->second != expect->sent.at(tag)) bad("stored with other bytes: " + tag);
    }
    const auto best = store.BestDemo(server_fixture::PACK_ID, 1);
    if (!expect->answered.empty()) {
      // The best score must be at least the highest one answered. It may be higher, up to the
      // largest prepared, because a demo can have been stored although its answer never arrived.
      const std::uint32_t highest = *std::max_element(expect->answered.begin(), expect->answered.end());
      if (!best) bad("no best demo of level 1");
      else if (best->score < highest || best->score > expect->sent_max)
        bad("the best demo is " + std::to_string(best->score) + ", the best answered " + std::to_string(highest));
    }
    const std::vector<server::DemoEntry> table = store.DemoTable(server_fixture::PACK_ID, 1000000);
    for (std::uint32_t score : expect->entered)
      if (std::none_of(table.begin(), table.end(), [&](const server::DemoEntry& e) { return e.level == 1 && e.score == score; }))
        bad("an entered demo is missing from the table: " + std::to_string(score));
  };
  return report;
}

void Verify(Report& report, server::Store& store) {
  // A report that did not come from Run has no verify function and is left as it is.
  if (report.verify) report.verify(report, store);
}

std::string Describe(const Figures& f) {
  char line[256];
  std::snprintf(line, sizeof line, "%zu requests in %.2f s: %.0f/s, p50 %.2f ms, p99 %.2f ms, max %.1f ms", f.requests,
                f.seconds, f.per_second, f.p50_ms, f.p99_ms, f.max_ms);
  std::string text = line;
  if (!f.p99_by_kind.empty()) {
    text += " (p99";
    for (const auto& [kind, p99] : f.p99_by_kind) {
      // The buffer is reused for each kind; snprintf cuts an overlong piece short instead of
      // writing past it.
      std::snprintf(line, sizeof line, " %s %.2f", kind.c_str(), p99);
      text += line;
    }
    text += ")";
  }
  return text;
}

std::string DescribeTail(const Figures& f) {
  std::string text = "the slowest 1% by tenth of the run:";
  for (std::size_t n : f.tail_by_tenth) text += " " + std::to_string(n);
  return text;
}

}  // namespace load_harness
