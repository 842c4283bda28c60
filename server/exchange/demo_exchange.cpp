// Demo upload into the world table and the best demo's file ID.
#include "server/exchange/demo_exchange.h"

#include "server/exchange/file_transfer.h"
#include "server/exchange/random_id.h"
#include "server/exchange/status.h"
#include "server/log.h"

namespace server {
namespace {

std::optional<std::uint32_t> plain_number(std::string_view text) {
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  return ParseDecimal(text);
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> ParseDemoName(std::string_view name) {
  if (name.size() < 8 || name.front() != 'd' || !name.ends_with(".log")) return std::nullopt;
  name = name.substr(1, name.size() - 5);
  const std::size_t cut = name.find('_');
  if (cut == std::string_view::npos) return std::nullopt;
  const auto pack = plain_number(name.substr(0, cut));
  const auto level = plain_number(name.substr(cut + 1));
  if (!pack || !level) return std::nullopt;
  return std::pair{*pack, *level};
}

Answer PutDemo(Services& s, const RequestTarget& t) {
  const auto session = t.value("DEMO");
  if (!session) return StatusAnswer(status::BAD_REQUEST, 400);
  if (!IsIdText(*session)) return StatusAnswer(status::NO_SESSION);
  const Seconds now = s.clock();
  std::optional<std::string> file = s.store.TakeUpload(*session, now);
  if (!file) return StatusAnswer(status::NO_SESSION);
  const std::optional<DemoVerdict> verdict = s.checks.Check(*file);
  if (!verdict) return StatusAnswer(status::BUSY);
  if (verdict->unchecked) {
    LogLine("demo not checked: " + verdict->reason);
    return StatusAnswer(status::CHECK_FAILED, 503);
  }
  if (!verdict->valid) {
    LogLine("demo refused: " + verdict->reason);
    return StatusAnswer(status::BAD_DEMO);
  }
  // A level's best only ever rises, so a demo not above the best read now would not be above it
  // when offered either: answered without the offer, which has to wait its turn on the best.
  const std::optional<DemoEntry> best = s.store.BestDemo(verdict->pack_id, verdict->level);
  if (best && best->score >= verdict->score) return StatusAnswer(status::TOO_LOW);
  DemoEntry entry{verdict->pack_id, verdict->level, verdict->player, verdict->score, verdict->frames, now, RandomId()};
  return StatusAnswer(s.store.OfferDemo(entry, *file) ? status::DONE : status::TOO_LOW);
}

Answer GetDemo(Services& s, const RequestTarget& t) {
  const auto name = t.value("DEMO");
  if (!name) return StatusAnswer(status::BAD_REQUEST, 400);
  const auto level = ParseDemoName(*name);
  if (!level) return StatusAnswer(status::NO_DEMO);
  const std::optional<DemoEntry> best = s.store.BestDemo(level->first, level->second);
  if (!best) return StatusAnswer(status::NO_DEMO);
  return StatusAnswer(std::string(status::SESSION) + best->file_id);
}

}  // namespace server
