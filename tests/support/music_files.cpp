// Music pieces, samples and WAV files written field by field for tests, benchmarks and fuzz seeds,
// and the literal every-event mixer that the game's sweeping mixer is compared with.
#include "tests/support/music_files.h"

#include <cmath>

#include "platform/music/rounding.h"
#include "tests/support/samples.h"

namespace samples {
namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::vector<std::uint8_t> bytes16(const std::vector<std::int16_t>& values) {
  std::vector<std::uint8_t> b;
  for (const std::int16_t v : values) put16(b, static_cast<std::uint16_t>(v));
  return b;
}

}  // namespace

// Five 32-bit fields, then 98 bytes for each track and 16 for each of its events, low byte first:
// one track with three events makes 20 + 98 + 48 = 166 bytes.
std::vector<std::uint8_t> music_file(const Piece& piece) {
  std::vector<std::uint8_t> b;
  put32(b, static_cast<std::uint32_t>(piece.loop_start));
  put32(b, static_cast<std::uint32_t>(piece.end));
  put32(b, static_cast<std::uint32_t>(piece.tempo));
  // A declared count of 0 or more is written even where it differs from the real one, so a test
  // can make a file whose count does not fit its contents; the tracks themselves are all written.
  put32(b, static_cast<std::uint32_t>(piece.declared_tracks >= 0 ? piece.declared_tracks
                                                                  : static_cast<std::int32_t>(piece.tracks.size())));
  put32(b, static_cast<std::uint32_t>(piece.output_rate));
  for (const PieceTrack& t : piece.tracks) {
    const std::size_t at = b.size();
    put32(b, static_cast<std::uint32_t>(t.kind));
    put32(b, static_cast<std::uint32_t>(t.bars));
    b.resize(b.size() + 20, 0);
    put32(b, static_cast<std::uint32_t>(t.declared_events >= 0 ? t.declared_events
                                                              : static_cast<std::int32_t>(t.events.size())));
    b.push_back(static_cast<std::uint8_t>(t.sample_name.size()));
    b.insert(b.end(), t.sample_name.begin(), t.sample_name.end());
    // The fields above take 32 bytes and the name's length one more, which leaves 65 for the name.
    // Padding to 98 puts the first event at a fixed distance from at; a longer name is cut there.
    b.resize(at + 98, 0);
    for (const PieceEvent& e : t.events) {
      put32(b, static_cast<std::uint32_t>(e.start));
      put32(b, static_cast<std::uint32_t>(e.end));
      put32(b, static_cast<std::uint32_t>(e.offset));
      put32(b, 0);
    }
  }
  return b;
}

std::vector<std::uint8_t> sample_file(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                      const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> b;
  put16(b, channels);
  put32(b, rate);
  put16(b, bits);
  put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::vector<std::uint8_t> sample_file16(std::uint32_t rate, const std::vector<std::int16_t>& values) {
  return sample_file(1, rate, 16, bytes16(values));
}

std::vector<std::uint8_t> wav_file(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                   const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> b;
  const std::uint32_t align = std::uint32_t{channels} * bits / 8;
  // A std::string and not the bare literal, whose terminating NUL the loop would write as well.
  for (char c : std::string("RIFF")) b.push_back(static_cast<std::uint8_t>(c));
  // The RIFF size leaves out its own tag and size field: 44 bytes of header less 8 is 36.
  put32(b, static_cast<std::uint32_t>(36 + data.size()));
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
  put32(b, 16);
  put16(b, 1);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * align);
  put16(b, static_cast<std::uint16_t>(align));
  put16(b, bits);
  for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
  put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::vector<std::uint8_t> wav_file16(std::uint32_t rate, const std::vector<std::int16_t>& values) {
  return wav_file(1, rate, 16, bytes16(values));
}

std::vector<std::int16_t> pluck(std::uint32_t rate, double hz, double seconds, double level) {
  const auto n = static_cast<std::size_t>(rate * seconds);
  std::vector<std::int16_t> v(n);
  const double pi = 3.14159265358979323846;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The tone rises from 0 within 4 ms and fades over the last 10 ms. Between them the decay is
    // scaled by the length, so it reaches exp(-3), about 5 %, at the end of any tone.
    const double attack = std::min(1.0, t / 0.004);
    const double release = std::min(1.0, static_cast<double>(n - i) / (0.01 * rate));
    const double env = attack * release * std::exp(-3.0 * t / seconds);
    const double s = std::sin(2 * pi * hz * t) + 0.3 * std::sin(4 * pi * hz * t) + 0.1 * std::sin(6 * pi * hz * t);
    // The three partials add up to at most 1 + 0.3 + 0.1 = 1.4; dividing by that keeps the value
    // within 16 bits for a level up to 1.
    v[i] = static_cast<std::int16_t>(std::lround(level * 32767.0 * env * s / 1.4));
  }
  return v;
}

std::vector<std::int16_t> drum(std::uint32_t rate, double seconds, double level) {
  const auto n = static_cast<std::size_t>(rate * seconds);
  std::vector<std::int16_t> v(n);
  // The seed is fixed, so equal arguments give equal samples.
  Rng rng(7);
  const double pi = 3.14159265358979323846;
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double hz = 50 + 120 * std::exp(-t * 30);
    // The pitch slides from 170 Hz down towards 50, so the phase is summed step by step; sin(2 *
    // pi * hz * t) with a changing hz would not sound at hz.
    phase += 2 * pi * hz / rate;
    const double noise = (static_cast<double>(rng.below(2001)) - 1000.0) / 1000.0;
    const double release = std::min(1.0, static_cast<double>(n - i) / (0.01 * rate));
    const double env = std::min(1.0, t / 0.001) * std::exp(-t * 12) * release;
    v[i] = static_cast<std::int16_t>(std::lround(level * 32767.0 * env * (0.85 * std::sin(phase) + 0.15 * noise)));
  }
  return v;
}

Piece dense_piece() {
  Piece piece;
  piece.loop_start = 0;
  piece.tempo = 500;
  piece.output_rate = 22050;
  Rng rng(2024);
  std::int32_t longest = 0;
  for (int t = 0; t < 20; ++t) {
    PieceTrack track;
    track.kind = t % 4 == 0 ? dxsystem::LOOP_TRACK : 0;
    track.bars = 2;
    track.sample_name = "dense" + std::to_string(t) + ".smp";
    std::int32_t start = static_cast<std::int32_t>(rng.below(96));
    for (int e = 0; e < 1000; ++e) {
      const auto length = static_cast<std::int32_t>(300 + rng.below(500));  // 3 to 8 chunks
      track.events.push_back({start, start + length, static_cast<std::int32_t>(rng.below(4000))});
      start += 48 + static_cast<std::int32_t>(rng.below(96));  // about one event a chunk
    }
    // start already lies one gap past the track's last event, so the piece ends soon after the
    // latest start and the last events can run beyond it.
    longest = std::max(longest, start);
    piece.tracks.push_back(track);
  }
  piece.end = longest;
  return piece;
}

std::vector<std::int16_t> dense_sample(int track) {
  return pluck(22050, 110.0 * (1 + track % 7), 0.5, 0.05);
}

void reference_mix_chunk(const dxsystem::MusicState& state, std::int64_t pos,
                         std::vector<std::int16_t>& out) {
  using dxsystem::round_half_even;
  const std::int64_t c = state.chunk_length;
  std::vector<std::int32_t> acc(static_cast<std::size_t>(c), 0);
  // Turns the piece's units into samples: at tempo 500 a unit is 5 samples and a chunk of 96 units
  // is 480. chunk_length must be at least idx(96), since acc is indexed up to there.
  auto idx = [&](std::int64_t units) { return round_half_even(static_cast<__int128>(units) * state.tempo, 100); };
  for (const dxsystem::MusicTrack& track : state.tracks) {
    const std::int64_t frames = track.sample.frame_count;
    if (frames == 0) continue;
    for (std::size_t k = 0; k < track.events.size(); ++k) {
      const std::int64_t s = track.events[k].start, e = track.events[k].end;
      // a places the start and b the end: before the chunk, in it, or at its end and later. With
      // pos 960, an event from 900 to 1000 gives 0 + 1 and sounds over units 0 to 40; one from
      // 1000 to 2000 gives 10 + 2 and sounds over 40 to 96.
      const int a = s >= pos + 96 ? 20 : s >= pos ? 10 : 0;
      const int b = e < pos ? 0 : e < pos + 96 ? 1 : 2;
      std::int64_t from, to, p;
      // Where an event begun earlier has got to in its sample, so that it goes on across chunks:
      // begun 96 units ago at tempo 500, with offset 0 and 300 frames, it is at 480 mod 300 = 180.
      // Tracks without frames were skipped above, as the modulus would be 0.
      const std::int64_t kk = dxsystem::positive_mod(idx(pos - s) + track.offsets[k], frames);
      switch (a + b) {
        case 1: from = 0; to = e - pos; p = kk; break;
        case 2: from = 0; to = 96; p = kk; break;
        case 11: from = s - pos; to = e - pos; p = track.offsets[k]; break;
        case 12: from = s - pos; to = 96; p = track.offsets[k]; break;
        default: continue;
      }
      if (p < 0) p = 0;
      // Both ends go through idx, so events that meet at a unit neither overlap nor leave a gap. A
      // sample that runs out starts over.
      for (std::int64_t i = idx(from); i < idx(to); ++i) {
        if (p >= frames) p = 0;
        acc[static_cast<std::size_t>(i)] += track.sample.data[static_cast<std::size_t>(p)];
        ++p;
      }
    }
  }
  out.resize(static_cast<std::size_t>(c));
  for (std::int64_t i = 0; i < c; ++i) {
    const std::int32_t v = acc[static_cast<std::size_t>(i)];
    // Limited once, after all events are added, so their order cannot change the result. The range
    // is symmetric: -32768 becomes -32767.
    out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v >= 32768 ? 32767 : v < -32767 ? -32767 : v);
  }
}

std::vector<std::int16_t> reference_render(const dxsystem::MusicState& state, std::size_t count) {
  std::vector<std::int16_t> result, chunk;
  std::int64_t pos = state.loop_start;
  reference_mix_chunk(state, pos, chunk);
  pos += 96;
  std::size_t read = 0;
  while (result.size() < count) {
    if (read >= chunk.size()) {
      reference_mix_chunk(state, pos, chunk);
      pos += 96;
      // A chunk is mixed whole even if the end falls inside it: with loop_start 0 and end 1000 the
      // chunk at 960 is played, then 1056 goes back to 0. With end 960 the last chunk is the one
      // at 864.
      if (pos >= state.end) pos = state.loop_start;
      read = 0;
    }
    result.push_back(chunk[read++]);
  }
  return result;
}

}  // namespace samples
