// Starting and stopping server processes.
#include "tests/server/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace server_process {
namespace {

// Forks and executes a server, then polls the port file until a port can be read from it. This
// counter and the process ID name the port and log files, so servers sharing a work folder do not
// collide. Stop ends and reaps the child, and the destructor calls it as well.
std::atomic<int> started{0};

}  // namespace

ServerProcess::ServerProcess(const std::string& binary, std::vector<std::string> options,
                             const std::filesystem::path& work) {
  const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(started++);
  const std::filesystem::path port_file = work / ("port-" + tag);
  log_ = work / ("server-" + tag + ".log");
  std::filesystem::remove(port_file);
  // Must come before argv is filled, because argv points into these strings.
  options.insert(options.end(), {"--port", "0", "--port-file", port_file.string()});
  std::vector<char*> argv;
  std::string program = binary;
  argv.push_back(program.data());
  for (std::string& o : options) argv.push_back(o.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The child drops standard output and logs standard error. If execv fails, _exit leaves
    // without running the parent's exit handlers.
    const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(out, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(port_file);
    // A missing or still empty file fails to read, and the loop tries again.
    if (in >> port_) return;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // Already reaped, so no process is left to signal.
      pid_ = -1;
      throw std::runtime_error("tumblix-server ended at start-up:\n" + Log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The destructor does not run when a constructor throws, so the child is ended here.
  Stop();
  throw std::runtime_error("tumblix-server did not listen within 20 s:\n" + Log());
}

ServerProcess::~ServerProcess() { Stop(); }

int ServerProcess::Stop() {
  // Also makes a second call harmless: kill with -1 would signal every process the user may reach.
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ServerProcess::Log() const {
  std::ifstream in(log_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace server_process
