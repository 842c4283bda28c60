// The updates page: compares the build the client names with the newest the operator knows.
#include "server/exchange/file_transfer.h"
#include "server/pages/html.h"
#include "server/pages/pages.h"

namespace server {
namespace {

// The number of a build name "b138".
std::optional<std::uint32_t> build_number(std::string_view build) {
  if (build.size() < 2 || build.front() != 'b') return std::nullopt;
  return ParseDecimal(build.substr(1));
}

}  // namespace

Answer UpdatesPage(Services& s, const RequestTarget& t) {
  const std::string latest = s.settings.latest_build;
  const auto newest = build_number(latest);
  const auto client = build_number(t.value("TUMBLIX").value_or(""));
  std::string body;
  if (!client) {
    body = "<p>The newest build of Tumblix is " + Escape(latest) + ".</p>\n";
  } else if (newest && *newest > *client) {
    body = "<p class=\"update\">A newer build of Tumblix is available: " + Escape(latest) + " (you have b" +
           std::to_string(*client) + ").</p>\n";
  } else {
    body = "<p class=\"current\">Your build b" + std::to_string(*client) + " is the newest. Nothing to update.</p>\n";
  }
  return HtmlAnswer(Page("Updates", body));
}

}  // namespace server
