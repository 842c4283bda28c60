// The boot log's file object: a 128-byte write buffer over a plain file descriptor, as the
// system's text files are buffered, so that only checkpoints and closing guarantee the disk.
#include "platform/bootlog/boot_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"

namespace dxsystem {
namespace {

constexpr std::size_t BUFFER_SIZE = 128;

int log_fd = -1;
std::string log_name;        // the name as given, for error messages
std::string log_path;        // the resolved path, kept for the reopen at checkpoints
char buffer[BUFFER_SIZE];
std::size_t buffered = 0;

// The log's own failures end the program like any file error, but never with a message box.
[[noreturn]] void throw_log_error(std::string_view op, int err) {
  assets::IoError e(std::string(op), log_name, err, std::strerror(err));
  e.message_box = false;
  throw e;
}

void fail(const char* op, int err) {
  const int fd = log_fd;
  log_fd = -1;  // the log is unusable from here on; the error report must not write into it
  buffered = 0;
  if (fd >= 0) ::close(fd);
  throw_log_error(op, err);
}

void flush_buffer() {
  std::size_t done = 0;
  while (done < buffered) {
    const ssize_t put = ::write(log_fd, buffer + done, buffered - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      fail("write", errno);
    }
    done += static_cast<std::size_t>(put);
  }
  buffered = 0;
}

void put(std::string_view text) {
  if (log_fd < 0) return;
  while (!text.empty()) {
    const std::size_t n = std::min(text.size(), BUFFER_SIZE - buffered);
    std::memcpy(buffer + buffered, text.data(), n);
    buffered += n;
    text.remove_prefix(n);
    if (buffered == BUFFER_SIZE) flush_buffer();
  }
}

// A run-time input/output error is written into the log as its last line while the log is open.
void log_io_error(std::string_view message) {
  if (log_fd < 0) return;
  log_line(message);
  close_boot_log();
}

std::string frame_line(std::string_view text) {
  std::string line = "*";
  line += text;
  line.resize(BANNER_WIDTH - 1, ' ');
  line += '*';
  return line;
}

std::string centred(std::string_view text) {
  const std::size_t inner = BANNER_WIDTH - 2;
  const std::size_t left = (inner - text.size()) / 2;
  return frame_line(std::string(left, ' ') + std::string(text));
}

}  // namespace

std::string boot_log_banner() {
  const std::string stars(BANNER_WIDTH, '*');
  std::string banner;
  for (const std::string& line :
       {stars, centred("TUMBLIX"), centred("DXSYSTEM platform layer - boot log"),
        centred("window, display, input and sound start-up"), frame_line(""),
        frame_line(" Starting log..."), stars}) {
    banner += line;
    banner += "\r\n";
  }
  return banner;
}

void open_boot_log(std::string_view name, LogBanner banner) {
  if (log_fd >= 0) close_boot_log();
  log_name = std::string(name);
  try {
    log_path = assets::resolve_name_for_writing(name).string();
  } catch (const assets::IoError& e) {
    throw_log_error("create", e.code);
  }
  log_fd = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (log_fd < 0) throw_log_error("create", errno);
  buffered = 0;
  assets::io_error_log_sink = log_io_error;
  if (banner == LogBanner::platform) put(boot_log_banner());
}

void log_checkpoint() {
  if (log_fd < 0) return;
  flush_buffer();
  if (::close(log_fd) != 0) {
    log_fd = -1;
    throw_log_error("close", errno);
  }
  log_fd = ::open(log_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (log_fd < 0) throw_log_error("open", errno);
}

void close_boot_log() {
  if (log_fd < 0) return;
  flush_buffer();
  const int fd = log_fd;
  log_fd = -1;
  if (::close(fd) != 0) throw_log_error("close", errno);
}

bool boot_log_is_open() { return log_fd >= 0; }

void log_text(std::string_view text) { put(text); }
void log_signed(std::int64_t value) { put(std::to_string(value)); }
void log_unsigned(std::uint32_t value) { put(std::to_string(value)); }
void log_bool(bool value) { put(value ? "TRUE" : "FALSE"); }
void log_char(char c) { put(std::string_view(&c, 1)); }
void log_end_line() { put("\r\n"); }

void log_result(std::uint32_t code, DxForm form) {
  switch (form) {
    case DxForm::low16: log_unsigned(code & 0xFFFFu); break;
    case DxForm::full: log_unsigned(code); break;
    case DxForm::both:
      log_unsigned(code);
      log_char(' ');
      log_unsigned(code & 0xFFFFu);
      break;
  }
}

void log_line(std::string_view text) {
  put(text);
  log_end_line();
}

void log_separator(char c, int count) { log_line(std::string(static_cast<std::size_t>(count), c)); }

void log_value(std::string_view label, std::int64_t value) {
  put(label);
  log_signed(value);
  log_end_line();
}

void log_value_unsigned(std::string_view label, std::uint32_t value) {
  put(label);
  log_unsigned(value);
  log_end_line();
}

void log_value_bool(std::string_view label, bool value) {
  put(label);
  log_bool(value);
  log_end_line();
}

void log_value_result(std::string_view label, std::uint32_t code, DxForm form) {
  put(label);
  log_result(code, form);
  log_end_line();
}

}  // namespace dxsystem
