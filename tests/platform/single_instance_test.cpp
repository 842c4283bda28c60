// Two real processes of the game: the second finds the first through the per-user endpoint,
// brings it to the front and ends with exit code 1 without touching the boot log; an instance that
// was killed leaves no endpoint that refuses the next start; the endpoint folder must be private.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/host/instance_endpoint.h"
#include "tests/support/temp_folder.h"

namespace {

namespace instance = dxsystem::host::instance;

// A child process running the helper, with its standard output on a pipe.
struct Child {
  pid_t pid = -1;
  int out = -1;

  Child(const std::string& folder, const char* mode) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execl(INSTANCE_HELPER, INSTANCE_HELPER, folder.c_str(), mode, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    out = fds[0];
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (out >= 0) ::close(out);
  }
  // The next line of output, waiting at most the time for the process to write it.
  std::string line(int milliseconds) {
    std::string text;
    char c = 0;
    while (true) {
      pollfd p{out, POLLIN, 0};
      if (::poll(&p, 1, milliseconds) <= 0 || ::read(out, &c, 1) != 1) return text + "<no answer>";
      if (c == '\n') return text;
      text += c;
    }
  }
  int wait() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

int run(const std::string& folder, const char* mode) {
  Child c(folder, mode);
  return c.wait();
}

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tumblix-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    runtime = tmpl;
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    std::filesystem::create_directories(folder.path() / "Data");
  }
  void TearDown() override {
    ::unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(runtime);
  }
  std::filesystem::path runtime;
  testing_support::TempGameFolder folder;
};

TEST_F(SingleInstance, ASecondGameBringsTheFirstForwardAndEndsWithOne) {
  Child first(folder.path().string(), "run");
  ASSERT_EQ(first.line(20000), "ready");
  EXPECT_TRUE(instance::exists("Tumblix", "Tumblix"));
  EXPECT_FALSE(instance::exists("Editor", "Editor"));
  const std::string log_before = folder.read_text("Data/bootlog.txt");
  ASSERT_NE(log_before.find("exit from directdraw_init"), std::string::npos);

  EXPECT_EQ(run(folder.path().string(), "run"), 1);
  // The running game's log is whole (the running game may already be writing its shutdown lines
  // into it) and was never started again.
  const std::string log_after = folder.read_text("Data/bootlog.txt");
  EXPECT_TRUE(log_after.starts_with(log_before)) << log_after;
  EXPECT_EQ(log_after.find("Starting log..."), log_after.rfind("Starting log..."));
  EXPECT_EQ(first.line(20000), "front");
  EXPECT_EQ(first.wait(), 0);

  // Gone with its window: the next start passes.
  EXPECT_FALSE(instance::exists("Tumblix", "Tumblix"));
  EXPECT_EQ(run(folder.path().string(), "start"), 0);
}

TEST_F(SingleInstance, AKilledGameDoesNotRefuseTheNextStart) {
  {
    Child first(folder.path().string(), "run");
    ASSERT_EQ(first.line(20000), "ready");
  }  // killed without shutting down: its endpoint file stays behind
  EXPECT_EQ(run(folder.path().string(), "start"), 0);
}

TEST_F(SingleInstance, EndpointsLiveOnlyInAPrivateFolderOfTheUser) {
  const auto made = instance::endpoint_folder();
  ASSERT_TRUE(made);
  EXPECT_EQ(*made, runtime / "tumblix");
  struct stat st{};
  ASSERT_EQ(::stat(made->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Opened up to others, it is not trusted: the per-user folder in /tmp is used instead, which
  // must itself be private.
  ::chmod(made->c_str(), 0777);
  const auto fallback = instance::endpoint_folder();
  if (fallback) {
    EXPECT_EQ(fallback->parent_path(), std::filesystem::path("/tmp"));
  }
  ::chmod(made->c_str(), 0700);
  // Announcing, finding and withdrawing a window; names of any text stay inside the folder.
  ASSERT_TRUE(instance::announce("Start Center", "../Start Center"));
  EXPECT_TRUE(instance::exists("Start Center", "../Start Center"));
  EXPECT_FALSE(instance::exists("Start Center", "Start Center"));
  for (const auto& entry : std::filesystem::directory_iterator(*made))
    EXPECT_EQ(entry.path().parent_path(), *made);
  EXPECT_TRUE(instance::request_front("Start Center", "../Start Center"));
  EXPECT_TRUE(instance::take_front_request());
  EXPECT_FALSE(instance::take_front_request());
  instance::withdraw();
  EXPECT_FALSE(instance::exists("Start Center", "../Start Center"));
}

}  // namespace
