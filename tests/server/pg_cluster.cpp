// The throw-away cluster: PostgreSQL's own programs, run as the tests' user or as "postgres".
#include "tests/server/pg_cluster.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/temp_folder.h"

namespace pg_cluster {
namespace {

// The folder of initdb and pg_ctl: Debian keeps them per version under /usr/lib/postgresql.
std::filesystem::path find_bin() {
  std::filesystem::path best;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    const auto bin = entry.path() / "bin";
    if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") && bin > best) best = bin;
  }
  return best;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

std::unique_ptr<Cluster> Cluster::Start() {
  const std::filesystem::path bin = find_bin();
  if (bin.empty()) return nullptr;
  std::unique_ptr<Cluster> c(new Cluster);
  c->bin_ = bin;
  std::string tmpl = (std::filesystem::temp_directory_path() / "tumblix-pg-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  c->folder_ = tmpl;
  if (::geteuid() == 0) {
    // PostgreSQL refuses to run as root: the cluster belongs to the system user "postgres".
    c->as_user_ = "runuser -u postgres -- ";
    if (testing_support::run_tool("chown postgres: " + quoted(c->folder_.string())) != 0)
      throw std::runtime_error("cannot give the cluster's folder to the user postgres");
  }
  std::string out;
  if (testing_support::run_tool(c->as_user_ + quoted((bin / "initdb").string()) + " -D " +
                                    quoted((c->folder_ / "data").string()) +
                                    " -U tumblix --auth=trust -E UTF8 --no-sync",
                                &out) != 0)
    throw std::runtime_error("initdb failed:\n" + out);
  c->Start_();
  return c;
}

Cluster::~Cluster() {
  pg_ctl("stop -m immediate");
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

int Cluster::pg_ctl(const std::string& arguments, std::string* output) {
  return testing_support::run_tool(as_user_ + quoted((bin_ / "pg_ctl").string()) + " -D " +
                                       quoted((folder_ / "data").string()) + " -w " + arguments,
                                   output);
}

void Cluster::Start_() {
  // Only the socket in the cluster's own folder: no TCP port, nothing reachable from outside.
  // Commits are not flushed one by one (as the SQLite store does not either); a clean stop still
  // writes everything.
  std::string out;
  if (pg_ctl("-l " + quoted((folder_ / "server.log").string()) + " -o " +
                 quoted("-k " + folder_.string() +
                        " -c listen_addresses= -c max_connections=300 -c synchronous_commit=off") +
                 " start",
             &out) != 0)
    throw std::runtime_error("pg_ctl start failed:\n" + out);
}

void Cluster::Stop() {
  std::string out;
  if (pg_ctl("stop -m fast", &out) != 0) throw std::runtime_error("pg_ctl stop failed:\n" + out);
}

void Cluster::Restart(double seconds_down) {
  Stop();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds_down));
  Start_();
}

std::string Cluster::conninfo(const std::string& database) const {
  return "host=" + folder_.string() + " user=tumblix dbname=" + database;
}

std::string Cluster::NewDatabase() {
  const std::string name = "tumblix" + std::to_string(++databases_);
  PGconn* c = PQconnectdb(conninfo("postgres").c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    const std::string why = PQerrorMessage(c);
    PQfinish(c);
    throw std::runtime_error("cannot reach the test cluster: " + why);
  }
  PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  const std::string why = PQresultErrorMessage(r);
  PQclear(r);
  PQfinish(c);
  if (!ok) throw std::runtime_error("CREATE DATABASE failed: " + why);
  return conninfo(name);
}

Cluster* Shared() {
  static std::unique_ptr<Cluster> cluster = Cluster::Start();
  return cluster.get();
}

}  // namespace pg_cluster
