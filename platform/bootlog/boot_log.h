// The boot log "Data\bootlog.txt": one shared text-file object of the platform layer, created anew
// at each start, written through a small buffer with CR LF line ends, forced to disk at the
// checkpoints of the start-up and mode-change paths. Other layers (the packed-file loader, the HTTP
// client, the session protocol) write their own lines into it. Writes while the log is closed do
// nothing, so tools and tests that never open it can run the same code.
//
// The log has no lock: it is written only from the thread that runs the window and the main loop.
// Another thread (the HTTP client's worker) hands its lines to that thread instead
// (platform/system/text_lines.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dxsystem {

inline constexpr std::string_view BOOT_LOG_NAME = "Data\\bootlog.txt";
inline constexpr int BANNER_WIDTH = 78;

// The banner's title lines, each exactly 78 characters framed by asterisks.
std::string boot_log_banner();

// Creates or truncates the log and writes the platform's banner, or nothing for a log of its own
// kind (the launcher's "DATA\bootlog_sc.txt"). A failure of the log itself (open, write, close)
// is a run-time input/output error that is never shown in a message box, also once a window
// exists: the log is how the user learns what went wrong.
enum class LogBanner : std::uint8_t { platform, none };
void open_boot_log(std::string_view name = BOOT_LOG_NAME, LogBanner banner = LogBanner::platform);
// Closes the file and reopens it for appending: everything written so far is on disk.
void log_checkpoint();
// Flushes and closes; nothing is written afterwards.
void close_boot_log();
bool boot_log_is_open();

// Writers. A value line is a label ending in " - " followed by its value and a line end.
void log_text(std::string_view text);
void log_signed(std::int64_t value);
void log_unsigned(std::uint32_t value);
void log_bool(bool value);
void log_char(char c);
void log_end_line();

// How a DirectX-style result code is written.
enum class DxForm { low16, full, both };
void log_result(std::uint32_t code, DxForm form);

// Whole lines.
void log_line(std::string_view text);                              // message line
void log_separator(char c, int count);                             // "-" runs, "!" and "1" runs
void log_value(std::string_view label, std::int64_t value);        // signed value line
void log_value_unsigned(std::string_view label, std::uint32_t value);
void log_value_bool(std::string_view label, bool value);
void log_value_result(std::string_view label, std::uint32_t code, DxForm form = DxForm::low16);

}  // namespace dxsystem
