// Fuzz target for what the online code reads from outside: the server's answers (status string,
// the start of a part's data, the announced size, the IDs sent back), the online settings file,
// and proxy values and http_proxy URLs. The first byte chooses the reader; the rest is its input.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "assets/config/online_settings.h"
#include "net/client/proxy_setting.h"
#include "net/session/answer_text.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void answer(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string status = net::StatusStringOf(bytes);
  check(status.size() <= net::STATUS_STRING_LIMIT);
  if (!status.empty()) {
    const auto start = net::FindMarker(bytes, net::START_MARKER);
    check(start && text.substr(*start + 7, status.size()) == status);
  }
  if (const auto start = net::FindMarker(bytes, net::START_MARKER)) check(*start + 7 <= bytes.size());
  const std::uint32_t size = net::AnnouncedSize(status);
  if (size != 0) check(status.size() > 4);
  if (net::UrlSafeId(status))
    for (char c : status) check(c != ' ' && c != '&' && c != '?' && c != '\r' && c != '\n' && c != '%');
}

void settings(std::string_view text) {
  const auto s = assets::ParseOnlineSettings(text);
  if (!s.server.empty()) {
    const auto address = assets::SplitServerAddress(s.server);
    check(address.has_value());
    for (char c : s.server) check(c != ' ' && c != '\r' && c != '\n' && c != '/');
  }
  if (s.proxy) check(s.proxy->size() <= assets::PROXY_VALUE_LIMIT);
}

void proxy(std::string_view text) {
  const net::ProxyTarget t = net::ParseProxyValue(text);
  check(t.host.size() <= text.size());
  if (const auto value = net::ProxyValueFromUrl(text)) check(value->rfind("http=", 0) == 0);
  net::ExemptFromProxy(text, "tumblix.example.org");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  switch (data[0] % 3) {
    case 0: answer(rest); break;
    case 1: settings(text); break;
    default: proxy(text); break;
  }
  return 0;
}
