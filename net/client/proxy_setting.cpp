// Proxy values: the system's own parser, kept as it was, and the conversions that bring the
// settings file and the environment to its syntax.
#include "net/client/proxy_setting.h"

#include <cctype>

namespace net {

namespace {

// Only s is lowered, so the prefix must be given in lower case; the same holds for the second
// argument of equal_nocase.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool equal_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && starts_with_nocase(a, b);
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Decimal digits only, at most 65535; anything else is 0.
std::uint16_t port_value(std::string_view text) {
  // Five digits reach 99999 at most, so the sum below cannot overflow; 65536 passes this test but
  // is turned into 0 at the end.
  if (text.empty() || text.size() > 5) return 0;
  std::uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return v > 65535 ? 0 : static_cast<std::uint16_t>(v);
}

}  // namespace

// Takes the part after "http=" wherever that stands, or the whole value when it begins with a
// digit. From "http=proxy:8080;https=other:81" it gets host "proxy" and port 8080, the semicolon
// ending the port. Any other form gives the target as default-built.
ProxyTarget ParseProxyValue(std::string_view value) {
  ProxyTarget target;
  const std::size_t http = value.find("http=");
  if (http == std::string_view::npos && (value.empty() || value[0] < '0' || value[0] > '9')) return target;
  const std::string_view rest = value.substr(http == std::string_view::npos ? 0 : http + 5);
  const std::size_t colon = rest.find(':');
  target.host = std::string(rest.substr(0, colon));
  if (colon != std::string_view::npos) {
    const std::string_view after = rest.substr(colon + 1);
    target.port = port_value(after.substr(0, after.find(';')));
  }
  return target;
}

std::optional<std::string> ProxyValueFromUrl(std::string_view url) {
  url = trim(url);
  const std::size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) {
    // A URL without a scheme is accepted as it is, but one naming another scheme, such as https,
    // gives no proxy.
    if (!equal_nocase(url.substr(0, scheme), "http")) return std::nullopt;
    url.remove_prefix(scheme + 3);
  }
  std::string_view authority = url.substr(0, url.find_first_of("/?#"));
  // Credentials are never used (the client speaks no proxy authentication) and never kept.
  const std::size_t at = authority.rfind('@');
  // Cut at the last '@', since a password may itself contain one.
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  const std::size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (host.empty()) return std::nullopt;
  std::string port = "80";
  // A colon with nothing after it leaves port 80 in place.
  if (colon != std::string_view::npos && colon + 1 < authority.size()) port = std::string(authority.substr(colon + 1));
  return "http=" + std::string(host) + ":" + port;
}

bool ExemptFromProxy(std::string_view no_proxy, std::string_view host) {
  const std::string h = lower(host);
  while (!no_proxy.empty()) {
    const std::size_t comma = no_proxy.find(',');
    std::string entry = lower(trim(no_proxy.substr(0, comma)));
    no_proxy.remove_prefix(comma == std::string_view::npos ? no_proxy.size() : comma + 1);
    if (entry == "*") return true;
    while (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
    // Skips what a doubled comma or a lone dot leaves behind, which would otherwise equal an empty
    // host.
    if (entry.empty()) continue;
    if (h == entry) return true;
    // The host must be strictly longer, or the index of the character before the match would wrap
    // below zero.
    if (h.size() > entry.size() && h.compare(h.size() - entry.size(), entry.size(), entry) == 0 &&
        h[h.size() - entry.size() - 1] == '.')
      return true;
  }
  return false;
}

std::optional<std::string> ChooseProxyValue(const std::optional<std::string>& from_settings,
                                            const char* http_proxy, const char* no_proxy,
                                            std::string_view server_host) {
  // A value in the settings wins over the environment, and no_proxy is not consulted for it. An
  // empty one means a direct connection even when http_proxy is set.
  if (from_settings) {
    if (from_settings->empty()) return std::nullopt;
    return *from_settings;
  }
  if (http_proxy == nullptr || *http_proxy == '\0') return std::nullopt;
  if (no_proxy != nullptr && ExemptFromProxy(no_proxy, server_host)) return std::nullopt;
  return ProxyValueFromUrl(http_proxy);
}

}  // namespace net
