// A throw-away PostgreSQL cluster for the tests and the load tool: initdb into a fresh folder,
// the server started with pg_ctl on a Unix socket inside that folder (no TCP port), stopped and
// removed at the end. When the tests run as root, the cluster runs as the unprivileged system
// user "postgres" (PostgreSQL refuses to run as root). Each caller gets databases of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace pg_cluster {

class Cluster {
 public:
  // nullptr when PostgreSQL's programs are not installed here.
  static std::unique_ptr<Cluster> Start();
  ~Cluster();
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  // A new, empty database; its libpq connection string.
  std::string NewDatabase();
  // Stops the server (fast shutdown: sessions are ended) and starts it again on the same data.
  void Restart(double seconds_down = 0);
  void Stop();
  void Start_();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  Cluster() = default;
  int pg_ctl(const std::string& arguments, std::string* output = nullptr);
  std::string conninfo(const std::string& database) const;

  std::filesystem::path bin_, folder_;
  std::string as_user_;  // the command prefix that runs as "postgres", or "" when not root
  int databases_ = 0;
};

// The cluster shared by one test program, started on first use, removed at exit; nullptr when
// PostgreSQL is not installed.
Cluster* Shared();

}  // namespace pg_cluster
