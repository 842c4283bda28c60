// Several server processes on one PostgreSQL store, as operators run them behind a load
// balancer: a session begun on one process goes on on the other; demos sent to both at once
// leave the best in the table; 200 clients upload to one process and download from the other;
// and the database restarts in the middle of such a load: the servers answer failures while it is
// down and normally after, and nothing accepted is lost. The cluster is the test's own
// (pg_cluster.h), on a Unix socket in a temporary folder.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/exchange/level_text.h"
#include "tests/server/load_harness.h"
#include "tests/server/pg_cluster.h"
#include "tests/server/server_fixture.h"
#include "tests/server/server_process.h"

namespace {

using server_process::ServerProcess;

// Runs two server processes, "a" and "b", on one new PostgreSQL database and checks that they act
// as one site. SetUp prepares the database, the game folder and both processes, so a test can send
// requests to at(0) and at(1) at once. After the traffic each test opens the store itself through
// conninfo_ and compares the stored rows with the answers the clients got. The database is new for
// each test, so exact row counts can be expected. The cluster, however, is shared by the whole
// program, and a restart touches all its databases.
class Scale : public ::testing::Test {
 protected:
  void SetUp() override {
    cluster_ = pg_cluster::Shared();
    if (!cluster_) GTEST_SKIP() << "PostgreSQL is not installed here";
    // GTEST_SKIP has returned from SetUp when there is no cluster, so from here on cluster_ is
    // set.
    conninfo_ = cluster_->NewDatabase();
    server_fixture::WriteTestGameFolder(work_.path() / "game");
    // Both processes read the same game folder but get a data folder each; what they share is the
    // store. The constructor returns once the port is known, so at() is valid right after this
    // loop.
    for (const char* name : {"a", "b"})
      servers_.push_back(std::make_unique<ServerProcess>(
          std::string(TUMBLIX_TOOLS_DIR) + "/tumblix-server",
          std::vector<std::string>{"--store", conninfo_, "--data", (work_.path() / name).string(), "--packs",
                                   (work_.path() / "game").string(), "--quiet"},
          work_.path()));
  }
  wire_client::Endpoint at(int i) const { return {"127.0.0.1", servers_[static_cast<std::size_t>(i)]->port()}; }
  std::string errors(const load_harness::Report& r) {
    std::string text;
    for (const auto& e : r.errors) text += e + "\n";
    for (const auto& e : r.verify_errors) text += "store: " + e + "\n";
    return text;
  }

  // Not owned: Shared() keeps the cluster until the program exits.
  pg_cluster::Cluster* cluster_ = nullptr;
  std::string conninfo_;
  server_fixture::TempFolder work_;
  // Declared after work_, so it is destroyed first: the processes end before the folder with their
  // logs and data is removed.
  std::vector<std::unique_ptr<ServerProcess>> servers_;
};

TEST_F(Scale, ASessionBegunOnOneProcessGoesOnOnTheOther) {
  wire_client::Client both({at(0), at(1)});  // every request to the next process
  const std::string text = server::EncodeLevelText(server_fixture::SendRecord(60, 3, "Across", "two processes"));
  ASSERT_GT(text.size(), 2 * 2048u);
  const std::string id = both.Upload(text);
  ASSERT_FALSE(id.empty()) << both.error;
  const auto put = both.Get("/tumblix/levels/putlevel.cgi?ID=" + id);
  ASSERT_TRUE(put) << both.error;
  EXPECT_EQ(wire_client::StatusOf(*put), "####0");
  const auto store = server::OpenPostgresStore(conninfo_);
  ASSERT_EQ(store->LevelSets(10).size(), 1u);
  EXPECT_EQ(store->LevelSets(10)[0].sender1, "Across");
}

TEST_F(Scale, BetterDemosSentToBothProcessesAtOnceLeaveTheBest) {
  constexpr int SENDERS = 16;
  std::vector<std::string> demos;
  // 5 and 16 have no common factor, so (i * 5) % 16 takes each value from 0 to 15 once and no two
  // scores are equal. Senders 0, 1, 2 and 3 get 2000, 2035, 2070 and 2105, so the best is neither
  // first nor last.
  for (int i = 0; i < SENDERS; ++i)
    demos.push_back(server_fixture::RecordDemo(server_fixture::TestPack(), 1, server_fixture::Level1Keys(),
                                               "p" + std::to_string(i), 2000 + 7 * ((i * 5) % SENDERS))
                        .file);
  std::atomic<int> entered{0}, answered{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < SENDERS; ++i)
    threads.emplace_back([&, i] {
      wire_client::Client c(at(i % 2));
      const std::string id = c.Upload(demos[static_cast<std::size_t>(i)]);
      // A failed upload leaves the status empty, so neither counter moves and the check of
      // `answered` fails.
      const auto put = id.empty() ? std::nullopt : c.Get("/tumblix/demo/putdemo.cgi?DEMO=" + id);
      const std::string status = put ? wire_client::StatusOf(*put) : "";
      if (status == "####0") ++entered;
      if (status == "####0" || status == "###2") ++answered;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(answered.load(), SENDERS);
  const auto store = server::OpenPostgresStore(conninfo_);
  EXPECT_EQ(store->BestDemo(server_fixture::PACK_ID, 1)->score, 2000u + 7u * (SENDERS - 1));
  // How many demos enter depends on the order of arrival, so the table is compared with the count
  // of "####0" answers, not with a fixed number.
  EXPECT_EQ(static_cast<int>(store->DemoTable(server_fixture::PACK_ID, 100).size()), entered.load());
}

TEST_F(Scale, TwoHundredClientsUploadToOneAndDownloadFromTheOther) {
  const load_harness::Seed seed = load_harness::SeedDemo(at(0));
  load_harness::Options o;
  o.upload_to = {at(0)};
  o.download_from = {at(1)};
  o.clients = 200;
  o.rounds = 2;
  o.time_limit = std::chrono::seconds(120);
  load_harness::Report r = load_harness::Run(o, seed);
  std::printf("load:   %s\nanchor: %s\n", load_harness::Describe(r.load).c_str(), load_harness::Describe(r.anchor).c_str());
  const auto store = server::OpenPostgresStore(conninfo_);
  load_harness::Verify(r, *store);
  EXPECT_EQ(r.error_count, 0u) << errors(r);
  EXPECT_TRUE(r.verify_errors.empty()) << errors(r);
  // 200 clients times 2 rounds. The limit of 1000 below lies above that, so surplus sets would
  // show.
  EXPECT_EQ(r.level_sets_accepted, 400u);
  EXPECT_EQ(store->LevelSets(1000).size(), 400u);
  EXPECT_EQ(store->BestDemo(server_fixture::PACK_ID, 1)->score, 2199u) << "the best of everything sent";
  // A server that died of the signal instead of ending by itself would give 128 + 15 = 143.
  for (auto& s : servers_) EXPECT_EQ(s->Stop(), 0);
}

TEST_F(Scale, TheDatabaseRestartsInTheMiddleOfTheLoad) {
  const load_harness::Seed seed = load_harness::SeedDemo(at(0));
  load_harness::Options o;
  o.upload_to = {at(0), at(1)};
  o.download_from = {at(1), at(0)};
  o.clients = 200;
  o.rounds = 4;
  o.time_limit = std::chrono::seconds(120);
  o.tolerate_store_failures = true;
  // The restart keeps the cluster's folder and data, so conninfo_ stays valid for the servers and
  // for the store opened below.
  o.midway = [&] { cluster_->Restart(1.0); };
  load_harness::Report r = load_harness::Run(o, seed);
  std::printf("load with a restart: %s; %zu answers were store failures\n", load_harness::Describe(r.load).c_str(),
              r.store_failures);
  EXPECT_EQ(r.error_count, 0u) << errors(r) << "(anything but a store failure is an error)";
  const auto store = server::OpenPostgresStore(conninfo_);
  load_harness::Verify(r, *store);
  EXPECT_TRUE(r.verify_errors.empty()) << errors(r) << "(everything accepted is kept)";
  // Without this, a run in which every upload failed would also pass the check of what was kept.
  EXPECT_GT(r.level_sets_accepted, 0u);

  // Afterwards both answer normally again.
  for (int i = 0; i < 2; ++i) {
    wire_client::Client c(at(i));
    // The seeds 99 and 100 give the two processes different level sets.
    const std::string id = c.Upload(server::EncodeLevelText(server_fixture::SendRecord(2, 99u + static_cast<std::uint32_t>(i), "after", "restart")));
    ASSERT_FALSE(id.empty()) << c.error;
    EXPECT_EQ(wire_client::StatusOf(*c.Get("/tumblix/levels/putlevel.cgi?ID=" + id)), "####0");
  }
  for (auto& s : servers_) EXPECT_EQ(s->Stop(), 0);
}

}  // namespace
