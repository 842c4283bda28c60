// The server under a bounded load on loopback: 200 clients at once against the real program,
// each with upload sessions of its own level sets, a demo for the world table, downloads of a
// stored demo and the table's page. Nothing may be lost or mixed up and every answer must be well
// formed; the figures it prints are for reading, not for judging (the load tool measures).
#include <gtest/gtest.h>

#include "tests/server/load_harness.h"
#include "tests/server/server_fixture.h"
#include "tests/server/server_process.h"

namespace {

TEST(Load, TwoHundredClientsAtOnceLoseNothing) {
  server_fixture::TempFolder work;
  server_fixture::WriteTestGameFolder(work.path() / "game");
  server_process::ServerProcess p(std::string(TUMBLIX_TOOLS_DIR) + "/tumblix-server",
                                  {"--data", (work.path() / "data").string(), "--packs", (work.path() / "game").string(),
                                   "--quiet"},
                                  work.path());
  const wire_client::Endpoint to{"127.0.0.1", p.port()};
  const load_harness::Seed seed = load_harness::SeedDemo(to);

  load_harness::Options o;
  o.upload_to = {to};
  o.download_from = {to};
  o.clients = 200;
  o.rounds = 2;
  o.time_limit = std::chrono::seconds(120);
  load_harness::Report r = load_harness::Run(o, seed);
  std::printf("load:   %s\nanchor: %s\n", load_harness::Describe(r.load).c_str(), load_harness::Describe(r.anchor).c_str());

  std::string errors;
  for (const auto& e : r.errors) errors += e + "\n";
  EXPECT_EQ(r.error_count, 0u) << errors;
  EXPECT_EQ(r.rounds, 400u);
  EXPECT_EQ(r.level_sets_accepted, 400u);
  EXPECT_EQ(r.demos_entered + r.demos_too_low, 200u);
  EXPECT_GE(r.demos_entered, 1u);
  EXPECT_EQ(p.Stop(), 0) << p.Log();

  const auto store = server::OpenSqliteStore((work.path() / "data" / "tumblix.db").string());
  load_harness::Verify(r, *store);
  std::string verify;
  for (const auto& e : r.verify_errors) verify += e + "\n";
  EXPECT_TRUE(r.verify_errors.empty()) << verify;
  EXPECT_EQ(store->LevelSets(1000).size(), 400u);
  EXPECT_EQ(store->BestDemo(server_fixture::PACK_ID, 1)->score, 2199u) << "the best of everything sent";
}

}  // namespace
