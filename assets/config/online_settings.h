// The online settings: the text file "Data\online.cfg", one `key=value` a line. It names the web
// server the exchanges talk to (`server=HOST[:PORT]`, port 80 when none is given) and, when the
// user goes through a forward proxy, the proxy (`proxy=`, in the syntax of the proxy value the net
// client parses, e.g. "http=HOST:PORT"). The game, the editor and the launcher (its web pages) all
// read it through this one reader, so they can never disagree about where the server is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

inline constexpr std::string_view ONLINE_SETTINGS_FILE = "Data\\online.cfg";
// The reference server's own default address, used when the file or its server line is missing.
inline constexpr std::string_view DEFAULT_SERVER = "127.0.0.1:8040";
// Larger files are not settings files; they are refused unread.
inline constexpr std::size_t ONLINE_SETTINGS_LIMIT = 16384;
// The longest proxy value kept (the system's own proxy setting is read into 255 bytes with its NUL).
inline constexpr std::size_t PROXY_VALUE_LIMIT = 254;

struct OnlineSettings {
  std::string server{DEFAULT_SERVER};  // HOST[:PORT] exactly as written; empty when unusable
  // The proxy value. Missing: the file says nothing (the user's http_proxy setting decides);
  // empty ("proxy=" alone): no proxy, whatever the environment says.
  std::optional<std::string> proxy;
  std::vector<std::string> problems;   // one readable sentence per line that could not be used
};

// A server address split into its parts.
struct ServerAddress {
  std::string host;
  std::uint16_t port = 80;
};

// Splits HOST[:PORT]: the host made of letters, digits, "." and "-" (a name or an IPv4 address),
// the port 1 … 65535 in decimal. Nothing else is accepted, so the text is safe to put into a
// request line and a Host header as it stands.
std::optional<ServerAddress> SplitServerAddress(std::string_view text);

// Reads settings text: lines end with LF or CR LF; blank lines and lines starting with "#" or ";"
// are comments; keys are matched without regard to case and spaces around keys and values are
// dropped. A server line that cannot be used leaves `server` empty (nothing is contacted rather
// than a server the user did not name); unknown keys are reported and ignored.
OnlineSettings ParseOnlineSettings(std::string_view text);

// The game folder's "Data\online.cfg"; a missing file gives the defaults, a file that cannot be
// read or is too large gives the defaults with a problem naming why. Never throws.
OnlineSettings ReadOnlineSettings();

}  // namespace assets
