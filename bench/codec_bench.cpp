// Codec speed, size and memory on the game's own kinds of data, each beside zlib on the same input
// in the same run (zlib -9 for packing, zlib's uncompress for unpacking):
//   config3      the configuration record with three players and a few scores (99 % zeros)
//   config_half  the record of seven players with a score on levels 1-100 of every board
//   config_full  the record of seven players with a score on every level of every board
//                (both more than the game's limits hold: packed with the tool's)
//   pack         a level pack (27428 bytes)
//   picture      an 800 x 600 picture container (960006 bytes)
//   random1m     1 MiB of random bytes: literal runs of some 34 bytes between copies of three
//                bytes from far back (three random bytes recur by chance), half the tokens each
//   literals1m   1 MiB in which no three bytes recur: a single literal run, a plain copy
// BM_ConfigurationPack is what saving the three records costs the game (the writer's way).
// Throughput counts unpacked bytes in both directions; "heap_per_byte" is the most memory the
// packer holds at once (besides its input) divided by the input's size.
// BM_Memcpy copies the input, the bound for unpacking a literal run (zlib keeps random bytes as
// they are: its uncompress of random1m is such a copy, with a checksum).
// BM_TumblixPackGrowth packs pictures of 1, 2, 4 and 8 MiB: against its own 1 MiB figure, its
// bytes per second show whether packing stays linear, and heap_per_byte what large inputs cost.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "assets/codec/codec.h"
#include "assets/config/configuration.h"
#include "tests/support/samples.h"

// Every allocation of the program is counted, so that a benchmark can read how much its call held
// at most.
namespace {
std::atomic<std::size_t> heap_live{0}, heap_peak{0};

void* counted_alloc(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = heap_live += malloc_usable_size(p);
  std::size_t seen = heap_peak.load();
  while (now > seen && !heap_peak.compare_exchange_weak(seen, now)) {
  }
  return p;
}

void counted_free(void* p) {
  if (p == nullptr) return;
  heap_live -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }

namespace {

using Bytes = std::vector<std::uint8_t>;

// A record as the game keeps it: seven players, each with a score on levels 1 .. levels - 1 of
// every board and level `levels` reached.
assets::ConfigurationRecord played_configuration(int levels, std::uint64_t seed) {
  assets::ConfigurationRecord r = assets::DefaultConfiguration();
  r.windowed = 1;
  r.first_player_prompt = 1;
  r.effects_volume = 85;
  r.music_volume = 70;
  r.player_count = assets::MAX_PLAYERS;
  const char* names[] = {"ANNA", "BERT 2", "CLAUDIA", "DORIAN", "EWA", "FRIEDRICH", "GUSTAV"};
  samples::Rng rng(seed);
  for (int p = 1; p <= assets::MAX_PLAYERS; ++p)
    for (int b = 1; b <= assets::BOARD_COUNT; ++b) {
      assets::BoardEntry& e = r.entry(p, b);
      assets::SetPlayerName(e, names[p - 1]);
      e.level_reached = static_cast<std::uint16_t>(std::min(levels, assets::LEVEL_COUNT));
      for (int l = 1; l < levels && l <= assets::LEVEL_COUNT; ++l)
        e.scores[static_cast<std::size_t>(l - 1)] = 50u * (20 + rng.below(900));
      e.first_glyph = static_cast<std::uint16_t>(40 + p * 30);
      e.last_glyph = static_cast<std::uint16_t>(62 + p * 30);
    }
  return r;
}

assets::ConfigurationRecord record_of(const Bytes& bytes) {
  assets::ConfigurationRecord r = assets::DefaultConfiguration();
  assets::OverlayConfiguration(r, bytes);
  return r;
}

Bytes random_bytes(std::size_t n, std::uint64_t seed) {
  samples::Rng rng(seed);
  Bytes d(n);
  for (auto& b : d) b = static_cast<std::uint8_t>(rng.next());
  return d;
}

// The start of a de Bruijn sequence of order 3 over the 256 byte values (its Lyndon words in
// order): every three consecutive bytes differ from every other three.
struct NoRepeatedTriples {
  std::size_t want;
  Bytes out;
  int a[4] = {};
  void run(int t, int p) {
    if (out.size() >= want) return;
    if (t > 3) {
      if (3 % p == 0)
        for (int i = 1; i <= p; ++i) out.push_back(static_cast<std::uint8_t>(a[i]));
      return;
    }
    a[t] = a[t - p];
    run(t + 1, p);
    for (int j = a[t - p] + 1; j < 256 && out.size() < want; ++j) {
      a[t] = j;
      run(t + 1, t);
    }
  }
};

Bytes no_repeated_triples(std::size_t n) {
  NoRepeatedTriples s{n, {}};
  s.run(1, 1);
  s.out.resize(n);
  return s.out;
}

struct Input {
  const char* name;
  Bytes data;
  assets::PackLimits limits;
};

const Input& input(std::int64_t which) {
  static const Input inputs[] = {
      {"config3", samples::configuration_record(), assets::GAME_PACK_LIMITS},
      {"config_half", assets::EncodeConfiguration(played_configuration(101, 5)), assets::TOOL_PACK_LIMITS},
      {"config_full", assets::EncodeConfiguration(played_configuration(201, 6)), assets::TOOL_PACK_LIMITS},
      {"pack", samples::level_pack(), assets::GAME_PACK_LIMITS},
      {"picture", samples::background_container(), assets::TOOL_PACK_LIMITS},
      {"random1m", random_bytes(1u << 20, 7), assets::TOOL_PACK_LIMITS},
      {"literals1m", no_repeated_triples(1u << 20), assets::TOOL_PACK_LIMITS},
  };
  return inputs[which];
}
constexpr int INPUTS = 7;

void finish(benchmark::State& state, const char* name, std::size_t unpacked, std::size_t packed) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * unpacked));
  state.counters["packed_bytes"] = static_cast<double>(packed);
  state.counters["ratio_pct"] = 100.0 * static_cast<double>(packed) / static_cast<double>(unpacked);
  state.SetLabel(name);
}

// The most memory one packing call holds beyond what was held before it, per input byte.
double heap_per_byte(const Bytes& d, const assets::PackLimits& limits) {
  const std::size_t before = heap_live.load();
  heap_peak = before;
  auto cursor = assets::PackBuffer(d, limits);
  assets::FreePackBuffer(cursor);
  return static_cast<double>(heap_peak.load() - before) / static_cast<double>(d.size());
}

void BM_TumblixPack(benchmark::State& state) {
  const Input& in = input(state.range(0));
  std::size_t size = 0;
  for (auto _ : state) {
    auto cursor = assets::PackBuffer(in.data, in.limits);
    size = assets::PackedStream(cursor).size();
    benchmark::DoNotOptimize(cursor.buffer.data());
    assets::FreePackBuffer(cursor);
  }
  finish(state, in.name, in.data.size(), size);
  state.counters["heap_per_byte"] = heap_per_byte(in.data, in.limits);
}

// What saving the configuration costs the game: the record packed as SaveConfiguration packs it,
// within the game's limits or, for a record they cannot hold, without them.
void BM_ConfigurationPack(benchmark::State& state) {
  const Input& in = input(state.range(0));
  const assets::ConfigurationRecord record = record_of(in.data);
  std::size_t size = 0;
  for (auto _ : state) {
    auto cursor = assets::PackConfiguration(record);
    size = assets::PackedStream(cursor).size();
    benchmark::DoNotOptimize(cursor.buffer.data());
    assets::FreePackBuffer(cursor);
  }
  finish(state, in.name, in.data.size(), size);
}

void BM_TumblixUnpack(benchmark::State& state) {
  const Input& in = input(state.range(0));
  const Bytes packed = assets::PackBytes(in.data, assets::TOOL_PACK_LIMITS);
  for (auto _ : state) {
    Bytes out = assets::UnpackBuffer(packed, in.data.size());
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, in.name, in.data.size(), packed.size());
}

Bytes zlib_pack(const Bytes& d) {
  uLongf size = compressBound(static_cast<uLong>(d.size()));
  Bytes out(size);
  compress2(out.data(), &size, d.data(), static_cast<uLong>(d.size()), 9);
  out.resize(size);
  return out;
}

void BM_ZlibCompress9(benchmark::State& state) {
  const Input& in = input(state.range(0));
  std::size_t size = 0;
  for (auto _ : state) {
    Bytes out = zlib_pack(in.data);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, in.name, in.data.size(), size);
}

void BM_ZlibUncompress(benchmark::State& state) {
  const Input& in = input(state.range(0));
  const Bytes packed = zlib_pack(in.data);
  Bytes out(in.data.size());
  for (auto _ : state) {
    uLongf size = static_cast<uLongf>(out.size());
    uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size()));
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, in.name, in.data.size(), packed.size());
}

void BM_Memcpy(benchmark::State& state) {
  const Input& in = input(state.range(0));
  Bytes out(in.data.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data.data(), in.data.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  finish(state, in.name, in.data.size(), in.data.size());
}

// A picture container of `mib` MiB: the sample picture's generator continued downwards.
Bytes tall_picture(std::int64_t mib) {
  const Bytes one = samples::background_container();
  const std::size_t rows = (static_cast<std::size_t>(mib) << 20) / 1600;
  Bytes d(6 + rows * 1600);
  const std::size_t pixels = one.size() - 6;
  for (std::size_t i = 0; i + 6 < d.size(); ++i) {
    // Each further screen's worth shifts its pixels, so that it is no copy of the first.
    const std::size_t screen = i / pixels;
    d[6 + i] = static_cast<std::uint8_t>(one[6 + (i + screen * 322) % pixels] + (i % 2 == 0 ? screen : 0));
  }
  d[0] = 0x20, d[1] = 0x03;  // 800 wide
  d[2] = static_cast<std::uint8_t>(rows), d[3] = static_cast<std::uint8_t>(rows >> 8);
  d[4] = 1;
  return d;
}

void BM_TumblixPackGrowth(benchmark::State& state) {
  const Bytes d = tall_picture(state.range(0));
  std::size_t size = 0;
  try {
    for (auto _ : state) {
      auto cursor = assets::PackBuffer(d, assets::TOOL_PACK_LIMITS);
      size = assets::PackedStream(cursor).size();
      benchmark::DoNotOptimize(cursor.buffer.data());
      assets::FreePackBuffer(cursor);
    }
  } catch (const assets::CodecError& e) {
    state.SkipWithError(e.what());
    return;
  }
  finish(state, "tall picture", d.size(), size);
  state.counters["heap_per_byte"] = heap_per_byte(d, assets::TOOL_PACK_LIMITS);
}

BENCHMARK(BM_TumblixPack)->DenseRange(0, INPUTS - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfigurationPack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress9)->DenseRange(0, INPUTS - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TumblixUnpack)->DenseRange(0, INPUTS - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibUncompress)->DenseRange(0, INPUTS - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->DenseRange(0, INPUTS - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TumblixPackGrowth)->RangeMultiplier(2)->Range(1, 8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
