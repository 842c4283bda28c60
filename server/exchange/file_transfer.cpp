// Upload and download sessions.
#include "server/exchange/file_transfer.h"

#include "server/exchange/random_id.h"
#include "server/exchange/status.h"

namespace server {

// Moves files in numbered or appended parts, one request at a time, with the session and file data
// held in s.store. PutFile opens a session for a bare ID, appends data and closes it on END=1; a
// request carrying both data and END only appends. GetFile tells the size and serves parts by
// number. ParseDecimal stops at nine digits, so its largest result, 999,999,999, fits 32 bits.
std::optional<std::uint32_t> ParseDecimal(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return v;
}

Answer PutFile(Services& s, const RequestTarget& t) {
  const Seconds now = s.clock();
  const QueryParam* id = t.find("ID");
  if (!id) return StatusAnswer(status::BAD_REQUEST, 400);

  if (!id->value) {  // "?ID": a new session
    if (t.params.size() != 1) return StatusAnswer(status::BAD_REQUEST, 400);
    // Opening a session also triggers the purge, once the last one is at least 60 seconds old. The
    // time is stored first so that requests arriving meanwhile skip it, and the purge precedes
    // OpenUpload and its session limit.
    if (now - s.last_purge.load() >= PURGE_INTERVAL) {
      s.last_purge = now;
      s.store.PurgeUploads(now);
    }
    const std::string session = RandomId();
    if (!s.store.OpenUpload(session, now, now + UPLOAD_LIFETIME, MAX_OPEN_UPLOADS)) return StatusAnswer(status::BUSY);
    return StatusAnswer(std::string(status::SESSION) + session);
  }

  const std::string_view session = *id->value;
  if (!IsIdText(session)) return StatusAnswer(status::NO_SESSION);
  if (const auto data = t.value(DATA_KEY)) {
    if (data->size() > PART_SIZE) return StatusAnswer(status::TOO_LARGE);
    switch (s.store.AppendUpload(session, *data, UPLOAD_LIMIT, now, now + UPLOAD_LIFETIME)) {
      case AppendResult::appended: return StatusAnswer(status::DONE);
      case AppendResult::no_session: return StatusAnswer(status::NO_SESSION);
      case AppendResult::closed: return StatusAnswer(status::CLOSED);
      case AppendResult::too_large: return StatusAnswer(status::TOO_LARGE);
    }
  }
  if (t.value("END") == "1") {
    if (!s.store.CloseUpload(session, now, now + UPLOAD_LIFETIME)) return StatusAnswer(status::NO_SESSION);
    return StatusAnswer(status::DONE);
  }
  return StatusAnswer(status::BAD_REQUEST, 400);
}

Answer GetFile(Services& s, const RequestTarget& t) {
  const auto id = t.value("ID");
  if (!id) return StatusAnswer(status::BAD_REQUEST, 400);
  if (!IsIdText(*id)) return StatusAnswer(status::NO_FILE);

  if (t.has("PART")) {
    const auto part = ParseDecimal(t.value("PART").value_or(""));
    if (!part || *part < 1) return StatusAnswer(status::BAD_PART);
    // Part 3 starts at byte 4,096. The product is taken in 64 bits because high part numbers
    // exceed 32, and part 0 was refused above since it would wrap. The slice also brings the whole
    // file's size for the range check: 4,096 bytes allow parts 1 to 3, the third empty.
    const auto slice = s.store.ReadFile(*id, std::uint64_t{*part - 1} * PART_SIZE, PART_SIZE);
    if (!slice) return StatusAnswer(status::NO_FILE);
    // Parts 1 … size / 2,048 + 1; the last holds the rest, possibly nothing.
    if (*part > slice->size / PART_SIZE + 1) return StatusAnswer(status::BAD_PART);
    return PartAnswer(slice->bytes);
  }
  // Asking for zero bytes fetches just the size and shows whether the file exists.
  const auto slice = s.store.ReadFile(*id, 0, 0);
  if (!slice) return StatusAnswer(status::NO_FILE);
  // Nothing is released here, as a download keeps no state; the client simply gets its
  // confirmation.
  if (t.value("TERMINATE") == "1") return StatusAnswer(status::DONE);
  if (t.params.size() != 1) return StatusAnswer(status::BAD_REQUEST, 400);
  return StatusAnswer(std::string(status::SIZE) + std::to_string(slice->size));
}

}  // namespace server
