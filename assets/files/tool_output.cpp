// Writing a tool's result to standard output, checked.
#include "assets/files/tool_output.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace assets {

int write_tool_output(std::string_view tool, std::string_view text) {
  // A closed pipe is an error to report, not a signal that ends the tool silently.
  std::signal(SIGPIPE, SIG_IGN);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      std::fprintf(stderr, "%.*s: cannot write the output: %s\n", static_cast<int>(tool.size()), tool.data(),
                   std::strerror(err));
      return OUTPUT_FAILED_EXIT;
    }
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

}  // namespace assets
