// The server's log: one line at a time on standard error, whole lines even when request threads
// write at once. Queries are never logged: they carry session IDs and upload data.
#pragma once

#include <string_view>

namespace server {

void LogLine(std::string_view line);
// Turns the log off (the load tool runs thousands of requests a second).
void SetLogEnabled(bool on);

}  // namespace server
