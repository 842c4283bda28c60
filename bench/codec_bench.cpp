// Codec throughput and size on the game's own kinds of data, beside zlib on the same inputs:
// a configuration record (66574 bytes, three players), a level pack (27428 bytes) and an
// 800 x 600 picture container (960006 bytes). Throughput counts unpacked bytes in both directions.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include "assets/codec/codec.h"
#include "tests/support/samples.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes& input(int which) {
  static const Bytes inputs[] = {samples::configuration_record(), samples::level_pack(),
                                 samples::background_container()};
  return inputs[which];
}

const char* const NAMES[] = {"config", "pack", "picture"};

assets::PackLimits limits_for(int which) {
  return which == 2 ? assets::TOOL_PACK_LIMITS : assets::GAME_PACK_LIMITS;
}

void finish(benchmark::State& state, std::size_t unpacked, std::size_t packed) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * unpacked));
  state.counters["packed_bytes"] = static_cast<double>(packed);
  state.counters["ratio_pct"] = 100.0 * static_cast<double>(packed) / static_cast<double>(unpacked);
  state.SetLabel(NAMES[state.range(0)]);
}

void BM_TumblixPack(benchmark::State& state) {
  const Bytes& d = input(static_cast<int>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) {
    auto cursor = assets::PackBuffer(d, limits_for(static_cast<int>(state.range(0))));
    size = assets::PackedStream(cursor).size();
    benchmark::DoNotOptimize(cursor.buffer.data());
    assets::FreePackBuffer(cursor);
  }
  finish(state, d.size(), size);
}

void BM_TumblixUnpack(benchmark::State& state) {
  const Bytes& d = input(static_cast<int>(state.range(0)));
  const Bytes packed = assets::PackBytes(d, assets::TOOL_PACK_LIMITS);
  for (auto _ : state) {
    Bytes out = assets::UnpackBuffer(packed, d.size());
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, d.size(), packed.size());
}

Bytes zlib_pack(const Bytes& d) {
  uLongf size = compressBound(static_cast<uLong>(d.size()));
  Bytes out(size);
  compress2(out.data(), &size, d.data(), static_cast<uLong>(d.size()), 9);
  out.resize(size);
  return out;
}

void BM_ZlibCompress9(benchmark::State& state) {
  const Bytes& d = input(static_cast<int>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) {
    Bytes out = zlib_pack(d);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, d.size(), size);
}

void BM_ZlibUncompress(benchmark::State& state) {
  const Bytes& d = input(static_cast<int>(state.range(0)));
  const Bytes packed = zlib_pack(d);
  Bytes out(d.size());
  for (auto _ : state) {
    uLongf size = static_cast<uLongf>(out.size());
    uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size()));
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, d.size(), packed.size());
}

BENCHMARK(BM_TumblixPack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress9)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TumblixUnpack)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibUncompress)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
