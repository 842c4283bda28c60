// Formatting and reporting of the run-time input/output error.
#include "assets/files/io_error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace assets {

// Builds the run-time errors and carries them to the end of the process. Whatever escapes the body
// given to run_guarded ends there: an IoError goes to fail_with_io_error, which prints it, runs
// the sinks that are set and leaves through end_process. The constructor composes its what() text
// from the strings first, since the base is initialised before the members that move them away.
IoError::IoError(std::string op, std::string f, int c, std::string d)
    : std::runtime_error(op + " \"" + f + "\": " + d),
      operation(std::move(op)), file(std::move(f)), code(c), detail(std::move(d)) {}

CorruptDataError::CorruptDataError(std::string op, std::string f, std::string d)
    : IoError(std::move(op), std::move(f), EILSEQ, std::move(d)) {}

FileTooLargeError::FileTooLargeError(std::string op, std::string f, std::uint64_t l)
    : IoError(std::move(op), std::move(f), EFBIG, "larger than " + std::to_string(l) + " bytes"), limit(l) {}

void throw_io_error(std::string_view operation, std::string_view file, int code) {
  throw IoError(std::string(operation), std::string(file), code, std::strerror(code));
}

std::string io_error_message(const IoError& e) {
  return "Run-time input/output error: " + e.operation + " \"" + e.file + "\" failed: " +
         e.detail + " (error " + std::to_string(e.code) + ")";
}

int io_error_exit_code(const IoError& e) {
  // An exit status keeps only its low 8 bits, so a code of 256 would arrive as 0 and look like
  // success.
  return (e.code >= 1 && e.code <= 255) ? e.code : EIO;
}

void (*io_error_log_sink)(std::string_view) = nullptr;
void (*io_error_box_sink)(std::string_view) = nullptr;
void (*before_io_error_exit)(const IoError&) = nullptr;

void end_process(int code) {
  // _Exit need not flush open streams, so buffered output could be lost without this.
  std::fflush(nullptr);
  std::_Exit(code);
}

void fail_with_io_error(const IoError& e) {
  static bool reporting = false;  // a sink that fails again must not loop
  const std::string message = io_error_message(e);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  if (!reporting) {
    reporting = true;
    // Each sink may itself hit a file error; the first report stands.
    try { if (io_error_log_sink) io_error_log_sink(message); } catch (...) {}
    try { if (before_io_error_exit) before_io_error_exit(e); } catch (...) {}
    try { if (io_error_box_sink && e.message_box) io_error_box_sink(message); } catch (...) {}
  }
  end_process(io_error_exit_code(e));
}

int run_guarded(int (*body)(void*), void* context) {
  try {
    return body(context);
  } catch (const IoError& e) {
    // This handler has to precede the one for std::exception, which would also match an IoError.
    fail_with_io_error(e);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Tumblix: internal error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Tumblix: internal error\n");
  }
  end_process(1);
}

int run_guarded_main(int argc, char** argv, int (*body)(int, char**)) {
  struct Call {
    int argc;
    char** argv;
    int (*body)(int, char**);
  } call{argc, argv, body};
  // The lambda captures nothing, so it converts to a plain function pointer; the arguments travel
  // through call, which lives until run_guarded returns.
  return run_guarded([](void* c) {
    const Call& k = *static_cast<Call*>(c);
    return k.body(k.argc, k.argv);
  }, &call);
}

}  // namespace assets
