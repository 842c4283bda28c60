// Which forward proxy the client goes through. The system was designed to read the proxy named in
// the user's Internet settings; here the same value text comes from the online settings file
// (`proxy=`), else from the user's `http_proxy` setting turned into that syntax. The value is
// parsed exactly as the system parses its own: "http=HOST:PORT;other=…", or "ADDRESS:PORT".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

struct ProxyTarget {
  std::string host;        // empty when the value names none (the connection then fails)
  std::uint16_t port = 0;  // 0 when the value names none
  bool operator==(const ProxyTarget&) const = default;
};

// The host after "http=" (or from the start when the value begins with a digit) up to the first
// ":", and the decimal port after it up to the first ";". A value without "http=" that does not
// begin with a digit names no proxy host; a port that is not a number 0 … 65535 reads as 0.
ProxyTarget ParseProxyValue(std::string_view value);

// The `http_proxy` convention ("[http://][user:password@]HOST[:PORT][/]", port 80 when none) as
// a proxy value "http=HOST:PORT"; nullopt when it names no host or another scheme than http.
std::optional<std::string> ProxyValueFromUrl(std::string_view url);

// Whether a `no_proxy` list ("*", or names separated by commas, each matching that host and the
// hosts below it) exempts the host.
bool ExemptFromProxy(std::string_view no_proxy, std::string_view host);

// The proxy value for a connection to `server_host`: the settings file's value when it has one
// (empty there means none), else the environment's http_proxy unless no_proxy exempts the host.
// nullopt: no proxy.
std::optional<std::string> ChooseProxyValue(const std::optional<std::string>& from_settings,
                                            const char* http_proxy, const char* no_proxy,
                                            std::string_view server_host);

}  // namespace net
