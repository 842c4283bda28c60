// The storage interface's contract, one table of behaviours run on every back end: upload
// sessions (order, single use, expiry, limits), stored files, the world table (only a better
// demo enters, concurrent offers leave the best), level sets and messages.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <thread>

#include "tests/server/store_backends.h"

namespace {

using namespace server;

// Each test gets a folder of its own and a store opened in it. Members are destroyed in reverse
// order of declaration, so folder_ stands before store_: the store goes first, then the folder it
// was opened in.
class StoreTest : public ::testing::TestWithParam<store_backends::BackEnd> {
 protected:
  // A skip in SetUp keeps GoogleTest from running the test's body, so the bodies use s() without a
  // null check.
  void SetUp() override {
    store_ = GetParam().open(folder_.path());
    if (!store_) GTEST_SKIP() << GetParam().name << " is not available here";
  }
  Store& s() { return *store_; }
  server_fixture::TempFolder folder_;
  std::unique_ptr<Store> store_;
};

// Times are passed in as arguments, so a test moves the clock by adding to T instead of sleeping.
// A session opened at T with LIFE expires at 1900.
constexpr Seconds T = 1000, LIFE = 900;

DemoEntry entry(std::uint32_t level, std::uint32_t score, std::string file_id, std::string player = "p") {
  return DemoEntry{1, level, std::move(player), score, 300, T, std::move(file_id)};
}

TEST_P(StoreTest, UploadPartsComeBackInOrderOnceClosed) {
  ASSERT_TRUE(s().OpenUpload("s1", T, T + LIFE, 10));
  // The length is given because the bytes begin with a NUL, where a plain C string would end. They
  // also hold the marker that opens a status on the wire, which the store must keep as ordinary
  // data.
  const std::string binary("\0\xff\x01$[[=-=]]", 11);
  for (const std::string& part : {std::string("abc"), std::string(), binary, std::string(2048, 'z')})
    EXPECT_EQ(s().AppendUpload("s1", part, 100000, T, T + LIFE), AppendResult::appended);
  // This refused take must leave the session as it was: the close below still succeeds and the
  // later take returns all the parts.
  EXPECT_EQ(s().TakeUpload("s1", T), std::nullopt) << "an open session is not complete";
  EXPECT_TRUE(s().CloseUpload("s1", T, T + LIFE));
  EXPECT_FALSE(s().CloseUpload("s1", T, T + LIFE)) << "closed twice";
  EXPECT_EQ(s().AppendUpload("s1", "x", 100000, T, T + LIFE), AppendResult::closed);
  EXPECT_EQ(s().TakeUpload("s1", T), "abc" + binary + std::string(2048, 'z'));
  EXPECT_EQ(s().TakeUpload("s1", T), std::nullopt) << "a session is used once";
}

TEST_P(StoreTest, UnknownSessionsAreRefusedEverywhere) {
  EXPECT_EQ(s().AppendUpload("nope", "x", 100, T, T + LIFE), AppendResult::no_session);
  EXPECT_FALSE(s().CloseUpload("nope", T, T + LIFE));
  EXPECT_EQ(s().TakeUpload("nope", T), std::nullopt);
}

TEST_P(StoreTest, SessionsExpireAfterTheirLastRequest) {
  ASSERT_TRUE(s().OpenUpload("a", T, T + LIFE, 10));
  ASSERT_TRUE(s().OpenUpload("b", T, T + LIFE, 10));
  // Each accepted request moves the expiry on.
  EXPECT_EQ(s().AppendUpload("a", "1", 100, T + 800, T + 800 + LIFE), AppendResult::appended);
  // b expires at 1900 and this request comes at 1900: the expiry instant itself is already too
  // late. a was moved on to 2700 by its request at 1800.
  EXPECT_EQ(s().AppendUpload("b", "1", 100, T + LIFE, T + 2 * LIFE), AppendResult::no_session);
  EXPECT_TRUE(s().CloseUpload("a", T + 1600, T + 1600 + LIFE));
  EXPECT_EQ(s().TakeUpload("a", T + 1600 + LIFE), std::nullopt);
  // The close at 2600 set a's expiry to 3500, which is now. Both sessions are still stored
  // although expired, since the refused requests deleted nothing; the purge counts the two and a
  // second one finds none.
  EXPECT_EQ(s().PurgeUploads(T + 1600 + LIFE), 2u);
  EXPECT_EQ(s().PurgeUploads(T + 1600 + LIFE), 0u);
}

TEST_P(StoreTest, SizeAndCountLimitsHold) {
  ASSERT_TRUE(s().OpenUpload("a", T, T + LIFE, 2));
  EXPECT_EQ(s().AppendUpload("a", "12345", 8, T, T + LIFE), AppendResult::appended);
  // 5 bytes held and 4 offered make 9, over the limit of 8; the next 3 make exactly 8, which is
  // allowed.
  EXPECT_EQ(s().AppendUpload("a", "6789", 8, T, T + LIFE), AppendResult::too_large);
  EXPECT_EQ(s().AppendUpload("a", "678", 8, T, T + LIFE), AppendResult::appended);
  ASSERT_TRUE(s().CloseUpload("a", T, T + LIFE));
  EXPECT_EQ(s().TakeUpload("a", T), "12345678") << "the refused part left nothing behind";

  // a has been taken and no longer counts towards the limit of 2. b lives until 1010, so at 1010
  // its place is free for d, whose earlier refusal must not have left a session under that name.
  ASSERT_TRUE(s().OpenUpload("b", T, T + 10, 2));
  ASSERT_TRUE(s().OpenUpload("c", T, T + LIFE, 2));
  EXPECT_FALSE(s().OpenUpload("d", T, T + LIFE, 2)) << "two live sessions already";
  EXPECT_TRUE(s().OpenUpload("d", T + 10, T + LIFE, 2)) << "an expired one does not count";
}

TEST_P(StoreTest, FilesAreReadInSlices) {
  ASSERT_TRUE(s().OfferDemo(entry(1, 10, "f1"), std::string(5000, 'q') + "end"));
  const auto whole = s().ReadFile("f1", 0, 0);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->size, 5003u);
  EXPECT_EQ(whole->bytes, "");
  // 5003 - 4096 leaves 907 bytes, fewer than the 2048 asked for: 904 of filler and the 3 of the
  // ending. At or past the end the slice is empty; nullopt means that there is no such file.
  EXPECT_EQ(s().ReadFile("f1", 4096, 2048)->bytes, std::string(904, 'q') + "end");
  EXPECT_EQ(s().ReadFile("f1", 5003, 2048)->bytes, "");
  EXPECT_EQ(s().ReadFile("f1", 9000, 2048)->bytes, "");
  EXPECT_EQ(s().ReadFile("f2", 0, 10), std::nullopt);
}

TEST_P(StoreTest, OnlyABetterDemoEntersTheTable) {
  struct Offer {
    std::uint32_t level, score;
    bool enters;
  };
  // An equal score does not enter: the second 300 on level 5 is refused, 301 gets in. Levels are
  // judged apart, so 100 enters level 6 while level 5 stands at 301.
  const Offer offers[] = {{5, 300, true}, {5, 200, false}, {5, 300, false}, {5, 301, true},
                          {6, 100, true}, {5, 250, false}, {6, 99, false},  {5, 900, true}};
  int n = 0;
  for (const Offer& o : offers) {
    const std::string id = "f" + std::to_string(++n);
    SCOPED_TRACE(id);
    EXPECT_EQ(s().OfferDemo(entry(o.level, o.score, id), "demo " + id), o.enters);
    EXPECT_EQ(s().ReadFile(id, 0, 100).has_value(), o.enters) << "a refused demo's file is not kept";
  }
  EXPECT_EQ(s().BestDemo(1, 5)->file_id, "f8");
  EXPECT_EQ(s().BestDemo(1, 6)->score, 100u);
  EXPECT_EQ(s().BestDemo(1, 7), std::nullopt);
  EXPECT_EQ(s().BestDemo(2, 5), std::nullopt) << "another pack";

  std::vector<std::pair<std::uint32_t, std::uint32_t>> table;
  // The limit counts per level: 2 gives the two best of level 5 and the single demo of level 6,
  // levels ascending and scores descending.
  for (const DemoEntry& e : s().DemoTable(1, 2)) table.emplace_back(e.level, e.score);
  EXPECT_EQ(table, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{5, 900}, {5, 301}, {6, 100}}));
  EXPECT_EQ(s().DemoTable(1, 10).size(), 4u);
  EXPECT_EQ(s().DemoTable(3, 10).size(), 0u);
  EXPECT_EQ(s().BestDemo(1, 5), (DemoEntry{1, 5, "p", 900, 300, T, "f8"}));
}

TEST_P(StoreTest, NamesAreKeptByteForByte) {
  // A lone 0xE9 is not valid UTF-8, and a PostgreSQL text value cannot hold a NUL, so names must
  // be stored as bytes to pass on that back end.
  const std::string name("<b>\xe9\0x", 6);
  ASSERT_TRUE(s().OfferDemo(entry(1, 1, "f", name), "x"));
  EXPECT_EQ(s().BestDemo(1, 1)->player, name);
  s().AddMessage(name, "line 1\nline 2", T);
  EXPECT_EQ(s().Messages(1).front().name, name);
}

TEST_P(StoreTest, ConcurrentOffersLeaveTheBest) {
  constexpr int THREADS = 8, OFFERS = 25;
  std::atomic<int> entered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&, t] {
      // Thread 0 offers 1, 9, 17 and so on; thread 7 ends on 24 * 8 + 7 + 1 = 200. The scores are
      // all different, so there is one best whatever the order of arrival.
      for (int i = 0; i < OFFERS; ++i) {
        // Scores interleave across threads: thread t offers t, t + 8, t + 16, …
        const auto score = static_cast<std::uint32_t>(i * THREADS + t + 1);
        if (s().OfferDemo(entry(3, score, "t" + std::to_string(t) + "_" + std::to_string(i)), "x")) ++entered;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(s().BestDemo(1, 3)->score, static_cast<std::uint32_t>(THREADS * OFFERS));
  // Each demo that entered was above every one before it.
  const std::vector<DemoEntry> table = s().DemoTable(1, 1000);
  // How many demos enter depends on how the threads interleave, so the rows are compared with the
  // accepted offers and not with a fixed number.
  EXPECT_EQ(static_cast<int>(table.size()), entered.load());
}

TEST_P(StoreTest, ConcurrentSessionsKeepTheirOwnBytes) {
  constexpr int THREADS = 8, SESSIONS = 10;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < SESSIONS; ++i) {
        const std::string id = "s" + std::to_string(t) + "_" + std::to_string(i);
        std::string sent;
        if (!s().OpenUpload(id, T, T + LIFE, 1000)) ++wrong;
        for (int p = 0; p < 3; ++p) {
          // Each part names its session and position, so bytes from another session or in the
          // wrong order show up in the comparison with sent.
          const std::string part = id + ":" + std::to_string(p) + ";";
          sent += part;
          if (s().AppendUpload(id, part, 1000, T, T + LIFE) != AppendResult::appended) ++wrong;
        }
        if (!s().CloseUpload(id, T, T + LIFE) || s().TakeUpload(id, T) != sent) ++wrong;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_P(StoreTest, LevelSetsAndMessagesNewestFirst) {
  const std::string record(27428, '\x0c');
  const std::int64_t first = s().AddLevelSet({0, "", 3, "Ann", "hello", T}, record);
  const std::int64_t second = s().AddLevelSet({0, "Caves", 200, "Bob <b>", "", T + 1}, "short");
  EXPECT_LT(first, second);
  const auto sets = s().LevelSets(10);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0], (LevelSetInfo{second, "Caves", 200, "Bob <b>", "", T + 1}));
  EXPECT_EQ(sets[1].sender2, "hello");
  EXPECT_EQ(s().LevelSets(1).size(), 1u);
  EXPECT_EQ(s().LevelSetRecord(first), record);
  EXPECT_EQ(s().LevelSetRecord(second + 1), std::nullopt);

  for (int i = 0; i < 5; ++i) s().AddMessage("n" + std::to_string(i), "t", T + i);
  const auto messages = s().Messages(3);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].name, "n4");
  EXPECT_EQ(messages[2].name, "n2");
}

TEST_P(StoreTest, ReopeningKeepsEverything) {
  ASSERT_TRUE(s().OfferDemo(entry(2, 5, "keep"), "bytes"));
  ASSERT_TRUE(s().OpenUpload("open", T, T + LIFE, 10));
  // The old store must be gone before the folder is opened again; the assignment alone would open
  // the second while the first was still live. For PostgreSQL the same folder leads back to the
  // same database.
  store_.reset();
  store_ = GetParam().open(folder_.path());
  EXPECT_EQ(s().BestDemo(1, 2)->file_id, "keep");
  EXPECT_EQ(s().AppendUpload("open", "x", 10, T, T + LIFE), AppendResult::appended) << "sessions live in the store";
}

// PostgreSQL's schema across versions: a database of an older version is upgraded in place and
// keeps its data; one of a newer version is refused.
TEST(PostgresSchema, AnOlderDatabaseIsUpgradedAndANewerOneRefused) {
  pg_cluster::Cluster* cluster = pg_cluster::Shared();
  if (!cluster) GTEST_SKIP() << "PostgreSQL is not installed here";
  const std::string conninfo = cluster->NewDatabase();
  ASSERT_TRUE(OpenPostgresStore(conninfo)->OfferDemo(entry(2, 5, "kept"), "bytes"));
  // Runs one statement on a connection of its own. A query gives its first cell, copied before
  // PQclear frees it; any other result gives the error message, which is empty for a command that
  // succeeded.
  auto sql = [&](const char* text) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    PGresult* r = PQexec(c, text);
    const std::string value = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    return value;
  };
  // Version 1 as it was: the sessions' expiry index, and the version it says.
  sql("CREATE INDEX uploads_expires ON uploads (expires)");
  sql("UPDATE schema_version SET version = 1");
  const auto store = OpenPostgresStore(conninfo);
  EXPECT_EQ(store->BestDemo(1, 2)->file_id, "kept");
  EXPECT_EQ(sql("SELECT version::text FROM schema_version"), "2");
  EXPECT_EQ(sql("SELECT count(*)::text FROM schema_version"), "1");
  // to_regclass gives NULL for a relation that does not exist, so this shows that the upgrade
  // dropped the index. The cast matters: a bare boolean would arrive as "t".
  EXPECT_EQ(sql("SELECT (to_regclass('uploads_expires') IS NULL)::text"), "true");

  sql("UPDATE schema_version SET version = 3");
  EXPECT_THROW(OpenPostgresStore(conninfo), StoreError);
}

// The lambda ends each test's name with its back end, as in
// BackEnds/StoreTest.FilesAreReadInSlices/sqlite. GoogleTest wants these endings unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BackEnds, StoreTest, ::testing::ValuesIn(store_backends::All()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
