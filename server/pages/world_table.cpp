// The world table page and the demo files it links to.
#include "server/exchange/demo_exchange.h"
#include "server/exchange/file_transfer.h"
#include "server/exchange/random_id.h"
#include "server/pages/html.h"
#include "server/pages/pages.h"

namespace server {

// Renders the ranked demos of every pack, or of the one pack asked for, and serves the files that
// the rows link to. Each link carries a file id and a readable name, divided by a slash.
// DemoFileDownload splits them again, finds the bytes by the id alone and uses the name just for
// the saved file, so both functions must agree on the link's shape.
Answer WorldTablePage(Services& s, const RequestTarget& t) {
  std::optional<std::uint32_t> only;
  if (const auto pack = t.value("PACK")) {
    only = ParseDecimal(*pack);
    if (!only) return NotFoundPage();
  }
  std::string body = "<p>The best demos sent for each level, checked by replaying them.</p>\n";
  bool any = false;
  for (const auto& [id, pack] : s.packs) {
    if (only && *only != id) continue;
    any = true;
    const std::string pack_name = Escape(pack.record.name.text());
    body += "<h3 id=\"pack" + std::to_string(id) + "\">" + pack_name + " (pack " + std::to_string(id) + ")</h3>\n";
    const std::vector<DemoEntry> entries = s.store.DemoTable(id, TABLE_ROWS_PER_LEVEL);
    if (entries.empty()) {
      body += "<p>No demos yet.</p>\n";
      continue;
    }
    body += "<table><thead><tr><th>Level</th><th>Rank</th><th>Player</th><th>Score</th><th>Date</th><th>Demo</th>"
            "</tr></thead><tbody>\n";
    std::uint32_t level = 0, rank = 0;
    for (const DemoEntry& e : entries) {
      // Restarts at 1 whenever the level changes, so the rows must come grouped by level and best
      // first: levels 5, 5, 7 give ranks 1, 2, 1. Starting from rank 0 makes the first row 1 even
      // if its level is 0.
      rank = e.level == level ? rank + 1 : 1;
      level = e.level;
      // Pack 3, level 12 gives "d3_12.log". ParseDemoName must accept this form, or the download
      // refuses the page's own links.
      const std::string file = "d" + std::to_string(e.pack_id) + "_" + std::to_string(e.level) + ".log";
      body += "<tr class=\"entry\"><td class=\"n\">" + std::to_string(e.level) + "</td><td class=\"n\">" +
              std::to_string(rank) + "</td><td>" + Escape(e.player) + "</td><td class=\"n\">" +
              std::to_string(e.score) + "</td><td>" + FormatTime(e.time) + "</td><td><a href=\"" +
              std::string(DEMO_FILE_PREFIX) + e.file_id + "/" + file + "\">" + file + "</a></td></tr>\n";
    }
    body += "</tbody></table>\n";
  }
  if (!any) body += "<p>This server has no level packs.</p>\n";
  return HtmlAnswer(Page("World table", body));
}

Answer DemoFileDownload(Services& s, std::string_view rest) {
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return NotFoundPage();
  const std::string_view id = rest.substr(0, slash), name = rest.substr(slash + 1);
  // Both halves are checked before the store is asked, and the name later goes into a quoted
  // header value.
  if (!IsIdText(id) || !ParseDemoName(name)) return NotFoundPage();
  const auto slice = s.store.ReadFile(id, 0, DEMO_UPLOAD_LIMIT);
  if (!slice) return NotFoundPage();
  Answer a;
  a.content_type = "application/octet-stream";
  a.body = slice->bytes;
  a.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + std::string(name) + "\"");
  return a;
}

}  // namespace server
