// tumblix-bench-demo-check: what a demo check costs and how many a server makes at once. The
// anchor is the check itself on this thread (BM_CheckDemo); beside it the one-thread queue
// (BM_CheckQueue) and the pool of checker processes (BM_CheckPool, four checkers), each asked
// by 1 and 4 request threads at once, on a recorded demo of the test pack's first level.
#include <benchmark/benchmark.h>

#include <memory>

#include "server/verify/check_pool.h"
#include "server/verify/demo_check.h"
#include "tests/server/server_fixture.h"

namespace {

server::PackShelf& packs() {
  static server::PackShelf shelf{{server_fixture::PACK_ID, {"data/lev.dat", server_fixture::TestPack()}}};
  return shelf;
}

const std::string& demo() {
  static const std::string file =
      server_fixture::RecordDemo(server_fixture::TestPack(), 1, server_fixture::Level1Keys(), "Bench").file;
  return file;
}

std::unique_ptr<server::DemoCheckPool> pool;  // made in main, before any benchmark thread

void BM_CheckDemo(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(server::CheckDemo(demo(), packs()).valid);
}
BENCHMARK(BM_CheckDemo);

void BM_CheckQueue(benchmark::State& state) {
  static server::DemoCheckQueue queue(packs(), 1024);
  for (auto _ : state) benchmark::DoNotOptimize(queue.Check(demo())->valid);
}
BENCHMARK(BM_CheckQueue)->Threads(1)->Threads(4)->UseRealTime();

void BM_CheckPool(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pool->Check(demo())->valid);
}
BENCHMARK(BM_CheckPool)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  demo();
  pool = std::make_unique<server::DemoCheckPool>(
      [](std::string_view file) { return server::CheckDemo(file, packs()); },
      server::DemoCheckPool::Settings{.checkers = 4, .max_waiting = 1024});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  pool.reset();
  return 0;
}
