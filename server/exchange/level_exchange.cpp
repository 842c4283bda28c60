// Level set upload.
#include "server/exchange/level_exchange.h"

#include "server/exchange/level_text.h"
#include "server/exchange/random_id.h"
#include "server/exchange/status.h"
#include "server/log.h"

namespace server {

// Turns a completed upload into a stored level set: it takes the session's text from the store,
// decodes it and adds the result. Every refusal returns before AddLevelSet, so a bad text stores
// nothing.
Answer PutLevel(Services& s, const RequestTarget& t) {
  const auto session = t.value("ID");
  if (!session) return StatusAnswer(status::BAD_REQUEST, 400);
  if (!IsIdText(*session)) return StatusAnswer(status::NO_SESSION);
  const Seconds now = s.clock();
  const std::optional<std::string> text = s.store.TakeUpload(*session, now);
  if (!text) return StatusAnswer(status::NO_SESSION);
  std::string why;
  const std::optional<LevelUpload> up = DecodeLevelText(*text, &why);
  if (!up) {
    // The exact reason goes to the log only; the client gets the general status.
    LogLine("level set refused: " + why);
    return StatusAnswer(status::BAD_LEVELS);
  }
  LevelSetInfo info{0, up->pack.name.text(), up->pack.level_count, up->sender1, up->sender2, now};
  s.store.AddLevelSet(info, up->record);
  return StatusAnswer(status::DONE);
}

}  // namespace server
