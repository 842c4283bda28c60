// The status strings the server answers between the markers. The client compares leading
// characters only ("###" opens an upload, "####" a download, "####0" confirms a step, "###2"
// means a demo too low for the table); every failure begins with "#!" so that it never begins
// like any of those, and holds no space, so that a client which takes a failure for an ID still
// sends a well-formed request line.
#pragma once

#include <string_view>

namespace server::status {

inline constexpr std::string_view SESSION = "###";     // + session ID, or + file ID of a demo
inline constexpr std::string_view SIZE = "####";       // + size in decimal
inline constexpr std::string_view DONE = "####0";
inline constexpr std::string_view TOO_LOW = "###2";

inline constexpr std::string_view BAD_REQUEST = "#!badrequest";
inline constexpr std::string_view NO_SESSION = "#!nosession";
inline constexpr std::string_view CLOSED = "#!closed";
inline constexpr std::string_view TOO_LARGE = "#!toolarge";
inline constexpr std::string_view BUSY = "#!busy";
inline constexpr std::string_view NO_FILE = "#!nofile";
inline constexpr std::string_view BAD_PART = "#!badpart";
inline constexpr std::string_view BAD_DEMO = "#!baddemo";
inline constexpr std::string_view CHECK_FAILED = "#!checkfailed";  // no verdict: the checker failed
inline constexpr std::string_view NO_DEMO = "#!nodemo";
inline constexpr std::string_view BAD_LEVELS = "#!badlevels";
inline constexpr std::string_view STORE_FAILED = "#!store";
inline constexpr std::string_view NOT_FOUND = "#!notfound";

}  // namespace server::status
