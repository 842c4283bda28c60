// tumblix-bench-server: the load tool. Starts tumblix-server processes on a store, seeds a demo,
// and runs the mixed load of the load harness (upload sessions of level sets with putlevel,
// demos for the world table, download sessions of the seeded demo, the world table's page) from
// 200 clients at once, bounded in rounds and time; then, in the same run, the anchor: the same
// clients and as many requests on a page that reads no store, which is what the HTTP layer
// alone can do on this machine. It prints requests per second and latencies for both, with the
// servers' own time per request by path from their logs, and checks the store afterwards (nothing
// lost, nothing mixed up). Exit code 0 when every answer and the store were right.
//
//   tumblix-bench-server [--clients N] [--rounds N] [--seconds N] [--repeat N] [--server PATH]
//                        [--client-cpus LIST] [--db-cpus LIST] [--server-cpus LIST]...
//
// On a shared machine the clients, the database and the servers are best kept off each other's
// cores: each --…-cpus LIST ("0-3,8") pins that part (the client threads; the PostgreSQL cluster;
// the server processes, the i-th --server-cpus for process i, the last for any further one).
// --repeat runs the configurations that many times, in turn, and adds the median of each.
// Configurations, all in one run: one process on SQLite, one process on PostgreSQL and two
// processes on one PostgreSQL database (each client uploading to one and downloading from the
// other); PostgreSQL is a throw-away cluster of the tool's own (tests/server/pg_cluster.h).
#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/server/load_harness.h"
#include "tests/server/pg_cluster.h"
#include "tests/server/server_fixture.h"
#include "tests/server/server_process.h"

namespace {

struct Settings {
  int clients = 200, rounds = 10, seconds = 60, repeat = 1;
  std::string server = std::string(TUMBLIX_TOOLS_DIR) + "/tumblix-server";
  std::string client_cpus, db_cpus;
  std::vector<std::string> server_cpus;
};

// "0-3,8" as a CPU set; throws std::invalid_argument on anything else.
cpu_set_t cpu_list(const std::string& list) {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    const std::size_t dash = item.find('-');
    const int first = std::stoi(item.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
    if (first < 0 || last < first || last >= CPU_SETSIZE) throw std::invalid_argument("bad CPU list " + list);
    for (int c = first; c <= last; ++c) CPU_SET(c, &set);
  }
  return set;
}

// Pins the calling thread (and what it starts from now on: threads, processes) to `list`; an
// empty list leaves it as it is.
void pin(const std::string& list) {
  if (list.empty()) return;
  const cpu_set_t set = cpu_list(list);
  if (sched_setaffinity(0, sizeof set, &set) != 0) throw std::runtime_error("cannot pin to CPUs " + list);
}

// p50 and p99 of the servers' own durations per path, from their log lines
// ("TIME ADDRESS METHOD PATH STATUS BYTES 1.23ms").
std::string server_side(const std::vector<std::string>& logs) {
  std::map<std::string, std::vector<double>> by_path;
  for (const std::string& log : logs) {
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string time, address, method, path, status, bytes, duration;
      if (!(f >> time >> address >> method >> path >> status >> bytes >> duration)) continue;
      if (duration.size() < 3 || duration.substr(duration.size() - 2) != "ms") continue;
      by_path[path].push_back(std::stod(duration));
    }
  }
  std::string text;
  for (auto& [path, v] : by_path) {
    std::sort(v.begin(), v.end());
    char line[200];
    std::snprintf(line, sizeof line, "    %-32s %6zu requests, p50 %6.2f ms, p99 %7.2f ms\n", path.c_str(), v.size(),
                  v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]);
    text += line;
  }
  return text;
}

// The CPU seconds (user and system) that the processes of the trees under `roots` have used so
// far, read from /proc; processes that ended are not counted.
double tree_cpu_seconds(const std::vector<pid_t>& roots) {
  std::map<pid_t, std::pair<pid_t, double>> procs;  // pid → (parent, seconds)
  DIR* dir = opendir("/proc");
  if (!dir) return 0;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  while (const dirent* e = readdir(dir)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream f(line.substr(close + 2));
    std::string field;
    std::vector<std::string> fields;
    while (f >> field && fields.size() < 13) fields.push_back(field);
    if (fields.size() < 13) continue;  // state ppid … utime stime: fields 3, 4, 14, 15 of the line
    procs[pid] = {static_cast<pid_t>(std::stol(fields[1])), (std::stod(fields[11]) + std::stod(fields[12])) / tick};
  }
  closedir(dir);
  double total = 0;
  for (const auto& [pid, info] : procs) {
    for (pid_t p = pid; p > 1;) {
      if (std::find(roots.begin(), roots.end(), p) != roots.end()) {
        total += info.second;
        break;
      }
      const auto it = procs.find(p);
      if (it == procs.end()) break;
      p = it->second.first;
    }
  }
  return total;
}

double own_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The cluster's postmaster, from its pid file.
pid_t postmaster() {
  if (!pg_cluster::Shared()) return 0;
  std::ifstream in(pg_cluster::Shared()->folder() / "data" / "postmaster.pid");
  long pid = 0;
  in >> pid;
  return static_cast<pid_t>(pid);
}

struct Config {
  std::string name;
  int processes;
  bool postgres;
};

struct Outcome {
  std::string name;
  load_harness::Figures load, anchor;
  bool ok = false;
};

Outcome run(const Settings& s, const Config& c) {
  server_fixture::TempFolder work;
  server_fixture::WriteTestGameFolder(work.path() / "game");
  std::string conninfo;
  if (c.postgres) conninfo = pg_cluster::Shared()->NewDatabase();
  std::vector<std::unique_ptr<server_process::ServerProcess>> servers;
  std::vector<wire_client::Endpoint> up, down;
  for (int i = 0; i < c.processes; ++i) {
    if (!s.server_cpus.empty())
      pin(s.server_cpus[std::min(static_cast<std::size_t>(i), s.server_cpus.size() - 1)]);
    std::vector<std::string> options{"--data", (work.path() / ("data" + std::to_string(i))).string(), "--packs",
                                     (work.path() / "game").string()};
    if (c.postgres) options.insert(options.end(), {"--store", conninfo});
    servers.push_back(std::make_unique<server_process::ServerProcess>(s.server, options, work.path()));
    up.push_back({"127.0.0.1", servers.back()->port()});
  }
  // With two processes, client i uploads to one and downloads from the other.
  for (int i = 0; i < c.processes; ++i) down.push_back(up[static_cast<std::size_t>((i + 1) % c.processes)]);
  const load_harness::Seed seed = load_harness::SeedDemo(up.front());
  load_harness::Options o;
  o.upload_to = up;
  o.download_from = down;
  o.clients = s.clients;
  o.rounds = s.rounds;
  o.time_limit = std::chrono::seconds(s.seconds);
  // CPU seconds of the clients (this process), the servers and the database during the load.
  std::vector<pid_t> server_pids;
  for (auto& p : servers) server_pids.push_back(p->pid());
  const pid_t db = c.postgres ? postmaster() : 0;
  double cpu[3][2] = {};
  auto sample = [&](int at) {
    cpu[0][at] = own_cpu_seconds();
    cpu[1][at] = tree_cpu_seconds(server_pids);
    cpu[2][at] = db ? tree_cpu_seconds({db}) : 0;
  };
  o.load_starts = [&] { sample(0); };
  o.load_ended = [&] { sample(1); };
  pin(s.client_cpus);
  load_harness::Report r = load_harness::Run(o, seed);
  std::vector<std::string> logs;
  for (auto& p : servers) {
    p->Stop();
    logs.push_back(p->Log());
  }
  const auto store = c.postgres ? server::OpenPostgresStore(conninfo)
                                : server::OpenSqliteStore((work.path() / "data0" / "tumblix.db").string());
  load_harness::Verify(r, *store);

  std::printf("%s, %d clients, %zu rounds:\n", c.name.c_str(), s.clients, r.rounds);
  std::printf("  mixed load: %s\n", load_harness::Describe(r.load).c_str());
  std::printf("              %s\n", load_harness::DescribeTail(r.load).c_str());
  std::printf("  anchor:     %s\n", load_harness::Describe(r.anchor).c_str());
  const double secs = std::max(r.load.seconds, 1e-9);
  std::printf("  CPU in use during the load (cores): clients %.2f, servers %.2f, database %.2f\n",
              (cpu[0][1] - cpu[0][0]) / secs, (cpu[1][1] - cpu[1][0]) / secs, (cpu[2][1] - cpu[2][0]) / secs);
  std::printf("  level sets accepted %zu, demos entered %zu, too low %zu\n", r.level_sets_accepted, r.demos_entered,
              r.demos_too_low);
  std::printf("  the servers' own time per request:\n%s", server_side(logs).c_str());
  for (const auto& e : r.errors) std::printf("  error: %s\n", e.c_str());
  for (const auto& e : r.verify_errors) std::printf("  store: %s\n", e.c_str());
  std::fflush(stdout);
  return {c.name, r.load, r.anchor, r.error_count == 0 && r.verify_errors.empty()};
}

void print_table(const std::vector<Outcome>& outcomes) {
  std::printf("%-28s %12s %10s %10s %14s %12s\n", "configuration", "requests/s", "p50 ms", "p99 ms", "anchor req/s",
              "anchor p99");
  for (const Outcome& o : outcomes)
    std::printf("%-28s %12.0f %10.2f %10.2f %14.0f %12.2f%s\n", o.name.c_str(), o.load.per_second, o.load.p50_ms,
                o.load.p99_ms, o.anchor.per_second, o.anchor.p99_ms, o.ok ? "" : "  (errors)");
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int usage() {
  std::fprintf(stderr,
               "usage: tumblix-bench-server [--clients N] [--rounds N] [--seconds N] [--repeat N] [--server PATH]\n"
               "                            [--client-cpus LIST] [--db-cpus LIST] [--server-cpus LIST]...\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (argc % 2 == 0) return usage();
  try {
    for (int i = 1; i + 1 < argc; i += 2) {
      const std::string flag = argv[i], value = argv[i + 1];
      if (flag == "--clients") s.clients = std::stoi(value);
      else if (flag == "--rounds") s.rounds = std::stoi(value);
      else if (flag == "--seconds") s.seconds = std::stoi(value);
      else if (flag == "--repeat") s.repeat = std::max(1, std::stoi(value));
      else if (flag == "--server") s.server = value;
      else if (flag == "--client-cpus") s.client_cpus = value;
      else if (flag == "--db-cpus") s.db_cpus = value;
      else if (flag == "--server-cpus") s.server_cpus.push_back(value);
      else return usage();
    }
    for (const std::string& list : s.server_cpus) cpu_list(list);
    if (!s.client_cpus.empty()) cpu_list(s.client_cpus);

    pin(s.db_cpus);  // the cluster starts on first use
    std::vector<Config> configs{{"one process, SQLite", 1, false}};
    if (pg_cluster::Shared()) {
      configs.push_back({"one process, PostgreSQL", 1, true});
      configs.push_back({"two processes, PostgreSQL", 2, true});
    } else {
      std::printf("PostgreSQL is not installed here: SQLite only\n");
    }
    std::vector<std::vector<Outcome>> runs;
    bool ok = true;
    for (int r = 0; r < s.repeat; ++r) {
      if (s.repeat > 1) std::printf("\n=== repetition %d of %d\n", r + 1, s.repeat);
      runs.emplace_back();
      for (const Config& c : configs) {
        runs.back().push_back(run(s, c));
        ok = ok && runs.back().back().ok;
      }
      std::printf("\n");
      print_table(runs.back());
      std::fflush(stdout);
    }
    if (s.repeat > 1) {
      std::vector<Outcome> medians;
      for (std::size_t c = 0; c < configs.size(); ++c) {
        std::vector<double> rate, p50, p99, anchor_rate, anchor_p99;
        bool all_ok = true;
        for (const auto& run : runs) {
          const Outcome& o = run[c];
          rate.push_back(o.load.per_second);
          p50.push_back(o.load.p50_ms);
          p99.push_back(o.load.p99_ms);
          anchor_rate.push_back(o.anchor.per_second);
          anchor_p99.push_back(o.anchor.p99_ms);
          all_ok = all_ok && o.ok;
        }
        Outcome m{configs[c].name, {}, {}, all_ok};
        m.load.per_second = median(rate);
        m.load.p50_ms = median(p50);
        m.load.p99_ms = median(p99);
        m.anchor.per_second = median(anchor_rate);
        m.anchor.p99_ms = median(anchor_p99);
        medians.push_back(m);
      }
      std::printf("\nmedians of %d repetitions:\n", s.repeat);
      print_table(medians);
    }
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tumblix-bench-server: %s\n", e.what());
    return 1;
  }
}
