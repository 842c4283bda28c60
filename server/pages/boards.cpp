// The boards page: uploaded level sets, each downloadable as a board pack.
#include <span>

#include "assets/codec/codec.h"
#include "game/puzzle/pack_record.h"
#include "server/exchange/file_transfer.h"
#include "server/pages/html.h"
#include "server/pages/pages.h"

namespace server {
namespace {

// Downloaded sets get pack ids 100 … 255: apart from the standard and user packs (1, 2) and the
// low ids shipped packs take, and below 256, the largest id the game's level loader matches.
constexpr std::uint32_t FIRST_BOARD_PACK_ID = 100, BOARD_PACK_IDS = 156;

// "boardset<N>.dat": the game lists every "data\board*.dat", and the shipped packs are named
// "board<N>.dat" ("data\board1.dat" holds the bonus boards), which a download of the same name
// would replace when the player puts it beside them.
constexpr std::string_view FILE_PREFIX = "boardset", FILE_SUFFIX = ".dat";

std::string file_name(std::int64_t number) {
  return std::string(FILE_PREFIX) + std::to_string(number) + std::string(FILE_SUFFIX);
}

}  // namespace

std::uint32_t BoardPackId(std::int64_t number) {
  return FIRST_BOARD_PACK_ID + static_cast<std::uint32_t>((number - 1) % BOARD_PACK_IDS);
}

Answer BoardsPage(Services& s) {
  // "Data", as the game folder spells it: on Linux a new folder "data" beside it would hide the
  // game's own files.
  std::string body =
      "<p>Level sets made with the editor and sent by players. Put a downloaded file into the game's "
      "<code>Data</code> folder and it appears among the board packs.</p>\n";
  const std::vector<LevelSetInfo> sets = s.store.LevelSets(BOARD_SETS_SHOWN);
  if (sets.empty()) {
    body += "<p>No level sets yet.</p>\n";
  } else {
    body += "<table><thead><tr><th>No.</th><th>Name</th><th>Levels</th><th>Sent by</th><th>Note</th><th>Date</th>"
            "<th>Download</th></tr></thead><tbody>\n";
    for (const LevelSetInfo& set : sets) {
      const std::string name = set.pack_name.empty() ? "Board set " + std::to_string(set.number) : set.pack_name;
      body += "<tr class=\"set\"><td class=\"n\">" + std::to_string(set.number) + "</td><td>" + Escape(name) +
              "</td><td class=\"n\">" + std::to_string(set.level_count) + "</td><td>" + Escape(set.sender1) +
              "</td><td>" + Escape(set.sender2) + "</td><td>" + FormatTime(set.time) + "</td><td><a href=\"" +
              std::string(BOARDS_PREFIX) + file_name(set.number) + "\">" + file_name(set.number) + "</a></td></tr>\n";
    }
    body += "</tbody></table>\n";
  }
  return HtmlAnswer(Page("Boards", body));
}

Answer BoardDownload(Services& s, std::string_view name) {
  if (!name.starts_with(FILE_PREFIX) || !name.ends_with(FILE_SUFFIX)) return NotFoundPage();
  const std::string_view digits = name.substr(FILE_PREFIX.size(), name.size() - FILE_PREFIX.size() - FILE_SUFFIX.size());
  const auto number = ParseDecimal(digits);
  if (!number || *number < 1 || digits.front() == '0') return NotFoundPage();
  const std::optional<std::string> record = s.store.LevelSetRecord(*number);
  if (!record) return NotFoundPage();
  puzzle::PackRecord pack =
      puzzle::ReadPackRecord(std::span(reinterpret_cast<const std::uint8_t*>(record->data()), record->size()));
  pack.pack_id = BoardPackId(*number);
  if (pack.name.length == 0) pack.name.assign("Board set " + std::to_string(*number), '\0');
  const std::vector<std::uint8_t> packed = assets::PackBytes(puzzle::WritePackRecord(pack), assets::EDITOR_PACK_LIMITS);
  Answer a;
  a.content_type = "application/octet-stream";
  a.body.assign(packed.begin(), packed.end());
  a.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + std::string(name) + "\"");
  return a;
}

}  // namespace server
