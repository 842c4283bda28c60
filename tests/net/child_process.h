// A real program the net tests start on loopback (the forward proxy, the reference server):
// started with its arguments, waited for until it accepts connections on its port, and ended
// with SIGTERM (then SIGKILL) when the test is over. Only the process started here is ever ended.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace net_test {

class ChildProcess {
 public:
  // Starts `program` (a path, or a name found on PATH) with `arguments`; its output goes to `log`.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& log);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits until something accepts connections on 127.0.0.1:port; false when the program ended
  // first or did not listen within a generous bound (a start-up, not a measurement).
  bool wait_for_port(std::uint16_t port);
  bool running();

 private:
  pid_t pid_ = -1;
};

// The full path of a program on PATH, or empty.
std::string find_program(const std::string& name);

}  // namespace net_test
