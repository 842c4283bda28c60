// A real tumblix-server process for a test or the load tool: started with the given options on
// a free loopback port (it writes the port to a file once it listens), its standard error kept in
// a file, stopped with SIGTERM as an operator stops it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace server_process {

class ServerProcess {
 public:
  // Starts `binary` with `options` plus --port 0 --port-file; waits up to 20 s for it to listen.
  // Throws std::runtime_error when it does not (with its standard error).
  ServerProcess(const std::string& binary, std::vector<std::string> options, const std::filesystem::path& work);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // SIGTERM, then waits; the exit code, or 128 + the signal when it died of one.
  int Stop();
  std::string Log() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path log_;
};

}  // namespace server_process
