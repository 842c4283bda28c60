// The run-time input/output error: every file operation of the system that the operating system
// refuses ends the program with one clear message naming the operation, the file and the
// operating system's error. File code throws `IoError`; the entries of the libraries and tools
// catch it and call `fail_with_io_error`, which reports and exits, so nothing escapes them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace assets {

struct IoError : std::runtime_error {
  IoError(std::string operation, std::string file, int code, std::string detail);
  std::string operation;  // "open", "read", "write", "create", "rename", "unpack", ...
  std::string file;       // the name as the program gave it ("data\lev.dat")
  int code;               // the operating system's error number (errno)
  std::string detail;     // the operating system's error text, or what is wrong with the data
  bool message_box = true;  // false: never shown in a message box (the boot log's own failures)
};

// A file that was read but whose content cannot be used (a packed stream that does not unpack, a
// record of the wrong size). Callers that survive damaged files (configuration, demos) catch this.
struct CorruptDataError : IoError {
  CorruptDataError(std::string operation, std::string file, std::string detail);
};

// A file larger than its reader accepts, refused before it is read (EFBIG). Readers that survive
// damaged files survive this one too.
struct FileTooLargeError : IoError {
  FileTooLargeError(std::string operation, std::string file, std::uint64_t limit);
  std::uint64_t limit;  // the most bytes the reader accepts
};

// Throws IoError for the current errno (or `code` when given).
[[noreturn]] void throw_io_error(std::string_view operation, std::string_view file, int code);

// The message shown for an error: one line, no line end.
std::string io_error_message(const IoError& e);

// The exit code of a run-time input/output error: the error number when it fits 1..255, else EIO.
int io_error_exit_code(const IoError& e);

// Where the message goes besides standard error. Procedure variables, set by the layers that own
// the sinks: the boot log writes it as a line while open; the host shows a message box once a
// window exists; the game saves the player's progress before the program ends.
extern void (*io_error_log_sink)(std::string_view message);
extern void (*io_error_box_sink)(std::string_view message);
extern void (*before_io_error_exit)(const IoError& e);

// Ends the process at once with `code`, its C streams flushed, without running the destructors of
// static objects: other threads of the program (the sound stream, a transfer's worker) may still
// wait on them, and destroying a condition variable a thread waits on blocks for ever, so the
// program hung with its window open instead of ending.
[[noreturn]] void end_process(int code);

// Reports the error to every sink (the box sink only when the error allows a message box), then
// ends the process with `io_error_exit_code` (end_process).
[[noreturn]] void fail_with_io_error(const IoError& e);

// Runs `body` and turns any escaping exception into the system's reaction: an IoError into the
// run-time input/output error, anything else into an internal error (exit code 1).
// Returns what `body` returned.
int run_guarded(int (*body)(void*), void* context);

// The same for a command-line tool's main: runs `body` with the tool's arguments.
int run_guarded_main(int argc, char** argv, int (*body)(int argc, char** argv));

}  // namespace assets
