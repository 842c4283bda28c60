// The launcher's own log "DATA\bootlog_sc.txt": the platform's boot-log object without its banner,
// each line closed and reopened after it so that it is on disk at once (a launcher that dies
// inside the game still leaves the lines written before).
#pragma once

#include <string_view>

namespace launcher {

inline constexpr std::string_view LAUNCHER_LOG_NAME = "DATA\\bootlog_sc.txt";

// Creates the log, replacing an old one; a log that cannot be created is the run-time
// input/output error.
void CreateLauncherLog();
// One line, then onto the disk.
void WriteLogLine(std::string_view line);

}  // namespace launcher
