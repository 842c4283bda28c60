// The server's one storage interface: upload sessions and their parts, stored files, the world
// table of demos, uploaded level sets and the message board. Every piece of state lives behind it
// (sessions too), so several server processes can share one store. Each call is one atomic unit:
// it happens whole or not at all, also when another process works on the same rows. The handlers
// know nothing of the back end; the storage tests run the same table of cases on every back end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// The store could not do what was asked (a lost connection, a full disk, a broken file). Nothing
// of the call was written; the request that made it fails with a failure status.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Times are seconds since 1970 (UTC), given by the caller so that expiry is testable.
using Seconds = std::int64_t;

enum class AppendResult { appended, no_session, closed, too_large };

// One accepted demo of the world table. Texts are the bytes the demo carried, unescaped.
struct DemoEntry {
  std::uint32_t pack_id = 0;
  std::uint32_t level = 0;
  std::string player;
  std::uint32_t score = 0;
  std::uint32_t frames = 0;  // the replay's frame counter when the level was done
  Seconds time = 0;
  std::string file_id;  // the demo file, fetched through the download session
  bool operator==(const DemoEntry&) const = default;
};

// An uploaded level set, without its record.
struct LevelSetInfo {
  std::int64_t number = 0;  // given by the store, from 1
  std::string pack_name;
  std::uint16_t level_count = 0;
  std::string sender1, sender2;
  Seconds time = 0;
  bool operator==(const LevelSetInfo&) const = default;
};

struct Message {
  std::int64_t number = 0;
  std::string name, text;
  Seconds time = 0;
  bool operator==(const Message&) const = default;
};

struct FileSlice {
  std::uint64_t size = 0;  // of the whole file
  std::string bytes;       // the slice asked for, cut at the file's end
};

class Store {
 public:
  virtual ~Store() = default;

  // Upload sessions. A session lives until `expires`; every accepted append or close moves that
  // on. Calls on an expired session behave as for a missing one.
  // Opens a session unless `max_open` live sessions exist already; false then.
  virtual bool OpenUpload(std::string_view id, Seconds now, Seconds expires, std::size_t max_open) = 0;
  // Appends one part, unless the session's bytes would exceed `limit`.
  virtual AppendResult AppendUpload(std::string_view id, std::string_view bytes, std::size_t limit, Seconds now,
                                    Seconds expires) = 0;
  // Marks the session complete; true when it was open (closing twice is refused).
  virtual bool CloseUpload(std::string_view id, Seconds now, Seconds expires) = 0;
  // The bytes of a completed session, which is removed: a session is used once.
  virtual std::optional<std::string> TakeUpload(std::string_view id, Seconds now) = 0;
  // Removes every session that expired before `now`; returns how many.
  virtual std::size_t PurgeUploads(Seconds now) = 0;

  // Stored files (demos of the table): a slice and the whole size, or nullopt for an unknown id.
  virtual std::optional<FileSlice> ReadFile(std::string_view id, std::uint64_t offset, std::uint32_t length) = 0;

  // The world table. The demo enters (its file stored under entry.file_id, the entry added and
  // made the level's best) only when its score is above the level's best; false otherwise, and
  // nothing is written. Two offers for one level at the same time leave the higher one best.
  virtual bool OfferDemo(const DemoEntry& entry, std::string_view file) = 0;
  virtual std::optional<DemoEntry> BestDemo(std::uint32_t pack_id, std::uint32_t level) = 0;
  // The entries of a pack: level ascending, then score descending (earlier first on a tie), at
  // most `per_level` of each level.
  virtual std::vector<DemoEntry> DemoTable(std::uint32_t pack_id, std::size_t per_level) = 0;

  // Level sets: the 27,428-byte pack record with its description; returns the new number.
  virtual std::int64_t AddLevelSet(const LevelSetInfo& info, std::string_view record) = 0;
  // Newest first, at most `limit`.
  virtual std::vector<LevelSetInfo> LevelSets(std::size_t limit) = 0;
  virtual std::optional<std::string> LevelSetRecord(std::int64_t number) = 0;

  // The message board: newest first, at most `limit`.
  virtual std::int64_t AddMessage(std::string_view name, std::string_view text, Seconds now) = 0;
  virtual std::vector<Message> Messages(std::size_t limit) = 0;
};

// The embedded store: one SQLite file (created with its folder's parents when missing), shared
// safely by the threads of one process and by several processes on one machine.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path);

// The shared store: a PostgreSQL database named by a libpq connection string
// ("postgresql://user@host/db", "host=/run/pg dbname=tumblix"), for several server processes.
// Throws StoreError when the database cannot be reached at start-up. With `open_all`, every
// pooled connection is opened now (a server, before its first burst of requests); otherwise they
// open as they are needed (tests, tools).
std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo, bool open_all = false);

}  // namespace server
