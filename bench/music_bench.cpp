// Music mixing speed for a dense piece (20 tracks of 1000 events, four to eight sounding at once
// in every track, 22050 Hz, tempo 500) in output samples per second, beside its anchor, real time
// at the piece's 22050 Hz: the "x_real_time" counter is how many times faster than the stream
// consumes it one core mixes. The design's scan of every event per chunk runs beside it.
#include <benchmark/benchmark.h>

#include <map>

#include "platform/music/music.h"
#include "platform/sound/sound.h"
#include "tests/support/music_files.h"

namespace {

constexpr double REAL_TIME_RATE = 22050.0;

std::map<std::string, std::vector<std::uint8_t>> files;

std::vector<std::uint8_t> from_memory(std::string_view name) { return files.at(std::string(name)); }

void load_dense_piece() {
  static bool loaded = false;
  if (loaded) return;
  const samples::Piece piece = samples::dense_piece();
  files["Main\\Muzzon\\Muz0.cad"] = samples::music_file(piece);
  for (int t = 0; t < 20; ++t)
    files["Main\\Muzzon\\dense" + std::to_string(t) + ".smp"] = samples::sample_file16(22050, samples::dense_sample(t));
  dxsystem::read_music_data = from_memory;
  dxsystem::build_music_names();
  dxsystem::load_music(0);
  dxsystem::start_mixing(0);
  loaded = true;
}

void report(benchmark::State& state, std::int64_t samples_per_iteration) {
  state.SetItemsProcessed(state.iterations() * samples_per_iteration);
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations() * samples_per_iteration) / REAL_TIME_RATE,
      benchmark::Counter::kIsRate);
}

// What one refill of a piece's stream asks for: 10000 samples, chunk by chunk.
void BM_MixSamples(benchmark::State& state) {
  load_dense_piece();
  std::vector<std::int16_t> half(10000);
  for (auto _ : state) {
    dxsystem::mix_samples(half.data(), half.size());
    benchmark::DoNotOptimize(half.data());
  }
  report(state, static_cast<std::int64_t>(half.size()));
}

// The fill procedure itself, with its lock (S div 4 samples of the stream at its first format).
void BM_FillStream(benchmark::State& state) {
  load_dense_piece();
  std::vector<std::int16_t> half(dxsystem::stream_size() / 4);
  for (auto _ : state) {
    dxsystem::fill_stream(half.data());
    benchmark::DoNotOptimize(half.data());
  }
  report(state, static_cast<std::int64_t>(half.size()));
}

void BM_MixChunk(benchmark::State& state) {
  load_dense_piece();
  for (auto _ : state) {
    dxsystem::mix_chunk();
    if (dxsystem::music_state().position >= dxsystem::music_state().end) dxsystem::start_mixing(0);
    benchmark::DoNotOptimize(dxsystem::music_state().output.data());
  }
  report(state, dxsystem::music_state().chunk_length);
}

// The design's statement of the mixer, every event tested against every chunk.
void BM_ReferenceScan(benchmark::State& state) {
  load_dense_piece();
  std::vector<std::int16_t> chunk;
  std::int64_t position = 0;
  for (auto _ : state) {
    samples::reference_mix_chunk(dxsystem::music_state(), position, chunk);
    position = (position + 96) % dxsystem::music_state().end;
    benchmark::DoNotOptimize(chunk.data());
  }
  report(state, dxsystem::music_state().chunk_length);
}

BENCHMARK(BM_MixSamples);
BENCHMARK(BM_FillStream);
BENCHMARK(BM_MixChunk);
BENCHMARK(BM_ReferenceScan);

}  // namespace

BENCHMARK_MAIN();
