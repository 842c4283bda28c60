// The embedded store on SQLite: one database file in write-ahead-log mode, a pool of connections
// (readers run beside the one writer), every statement prepared with bound parameters. Each
// store call that writes is one IMMEDIATE transaction: it takes the database's write lock at its
// start, so a read-then-write (the world table's "better than the best?") cannot interleave with
// another writer, in this process or in another one on the same file. Inside one process every
// write goes through one writer connection, taken in turn under a mutex: SQLite's own wait for
// its lock sleeps in growing steps, which under hundreds of concurrent requests turns into long
// stalls, while a mutex hands the turn on at once; readers take pooled connections of their own
// and never wait for a writer. Checkpoints (copying the log back into the database, with its
// flush to disk) run on a thread of their own, off every request's path.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "server/store/pool.h"
#include "server/store/store.h"

namespace server {
namespace {

// Kept in the database's user_version field; create_schema compares the two when the store opens.
constexpr int SCHEMA_VERSION = 1;
constexpr std::size_t POOL_SIZE = 8;
// How long a statement waits for a lock held by another connection, such as another process's
// writer; after that it fails and the caller gets a StoreError.
constexpr int BUSY_TIMEOUT_MS = 10000;
constexpr std::chrono::milliseconds CHECKPOINT_INTERVAL{500};

// Version 1, created whole in the transaction that also sets the version.
constexpr const char* SCHEMA_V1 = R"(
CREATE TABLE uploads (
  id TEXT PRIMARY KEY, size INTEGER NOT NULL, parts INTEGER NOT NULL,
  closed INTEGER NOT NULL, expires INTEGER NOT NULL);
CREATE INDEX uploads_expires ON uploads (expires);
CREATE TABLE upload_parts (
  upload_id TEXT NOT NULL, seq INTEGER NOT NULL, bytes BLOB NOT NULL,
  PRIMARY KEY (upload_id, seq));
CREATE TABLE files (id TEXT PRIMARY KEY, bytes BLOB NOT NULL, created INTEGER NOT NULL);
CREATE TABLE demos (
  number INTEGER PRIMARY KEY, pack_id INTEGER NOT NULL, level INTEGER NOT NULL,
  player BLOB NOT NULL, score INTEGER NOT NULL, frames INTEGER NOT NULL,
  created INTEGER NOT NULL, file_id TEXT NOT NULL REFERENCES files (id));
CREATE INDEX demos_level ON demos (pack_id, level, score DESC, number);
CREATE TABLE best_demos (
  pack_id INTEGER NOT NULL, level INTEGER NOT NULL, score INTEGER NOT NULL,
  demo_number INTEGER NOT NULL REFERENCES demos (number), PRIMARY KEY (pack_id, level));
CREATE TABLE level_sets (
  number INTEGER PRIMARY KEY, pack_name BLOB NOT NULL, level_count INTEGER NOT NULL,
  sender1 BLOB NOT NULL, sender2 BLOB NOT NULL, created INTEGER NOT NULL, record BLOB NOT NULL);
CREATE TABLE messages (
  number INTEGER PRIMARY KEY, name BLOB NOT NULL, text BLOB NOT NULL, created INTEGER NOT NULL);
)";

// SQLite keeps the message of the latest call on the connection, so this must run before anything
// else uses db.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw StoreError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// One prepared statement borrowed from the connection's cache; reset when it goes out of scope.
class Statement {
 public:
  // The statement is borrowed, not owned: Connection finalizes it when it closes.
  Statement(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // A SELECT left unreset would keep its read snapshot open and hold back the checkpoints.
  // Clearing the bindings frees the copies SQLite made of the bound bytes.
  ~Statement() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }

  // Parameters count from 1, matching ?1 in the SQL. Returning the statement lets binds be chained
  // up to run().
  Statement& bind(int i, std::int64_t v) {
    check(sqlite3_bind_int64(s_, i, v));
    return *this;
  }
  // Texts of the store are byte strings: bound as blobs, so nothing is ever reinterpreted.
  Statement& bind(int i, std::string_view bytes) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL and a NOT NULL
    // column would refuse; the "" makes it a zero-length blob. SQLITE_TRANSIENT makes SQLite copy
    // the bytes, so the caller's buffer need not outlive the call.
    check(sqlite3_bind_blob64(s_, i, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
  }
  // For the ids, whose columns are TEXT. SQLite never finds a blob equal to a text, so an id must
  // be stored and looked up through this same call.
  Statement& bind_text(int i, std::string_view text) {
    check(sqlite3_bind_text64(s_, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
  }
  // True while a row is there.
  bool step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, "step");
  }
  // Steps to the end and drops the rows, for statements run for their effect.
  void run() {
    while (step()) {
    }
  }
  // Result columns count from 0, unlike the parameters.
  std::int64_t integer(int col) { return sqlite3_column_int64(s_, col); }
  std::string bytes(int col) {
    // The pointer is null for a zero-length blob and is valid only until the next step or reset,
    // hence the copy and the empty string.
    const void* p = sqlite3_column_blob(s_, col);
    const int n = sqlite3_column_bytes(s_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
  }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) fail(db_, "bind");
  }
  sqlite3* db_;
  sqlite3_stmt* s_;
};

// One SQLite handle with its cache of prepared statements. It is opened with NOMUTEX, so SQLite
// does no locking of its own and two threads must not use it at once: the writer is guarded by a
// mutex, readers borrow from the pool, and the checkpoint thread has its own.
class Connection {
 public:
  explicit Connection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // The message belongs to the handle, so it is copied before the close. A failed open usually
      // still leaves a handle to close, and closing null does nothing.
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("sqlite: cannot open " + path + ": " + why);
    }
    // Set before the journal mode, since switching to the log can itself meet another connection's
    // lock.
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    exec("PRAGMA journal_mode=WAL");
    // With the log, NORMAL flushes at checkpoints instead of at each commit: a power cut can lose
    // the latest commits but does not corrupt the database.
    exec("PRAGMA synchronous=NORMAL");
    // SQLite leaves foreign keys unenforced unless a connection asks for them.
    exec("PRAGMA foreign_keys=ON");
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    for (auto& [sql, s] : cache_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  // Runs text holding one or several statements, as the schema does, without parameters or rows.
  void exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error ? error : "unknown error";
      sqlite3_free(error);
      throw StoreError(std::string("sqlite: ") + why);
    }
  }

  // Compiles a text on its first use and hands out the same statement afterwards. Pass string
  // literals only: a temporary's address could be reused for other SQL and find the wrong
  // statement. Two live Statements for one literal would share a cursor and bindings, so let the
  // first go out of scope before asking again.
  Statement prepare(const char* sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) fail(db_, "prepare");
      it = cache_.emplace(sql, s).first;
    }
    return Statement(db_, it->second);
  }

  // A checkpoint that waits for no one; a busy database is simply tried again next time.
  void checkpoint() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }

  // Rows touched by the latest INSERT, UPDATE or DELETE on this connection; read it before running
  // another.
  std::int64_t changes() { return sqlite3_changes64(db_); }
  std::int64_t last_row() { return sqlite3_last_insert_rowid(db_); }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> cache_;  // keyed by the literal's address
};

// BEGIN IMMEDIATE … COMMIT, rolled back when left without commit (an exception).
class Transaction {
 public:
  // If BEGIN fails, the constructor throws, the destructor never runs, and no ROLLBACK is sent.
  explicit Transaction(Connection& c) : c_(c) { c_.exec("BEGIN IMMEDIATE"); }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // An early return rolls back too, which is how the store calls refuse a request. SQLite may
  // already have rolled back by itself after a serious error; ROLLBACK then fails, and that error
  // must not leave a destructor.
  ~Transaction() {
    if (!done_) {
      try {
        c_.exec("ROLLBACK");
      } catch (const StoreError&) {
      }
    }
  }
  void commit() {
    c_.exec("COMMIT");
    // Set after COMMIT has succeeded, so a COMMIT that throws is still followed by a rollback.
    done_ = true;
  }

 private:
  Connection& c_;
  bool done_ = false;
};

// The writer connection, held for one store call.
class WriteTurn {
 public:
  // Declare it before the Transaction: locals are destroyed in reverse order, so the transaction
  // ends before the next writer gets the connection.
  WriteTurn(std::mutex& m, Connection& c) : lock_(m), c_(c) {}
  Connection& operator*() { return c_; }
  Connection* operator->() { return &c_; }

 private:
  std::unique_lock<std::mutex> lock_;
  Connection& c_;
};

// Reads columns by position; BestDemo and DemoTable must both select pack_id, level, player,
// score, frames, created and file_id in this order.
DemoEntry read_entry(Statement& s) {
  DemoEntry e;
  e.pack_id = static_cast<std::uint32_t>(s.integer(0));
  e.level = static_cast<std::uint32_t>(s.integer(1));
  e.player = s.bytes(2);
  e.score = static_cast<std::uint32_t>(s.integer(3));
  e.frames = static_cast<std::uint32_t>(s.integer(4));
  e.time = s.integer(5);
  e.file_id = s.bytes(6);
  return e;
}

class SqliteStore final : public Store {
 public:
  explicit SqliteStore(const std::string& path)
      : writer_(std::make_unique<Connection>(path)),
        pool_(POOL_SIZE, [path] { return std::make_unique<Connection>(path); }) {
    // Otherwise a commit that makes the log long enough would run a checkpoint inside the request.
    writer_->exec("PRAGMA wal_autocheckpoint=0");
    create_schema(path);
    // Started last, when the schema exists and no later step of the constructor can throw past a
    // running thread.
    checkpointer_ = std::thread([this, path] { checkpoints(path); });
  }

  // The flag changes under the mutex, so the checkpoint thread cannot miss it between its test and
  // its wait. The join comes before the members that thread uses are destroyed.
  ~SqliteStore() override {
    {
      std::lock_guard lock(stop_mutex_);
      stopping_ = true;
    }
    stop_.notify_all();
    checkpointer_.join();
  }

  // A new file has version 0 and gets the tables. When two processes open a new file together, the
  // second waits at BEGIN IMMEDIATE, then reads version 1 and creates nothing.
  void create_schema(const std::string& path) {
    auto c = write_turn();
    Transaction t(*c);
    std::int64_t version = 0;
    {
      Statement s = c->prepare("PRAGMA user_version");
      if (s.step()) version = s.integer(0);
    }
    if (version > SCHEMA_VERSION)
      throw StoreError("sqlite: " + path + " has schema version " + std::to_string(version) +
                       ", newer than this server's " + std::to_string(SCHEMA_VERSION));
    if (version < 1) c->exec(SCHEMA_V1);
    c->exec(("PRAGMA user_version=" + std::to_string(SCHEMA_VERSION)).c_str());
    t.commit();
  }

  // Counting and inserting share one transaction, so concurrent callers cannot both take the last
  // place: with max_open 2 and one live session, the second caller counts 2 and gets false. An id
  // still in the table, even expired, breaks the primary key and throws.
  bool OpenUpload(std::string_view id, Seconds now, Seconds expires, std::size_t max_open) override {
    auto c = write_turn();
    Transaction t(*c);
    {
      Statement s = c->prepare("SELECT count(*) FROM uploads WHERE expires > ?1");
      s.bind(1, now);
      if (s.step() && static_cast<std::size_t>(s.integer(0)) >= max_open) return false;
    }
    c->prepare("INSERT INTO uploads (id, size, parts, closed, expires) VALUES (?1, 0, 0, 0, ?2)")
        .bind_text(1, id)
        .bind(2, expires)
        .run();
    t.commit();
    return true;
  }

  AppendResult AppendUpload(std::string_view id, std::string_view bytes, std::size_t limit, Seconds now,
                            Seconds expires) override {
    auto c = write_turn();
    Transaction t(*c);
    std::int64_t size = 0, parts = 0, closed = 0;
    {
      Statement s = c->prepare("SELECT size, parts, closed FROM uploads WHERE id = ?1 AND expires > ?2");
      s.bind_text(1, id).bind(2, now);
      if (!s.step()) return AppendResult::no_session;
      size = s.integer(0);
      parts = s.integer(1);
      closed = s.integer(2);
    }
    if (closed) return AppendResult::closed;
    // A total equal to the limit is accepted: 40 bytes stored plus 20 new ones pass a limit of 60
    // and fail one of 59.
    if (static_cast<std::uint64_t>(size) + bytes.size() > limit) return AppendResult::too_large;
    // The part count so far is the new part's sequence number: the first part is 0, and the update
    // below raises the count to 1 for the next.
    c->prepare("INSERT INTO upload_parts (upload_id, seq, bytes) VALUES (?1, ?2, ?3)")
        .bind_text(1, id)
        .bind(2, parts)
        .bind(3, bytes)
        .run();
    c->prepare("UPDATE uploads SET size = size + ?2, parts = parts + 1, expires = ?3 WHERE id = ?1")
        .bind_text(1, id)
        .bind(2, static_cast<std::int64_t>(bytes.size()))
        .bind(3, expires)
        .run();
    t.commit();
    return AppendResult::appended;
  }

  bool CloseUpload(std::string_view id, Seconds now, Seconds expires) override {
    auto c = write_turn();
    // Test and change are one statement, which commits by itself, so of two closers one gets true.
    // A missing, expired or already closed session matches no row and gives false.
    c->prepare("UPDATE uploads SET closed = 1, expires = ?3 WHERE id = ?1 AND closed = 0 AND expires > ?2")
        .bind_text(1, id)
        .bind(2, now)
        .bind(3, expires)
        .run();
    return c->changes() == 1;
  }

  std::optional<std::string> TakeUpload(std::string_view id, Seconds now) override {
    auto c = write_turn();
    Transaction t(*c);
    {
      // Deleting the session is also the test and the claim: of two concurrent takers, one gets
      // the row and the other nullopt. If a later step throws, the rollback brings the session
      // back.
      Statement s = c->prepare("DELETE FROM uploads WHERE id = ?1 AND closed = 1 AND expires > ?2 RETURNING id");
      s.bind_text(1, id).bind(2, now);
      if (!s.step()) return std::nullopt;
      // Runs the DELETE to its end, so that it is complete before the commit.
      s.run();
    }
    // Stays empty for a session closed without parts; that is a result, unlike nullopt.
    std::string data;
    {
      Statement s = c->prepare("SELECT bytes FROM upload_parts WHERE upload_id = ?1 ORDER BY seq");
      s.bind_text(1, id);
      while (s.step()) data += s.bytes(0);
    }
    c->prepare("DELETE FROM upload_parts WHERE upload_id = ?1").bind_text(1, id).run();
    t.commit();
    return data;
  }

  std::size_t PurgeUploads(Seconds now) override {
    auto c = write_turn();
    Transaction t(*c);
    // The parts go first, because they are found through the session rows that the next statement
    // deletes. A session expiring at 100 is live at 99 and purged at 100.
    c->prepare("DELETE FROM upload_parts WHERE upload_id IN (SELECT id FROM uploads WHERE expires <= ?1)")
        .bind(1, now)
        .run();
    c->prepare("DELETE FROM uploads WHERE expires <= ?1").bind(1, now).run();
    // Read right after the second DELETE, so it counts sessions and not their parts.
    const auto removed = static_cast<std::size_t>(c->changes());
    t.commit();
    return removed;
  }

  std::optional<FileSlice> ReadFile(std::string_view id, std::uint64_t offset, std::uint32_t length) override {
    // Declared before the statement, so the statement is reset before the connection returns to
    // the pool.
    auto c = pool_.borrow();
    // substr counts from 1; on a blob it counts bytes.
    Statement s = c->prepare("SELECT length(bytes), substr(bytes, ?2, ?3) FROM files WHERE id = ?1");
    // For a 10-byte file, offset 8 and length 4 become substr(bytes, 9, 4), which gives the last
    // two bytes. An offset past the end gives no bytes but still the file's size.
    s.bind_text(1, id).bind(2, static_cast<std::int64_t>(offset) + 1).bind(3, static_cast<std::int64_t>(length));
    if (!s.step()) return std::nullopt;
    return FileSlice{static_cast<std::uint64_t>(s.integer(0)), s.bytes(1)};
  }

  bool OfferDemo(const DemoEntry& e, std::string_view file) override {
    auto c = write_turn();
    Transaction t(*c);
    {
      Statement s = c->prepare("SELECT score FROM best_demos WHERE pack_id = ?1 AND level = ?2");
      s.bind(1, e.pack_id).bind(2, e.level);
      // A tie is refused: with a best of 500, 500 returns false and 501 enters. A level without a
      // row accepts its first demo whatever the score.
      if (s.step() && s.integer(0) >= e.score) return false;
    }
    // The file goes in before the demo, and the demo before the best entry, because each later row
    // refers to the one before. A file_id already stored breaks the primary key and undoes the
    // whole offer.
    c->prepare("INSERT INTO files (id, bytes, created) VALUES (?1, ?2, ?3)")
        .bind_text(1, e.file_id)
        .bind(2, file)
        .bind(3, e.time)
        .run();
    c->prepare(
         "INSERT INTO demos (pack_id, level, player, score, frames, created, file_id) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bind(1, e.pack_id)
        .bind(2, e.level)
        .bind(3, std::string_view(e.player))
        .bind(4, e.score)
        .bind(5, e.frames)
        .bind(6, e.time)
        .bind_text(7, e.file_id)
        .run();
    // Taken before the next INSERT, which may change the connection's last row number.
    const std::int64_t number = c->last_row();
    // The level's first demo inserts the row, a later one overwrites it; "excluded" is the row
    // that was to be inserted.
    c->prepare(
         "INSERT INTO best_demos (pack_id, level, score, demo_number) VALUES (?1, ?2, ?3, ?4) "
         "ON CONFLICT (pack_id, level) DO UPDATE SET score = excluded.score, demo_number = excluded.demo_number")
        .bind(1, e.pack_id)
        .bind(2, e.level)
        .bind(3, e.score)
        .bind(4, number)
        .run();
    t.commit();
    return true;
  }

  std::optional<DemoEntry> BestDemo(std::uint32_t pack_id, std::uint32_t level) override {
    auto c = pool_.borrow();
    Statement s = c->prepare(
        "SELECT d.pack_id, d.level, d.player, d.score, d.frames, d.created, d.file_id "
        "FROM best_demos b JOIN demos d ON d.number = b.demo_number WHERE b.pack_id = ?1 AND b.level = ?2");
    s.bind(1, pack_id).bind(2, level);
    if (!s.step()) return std::nullopt;
    return read_entry(s);
  }

  std::vector<DemoEntry> DemoTable(std::uint32_t pack_id, std::size_t per_level) override {
    auto c = pool_.borrow();
    // Ranks the demos inside each level, then cuts by rank. Scores 900, 700 and 700 with per_level
    // 2 give the 900 and the 700 with the lower number.
    Statement s = c->prepare(
        "SELECT pack_id, level, player, score, frames, created, file_id FROM ("
        "  SELECT *, row_number() OVER (PARTITION BY level ORDER BY score DESC, number) AS rank"
        "  FROM demos WHERE pack_id = ?1) WHERE rank <= ?2 ORDER BY level, rank");
    s.bind(1, pack_id).bind(2, static_cast<std::int64_t>(per_level));
    std::vector<DemoEntry> out;
    while (s.step()) out.push_back(read_entry(s));
    return out;
  }

  // info.number is not used: SQLite assigns the number. It is read while the write turn is still
  // held, or another insert could replace it.
  std::int64_t AddLevelSet(const LevelSetInfo& info, std::string_view record) override {
    auto c = write_turn();
    c->prepare(
         "INSERT INTO level_sets (pack_name, level_count, sender1, sender2, created, record) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, std::string_view(info.pack_name))
        .bind(2, info.level_count)
        .bind(3, std::string_view(info.sender1))
        .bind(4, std::string_view(info.sender2))
        .bind(5, info.time)
        .bind(6, record)
        .run();
    return c->last_row();
  }

  std::vector<LevelSetInfo> LevelSets(std::size_t limit) override {
    auto c = pool_.borrow();
    // Leaves the record out of the query, so a listing does not load the large blobs.
    Statement s = c->prepare(
        "SELECT number, pack_name, level_count, sender1, sender2, created FROM level_sets "
        "ORDER BY number DESC LIMIT ?1");
    s.bind(1, static_cast<std::int64_t>(limit));
    std::vector<LevelSetInfo> out;
    while (s.step())
      out.push_back({s.integer(0), s.bytes(1), static_cast<std::uint16_t>(s.integer(2)), s.bytes(3), s.bytes(4),
                     s.integer(5)});
    return out;
  }

  std::optional<std::string> LevelSetRecord(std::int64_t number) override {
    auto c = pool_.borrow();
    Statement s = c->prepare("SELECT record FROM level_sets WHERE number = ?1");
    s.bind(1, number);
    if (!s.step()) return std::nullopt;
    return s.bytes(0);
  }

  std::int64_t AddMessage(std::string_view name, std::string_view text, Seconds now) override {
    auto c = write_turn();
    c->prepare("INSERT INTO messages (name, text, created) VALUES (?1, ?2, ?3)")
        .bind(1, name)
        .bind(2, text)
        .bind(3, now)
        .run();
    return c->last_row();
  }

  std::vector<Message> Messages(std::size_t limit) override {
    auto c = pool_.borrow();
    // Newest means the highest number, not the latest created time, which comes from the caller.
    Statement s = c->prepare("SELECT number, name, text, created FROM messages ORDER BY number DESC LIMIT ?1");
    s.bind(1, static_cast<std::int64_t>(limit));
    std::vector<Message> out;
    while (s.step()) out.push_back({s.integer(0), s.bytes(1), s.bytes(2), s.integer(3)});
    return out;
  }

 private:
  WriteTurn write_turn() { return WriteTurn(writer_mutex_, *writer_); }

  // Copies the log back into the database every half second, as far as readers allow, on a
  // connection of its own; a last time when the store closes.
  void checkpoints(const std::string& path) {
    Connection c(path);
    std::unique_lock lock(stop_mutex_);
    for (bool last = false; !last;) {
      // Gives false on a timeout and true once stopping_ is set, so the round after the stop still
      // makes one checkpoint before the loop ends. The flag is tested before sleeping, so a stop
      // that came during a checkpoint is seen at once.
      last = stop_.wait_for(lock, CHECKPOINT_INTERVAL, [&] { return stopping_; });
      // The mutex is free during the checkpoint, so the destructor can set the flag without
      // waiting for the disk.
      lock.unlock();
      c.checkpoint();
      lock.lock();
    }
  }

  // Guards writer_, with its statement cache, last row number and change count.
  std::mutex writer_mutex_;
  std::unique_ptr<Connection> writer_;
  Pool<Connection> pool_;
  std::mutex stop_mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread checkpointer_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // SQLite creates the file but not its folders. An error here is not reported: if the folder is
  // really missing, opening the database throws StoreError. A bare file name has no parent to
  // create.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return std::make_unique<SqliteStore>(path);
}

}  // namespace server
