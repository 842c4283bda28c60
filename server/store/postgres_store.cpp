// The store on PostgreSQL, for several server processes sharing one database: libpq connections
// pooled per process (an idle one whose server went away is replaced before use), every statement
// prepared once per connection and run with parameters (bytes as binary bytea, never spliced into
// the text), the schema versioned and created or upgraded in one transaction at start-up.
//
// Correctness across processes rests on single conditional statements under READ COMMITTED, not
// on wider isolation. Each write that depends on what is stored says so in its own WHERE clause
// and runs as one statement: the row it updates is locked by that statement, and a concurrent
// statement on the same row waits and then re-evaluates its condition on the row as committed.
// So an append re-checks the session's state and size, a close happens once, a take deletes the
// session once, and a demo enters only if its score is above the best as committed at that
// moment (INSERT … ON CONFLICT DO UPDATE … WHERE). Nothing needs retrying, which SERIALIZABLE
// would demand on every conflict, and no lost update is possible. The one read-then-write,
// taking an upload's parts, deletes its session row first in the same transaction, which makes
// every other taker find nothing.
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "server/store/pool.h"
#include "server/store/store.h"

namespace server {
namespace {

constexpr int SCHEMA_VERSION = 2;
constexpr std::size_t POOL_SIZE = 32;  // as many as a process has request workers
constexpr long long SCHEMA_LOCK = 7405161;  // the advisory lock that start-ups take turns on

constexpr const char* SCHEMA_V1 = R"(
CREATE TABLE uploads (
  id TEXT PRIMARY KEY, size BIGINT NOT NULL, parts BIGINT NOT NULL,
  closed BOOLEAN NOT NULL, expires BIGINT NOT NULL);
CREATE INDEX uploads_expires ON uploads (expires);
CREATE TABLE upload_parts (
  upload_id TEXT NOT NULL, seq BIGINT NOT NULL, bytes BYTEA NOT NULL,
  PRIMARY KEY (upload_id, seq));
CREATE TABLE files (id TEXT PRIMARY KEY, bytes BYTEA NOT NULL, created BIGINT NOT NULL);
CREATE TABLE demos (
  number BIGSERIAL PRIMARY KEY, pack_id BIGINT NOT NULL, level BIGINT NOT NULL,
  player BYTEA NOT NULL, score BIGINT NOT NULL, frames BIGINT NOT NULL,
  created BIGINT NOT NULL, file_id TEXT NOT NULL REFERENCES files (id));
CREATE INDEX demos_level ON demos (pack_id, level, score DESC, number);
CREATE TABLE best_demos (
  pack_id BIGINT NOT NULL, level BIGINT NOT NULL, score BIGINT NOT NULL,
  demo_number BIGINT NOT NULL REFERENCES demos (number) DEFERRABLE INITIALLY DEFERRED,
  PRIMARY KEY (pack_id, level));
CREATE TABLE level_sets (
  number BIGSERIAL PRIMARY KEY, pack_name BYTEA NOT NULL, level_count BIGINT NOT NULL,
  sender1 BYTEA NOT NULL, sender2 BYTEA NOT NULL, created BIGINT NOT NULL, record BYTEA NOT NULL);
CREATE TABLE messages (
  number BIGSERIAL PRIMARY KEY, name BYTEA NOT NULL, text BYTEA NOT NULL, created BIGINT NOT NULL);
)";

// Version 2: updates of a session (every part sent extends its life) no longer touch an index, so
// PostgreSQL updates the row in place (HOT) instead of leaving a dead index entry each time;
// expired sessions are found by a scan of the small table. The large values (level records,
// parts, files) are compressed with LZ4 where the server has it, several times faster than
// its default compression.
constexpr const char* SCHEMA_V2 = R"(
DROP INDEX IF EXISTS uploads_expires;
DO $$ BEGIN
  IF EXISTS (SELECT 1 FROM pg_settings WHERE name = 'default_toast_compression' AND 'lz4' = ANY (enumvals)) THEN
    ALTER TABLE level_sets ALTER COLUMN record SET COMPRESSION lz4;
    ALTER TABLE upload_parts ALTER COLUMN bytes SET COMPRESSION lz4;
    ALTER TABLE files ALTER COLUMN bytes SET COMPRESSION lz4;
  END IF;
END $$;
)";

// How long a count of the live sessions (for the flood guard) stands in for a new one.
constexpr std::chrono::seconds SESSION_COUNT_LIFE{1};

// The statements of the store calls, each prepared on every connection when it opens: preparing
// also loads what the server needs to know of the tables, which a fresh connection would
// otherwise do in the middle of its first requests.
constexpr const char* SQL_OPEN_SESSION =
    "INSERT INTO uploads (id, size, parts, closed, expires) VALUES ($1, 0, 0, false, $2) RETURNING id";
constexpr const char* SQL_OPEN_SESSION_COUNTED =
    "WITH live AS (SELECT count(*) AS n FROM uploads WHERE expires > $2), "
    "opened AS (INSERT INTO uploads (id, size, parts, closed, expires) "
    "  SELECT $1, 0, 0, false, $3 FROM live WHERE n < $4 RETURNING id) "
    "SELECT n, (SELECT count(*) FROM opened) FROM live";
constexpr const char* SQL_APPEND_PART =
    "WITH s AS (UPDATE uploads SET size = size + $3, parts = parts + 1, expires = $5 "
    "  WHERE id = $1 AND NOT closed AND expires > $4 AND size + $3 <= $6 RETURNING parts - 1 AS seq) "
    "INSERT INTO upload_parts (upload_id, seq, bytes) SELECT $1, seq, $2 FROM s RETURNING seq";
constexpr const char* SQL_SESSION_STATE =
    "SELECT closed FROM uploads WHERE id = $1 AND expires > $2";
constexpr const char* SQL_CLOSE_SESSION =
    "UPDATE uploads SET closed = true, expires = $3 WHERE id = $1 AND NOT closed AND expires > $2 "
    "RETURNING id";
constexpr const char* SQL_TAKE_SESSION =
    "DELETE FROM uploads WHERE id = $1 AND closed AND expires > $2 RETURNING id";
constexpr const char* SQL_TAKE_PARTS =
    "DELETE FROM upload_parts WHERE upload_id = $1 RETURNING seq, bytes";
constexpr const char* SQL_PURGE_PARTS =
    "DELETE FROM upload_parts WHERE upload_id IN (SELECT id FROM uploads WHERE expires <= $1)";
constexpr const char* SQL_PURGE_SESSIONS =
    "DELETE FROM uploads WHERE expires <= $1 RETURNING id";
constexpr const char* SQL_READ_FILE =
    "SELECT length(bytes)::bigint, substring(bytes FROM $2::integer FOR $3::integer) "
    "FROM files WHERE id = $1";
constexpr const char* SQL_OFFER_DEMO =
    "WITH n AS (SELECT nextval('demos_number_seq') AS number), "
    "best AS (INSERT INTO best_demos AS b (pack_id, level, score, demo_number) "
    "  SELECT $1, $2, $3, number FROM n "
    "  ON CONFLICT (pack_id, level) DO UPDATE SET score = EXCLUDED.score, "
    "    demo_number = EXCLUDED.demo_number WHERE b.score < EXCLUDED.score "
    "  RETURNING demo_number), "
    "f AS (INSERT INTO files (id, bytes, created) SELECT $7, $8, $6 FROM best RETURNING id) "
    "INSERT INTO demos (number, pack_id, level, player, score, frames, created, file_id) "
    "SELECT best.demo_number, $1, $2, $4, $3, $5, $6, f.id FROM best, f RETURNING number";
constexpr const char* SQL_BEST_DEMO =
    "SELECT d.pack_id, d.level, d.player, d.score, d.frames, d.created, d.file_id "
    "FROM best_demos b JOIN demos d ON d.number = b.demo_number "
    "WHERE b.pack_id = $1 AND b.level = $2";
constexpr const char* SQL_DEMO_TABLE =
    "SELECT pack_id, level, player, score, frames, created, file_id FROM ("
    "  SELECT *, row_number() OVER (PARTITION BY level ORDER BY score DESC, number) AS rank"
    "  FROM demos WHERE pack_id = $1) ranked WHERE rank <= $2 ORDER BY level, rank";
constexpr const char* SQL_ADD_LEVEL_SET =
    "INSERT INTO level_sets (pack_name, level_count, sender1, sender2, created, record) "
    "VALUES ($1, $2, $3, $4, $5, $6) RETURNING number";
constexpr const char* SQL_LEVEL_SETS =
    "SELECT number, pack_name, level_count, sender1, sender2, created FROM level_sets "
    "ORDER BY number DESC LIMIT $1";
constexpr const char* SQL_LEVEL_SET_RECORD =
    "SELECT record FROM level_sets WHERE number = $1";
constexpr const char* SQL_ADD_MESSAGE =
    "INSERT INTO messages (name, text, created) VALUES ($1, $2, $3) RETURNING number";
constexpr const char* SQL_MESSAGES =
    "SELECT number, name, text, created FROM messages ORDER BY number DESC LIMIT $1";
constexpr const char* STORE_STATEMENTS[] = {
    SQL_OPEN_SESSION, SQL_OPEN_SESSION_COUNTED, SQL_APPEND_PART, SQL_SESSION_STATE, SQL_CLOSE_SESSION, SQL_TAKE_SESSION, SQL_TAKE_PARTS, SQL_PURGE_PARTS, SQL_PURGE_SESSIONS, SQL_READ_FILE, SQL_OFFER_DEMO, SQL_BEST_DEMO, SQL_DEMO_TABLE, SQL_ADD_LEVEL_SET, SQL_LEVEL_SETS, SQL_LEVEL_SET_RECORD, SQL_ADD_MESSAGE, SQL_MESSAGES};

// One parameter: text (numbers, IDs) or binary (bytes).
struct Param {
  std::string value;
  bool binary = false;
};
Param num(std::int64_t v) { return {std::to_string(v), false}; }
Param text(std::string_view v) { return {std::string(v), false}; }
Param bytes(std::string_view v) { return {std::string(v), true}; }

// A result in binary format: numbers arrive as big-endian integers of their column's width.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  ~Result() { PQclear(r_); }
  int rows() const { return PQntuples(r_); }
  std::int64_t integer(int row, int col) const {
    const auto* p = reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, col));
    const int n = PQgetlength(r_, row, col);
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    if (n > 0 && n < 8 && (p[0] & 0x80)) v |= ~std::uint64_t{0} << (8 * n);  // sign of a narrower column
    return static_cast<std::int64_t>(v);
  }
  std::string bytes(int row, int col) const {
    return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
  }
  PGresult* get() const { return r_; }

 private:
  PGresult* r_;
};

class Connection {
 public:
  explicit Connection(const std::string& conninfo) : c_(PQconnectdb(conninfo.c_str())) {
    if (PQstatus(c_) != CONNECTION_OK) {
      const std::string why = c_ ? PQerrorMessage(c_) : "out of memory";
      PQfinish(c_);
      throw StoreError("postgresql: cannot connect: " + why);
    }
    PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);  // "relation exists" and the like
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { PQfinish(c_); }

  // Whether the server is still there: reads what it sent while the connection waited (a server
  // shutting down says so and closes).
  bool alive() {
    PQconsumeInput(c_);
    return PQstatus(c_) == CONNECTION_OK && PQtransactionStatus(c_) == PQTRANS_IDLE;
  }
  bool broken() const { return PQstatus(c_) != CONNECTION_OK; }

  // A statement without parameters (schema, transaction control).
  void exec(const char* sql) {
    PGresult* r = PQexec(c_, sql);
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
      const std::string why = PQresultErrorMessage(r);
      PQclear(r);
      throw StoreError("postgresql: " + why);
    }
    PQclear(r);
  }

  // Prepares a statement on this connection unless it is already; its name.
  const std::string& prepare(const char* sql) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
      const std::string name = "s" + std::to_string(prepared_.size());
      Result r(PQprepare(c_, name.c_str(), sql, 0, nullptr));
      check(r);
      it = prepared_.emplace(sql, name).first;
    }
    return it->second;
  }

  // Prepares every store statement.
  void warm() {
    for (const char* sql : STORE_STATEMENTS) prepare(sql);
  }

  // Runs a statement, prepared on this connection the first time it is used.
  Result run(const char* sql, const std::vector<Param>& params) {
    const std::string& name = prepare(sql);
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Param& p : params) {
      values.push_back(p.value.data());
      lengths.push_back(static_cast<int>(p.value.size()));
      formats.push_back(p.binary ? 1 : 0);
    }
    Result r(PQexecPrepared(c_, name.c_str(), static_cast<int>(params.size()), values.data(), lengths.data(),
                            formats.data(), 1));
    check(r);
    return r;
  }

 private:
  void check(const Result& r) {
    const ExecStatusType s = PQresultStatus(r.get());
    if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) return;
    throw StoreError(std::string("postgresql: ") + (r.get() ? PQresultErrorMessage(r.get()) : PQerrorMessage(c_)));
  }

  PGconn* c_;
  std::unordered_map<const char*, std::string> prepared_;  // keyed by the literal's address
};

// BEGIN … COMMIT on a connection, rolled back when left without commit.
class Transaction {
 public:
  explicit Transaction(Connection& c) : c_(c) { c_.exec("BEGIN"); }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (done_ || c_.broken()) return;
    try {
      c_.exec("ROLLBACK");
    } catch (const StoreError&) {
    }
  }
  void commit() {
    c_.exec("COMMIT");
    done_ = true;
  }

 private:
  Connection& c_;
  bool done_ = false;
};

DemoEntry read_entry(const Result& r, int row) {
  return DemoEntry{static_cast<std::uint32_t>(r.integer(row, 0)), static_cast<std::uint32_t>(r.integer(row, 1)),
                   r.bytes(row, 2),
                   static_cast<std::uint32_t>(r.integer(row, 3)),
                   static_cast<std::uint32_t>(r.integer(row, 4)),
                   r.integer(row, 5),
                   r.bytes(row, 6)};
}

class PostgresStore final : public Store {
 public:
  PostgresStore(const std::string& conninfo, bool open_all)
      : pool_(POOL_SIZE,
              [this, conninfo] {
                auto c = std::make_unique<Connection>(conninfo);
                if (schema_ready_) c->warm();
                return c;
              },
              [](Connection& c) { return c.alive(); }) {
    call([&](Connection& c) {
      Transaction t(c);
      // Two processes starting on a new database take turns here.
      c.run("SELECT pg_advisory_xact_lock($1)", {num(SCHEMA_LOCK)});
      c.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
      const Result r = c.run("SELECT version FROM schema_version", {});
      const std::int64_t version = r.rows() ? r.integer(0, 0) : 0;
      if (version > SCHEMA_VERSION)
        throw StoreError("postgresql: the database has schema version " + std::to_string(version) +
                         ", newer than this server's " + std::to_string(SCHEMA_VERSION));
      if (version < 1) c.exec(SCHEMA_V1);
      if (version < 2) c.exec(SCHEMA_V2);
      if (version == 0) c.run("INSERT INTO schema_version (version) VALUES ($1)", {num(SCHEMA_VERSION)});
      else if (version < SCHEMA_VERSION) c.run("UPDATE schema_version SET version = $1", {num(SCHEMA_VERSION)});
      t.commit();
      return 0;
    });
    schema_ready_ = true;
    call([](Connection& c) {
      c.warm();
      return 0;
    });
    if (open_all) pool_.fill();
  }

  bool OpenUpload(std::string_view id, Seconds now, Seconds expires, std::size_t max_open) override {
    // The count is a guard against floods, not an exact quota: two processes (or two requests at
    // once) may both pass it. Counting scans every session row, dead versions included, which
    // under a steady stream of uploads costs more than the rest of the session's statements
    // together; so a count stands for a second, with this process's own opens added and takes
    // taken off. That bound never falls below the sessions this process can know of (expiry
    // only lowers the real count), so in one process the guard answers as an exact count would:
    // the rows are counted whenever the bound reaches the limit.
    const auto steady = std::chrono::steady_clock::now();
    bool count;
    {
      std::lock_guard lock(sessions_mutex_);
      count = session_bound_ < 0 || session_bound_ >= static_cast<std::int64_t>(max_open) ||
              steady - counted_at_ > SESSION_COUNT_LIFE;
    }
    if (!count) {
      const bool opened = call([&](Connection& c) {
        return c.run(SQL_OPEN_SESSION,
                     {text(id), num(expires)})
                   .rows() == 1;
      });
      std::lock_guard lock(sessions_mutex_);
      if (opened && session_bound_ >= 0) ++session_bound_;
      return opened;
    }
    const Result r = call([&](Connection& c) {
      return c.run(SQL_OPEN_SESSION_COUNTED,
                   {text(id), num(now), num(expires), num(static_cast<std::int64_t>(max_open))});
    });
    const bool opened = r.integer(0, 1) == 1;
    std::lock_guard lock(sessions_mutex_);
    session_bound_ = r.integer(0, 0) + (opened ? 1 : 0);
    counted_at_ = steady;
    return opened;
  }

  AppendResult AppendUpload(std::string_view id, std::string_view data, std::size_t limit, Seconds now,
                            Seconds expires) override {
    return call([&](Connection& c) {
      const Result r = c.run(SQL_APPEND_PART,
          {text(id), bytes(data), num(static_cast<std::int64_t>(data.size())), num(now), num(expires),
           num(static_cast<std::int64_t>(limit))});
      if (r.rows() == 1) return AppendResult::appended;
      // Refused: say why (the state may have moved on since, which changes nothing written).
      const Result s = c.run(SQL_SESSION_STATE, {text(id), num(now)});
      if (s.rows() == 0) return AppendResult::no_session;
      return s.integer(0, 0) ? AppendResult::closed : AppendResult::too_large;
    });
  }

  bool CloseUpload(std::string_view id, Seconds now, Seconds expires) override {
    return call([&](Connection& c) {
      return c.run(SQL_CLOSE_SESSION,
                   {text(id), num(now), num(expires)})
                 .rows() == 1;
    });
  }

  std::optional<std::string> TakeUpload(std::string_view id, Seconds now) override {
    return call([&](Connection& c) -> std::optional<std::string> {
      Transaction t(c);
      if (c.run(SQL_TAKE_SESSION, {text(id), num(now)})
              .rows() == 0)
        return std::nullopt;
      const Result parts =
          c.run(SQL_TAKE_PARTS, {text(id)});
      std::vector<std::pair<std::int64_t, std::string>> ordered;
      for (int i = 0; i < parts.rows(); ++i) ordered.emplace_back(parts.integer(i, 0), parts.bytes(i, 1));
      std::sort(ordered.begin(), ordered.end());
      std::string data;
      for (auto& [seq, b] : ordered) data += b;
      t.commit();
      std::lock_guard lock(sessions_mutex_);
      if (session_bound_ > 0) --session_bound_;
      return data;
    });
  }

  std::size_t PurgeUploads(Seconds now) override {
    return call([&](Connection& c) {
      Transaction t(c);
      c.run(SQL_PURGE_PARTS, {num(now)});
      const Result r = c.run(SQL_PURGE_SESSIONS, {num(now)});
      t.commit();
      return static_cast<std::size_t>(r.rows());
    });
  }

  std::optional<FileSlice> ReadFile(std::string_view id, std::uint64_t offset, std::uint32_t length) override {
    // substring counts from 1 and takes 32-bit positions; a slice beyond every file is empty.
    const std::uint64_t from = std::min<std::uint64_t>(offset, std::numeric_limits<std::int32_t>::max() - 1) + 1;
    return call([&](Connection& c) -> std::optional<FileSlice> {
      const Result r = c.run(SQL_READ_FILE,
                             {text(id), num(static_cast<std::int64_t>(from)), num(length)});
      if (r.rows() == 0) return std::nullopt;
      return FileSlice{static_cast<std::uint64_t>(r.integer(0, 0)), r.bytes(0, 1)};
    });
  }

  bool OfferDemo(const DemoEntry& e, std::string_view file) override {
    // One statement: the best row is taken (or locked, and its score compared as committed),
    // and only then are the file and the entry written.
    return call([&](Connection& c) {
      return c.run(SQL_OFFER_DEMO,
                   {num(e.pack_id), num(e.level), num(e.score), bytes(e.player), num(e.frames), num(e.time),
                    text(e.file_id), bytes(file)})
                 .rows() == 1;
    });
  }

  std::optional<DemoEntry> BestDemo(std::uint32_t pack_id, std::uint32_t level) override {
    return call([&](Connection& c) -> std::optional<DemoEntry> {
      const Result r = c.run(SQL_BEST_DEMO,
                             {num(pack_id), num(level)});
      if (r.rows() == 0) return std::nullopt;
      return read_entry(r, 0);
    });
  }

  std::vector<DemoEntry> DemoTable(std::uint32_t pack_id, std::size_t per_level) override {
    return call([&](Connection& c) {
      const Result r = c.run(SQL_DEMO_TABLE,
          {num(pack_id), num(static_cast<std::int64_t>(per_level))});
      std::vector<DemoEntry> out;
      for (int i = 0; i < r.rows(); ++i) out.push_back(read_entry(r, i));
      return out;
    });
  }

  std::int64_t AddLevelSet(const LevelSetInfo& info, std::string_view record) override {
    return call([&](Connection& c) {
      return c.run(SQL_ADD_LEVEL_SET,
                   {bytes(info.pack_name), num(info.level_count), bytes(info.sender1), bytes(info.sender2),
                    num(info.time), bytes(record)})
          .integer(0, 0);
    });
  }

  std::vector<LevelSetInfo> LevelSets(std::size_t limit) override {
    return call([&](Connection& c) {
      const Result r = c.run(SQL_LEVEL_SETS,
                             {num(static_cast<std::int64_t>(limit))});
      std::vector<LevelSetInfo> out;
      for (int i = 0; i < r.rows(); ++i)
        out.push_back({r.integer(i, 0), r.bytes(i, 1), static_cast<std::uint16_t>(r.integer(i, 2)), r.bytes(i, 3),
                       r.bytes(i, 4), r.integer(i, 5)});
      return out;
    });
  }

  std::optional<std::string> LevelSetRecord(std::int64_t number) override {
    return call([&](Connection& c) -> std::optional<std::string> {
      const Result r = c.run(SQL_LEVEL_SET_RECORD, {num(number)});
      if (r.rows() == 0) return std::nullopt;
      return r.bytes(0, 0);
    });
  }

  std::int64_t AddMessage(std::string_view name, std::string_view message, Seconds now) override {
    return call([&](Connection& c) {
      return c.run(SQL_ADD_MESSAGE,
                   {bytes(name), bytes(message), num(now)})
          .integer(0, 0);
    });
  }

  std::vector<Message> Messages(std::size_t limit) override {
    return call([&](Connection& c) {
      const Result r = c.run(SQL_MESSAGES,
                             {num(static_cast<std::int64_t>(limit))});
      std::vector<Message> out;
      for (int i = 0; i < r.rows(); ++i) out.push_back({r.integer(i, 0), r.bytes(i, 1), r.bytes(i, 2), r.integer(i, 3)});
      return out;
    });
  }

 private:
  // Runs one store call on a pooled connection. A connection the call found broken is dropped,
  // so the next call opens a fresh one; the call itself fails (its transaction, if any, died
  // with the connection on the server's side, so nothing of it was written).
  template <class Body>
  std::invoke_result_t<Body, Connection&> call(Body body) {
    auto lease = pool_.borrow();
    try {
      return body(*lease);
    } catch (...) {
      if (lease->broken()) lease.drop();
      throw;
    }
  }

  Pool<Connection> pool_;
  std::atomic<bool> schema_ready_{false};  // from then on, connections are warmed as they open
  std::mutex sessions_mutex_;
  std::int64_t session_bound_ = -1;  // live sessions at most, as this process knows; -1: count
  std::chrono::steady_clock::time_point counted_at_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo, bool open_all) {
  return std::make_unique<PostgresStore>(conninfo, open_all);
}

}  // namespace server
