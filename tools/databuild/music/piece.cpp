// The file layouts and the preview mix.
#include "tools/databuild/music/piece.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/databuild/bytes.h"

namespace databuild {

// Turns a piece held in memory into the bytes of its two file kinds, and mixes it to find its
// level. The writers only build byte vectors; saving them is left to the caller. The mix reads
// every sample through stored_samples, so it includes the rounding of the 8-bit or 16-bit file.
// set_levels renders that mix and rescales the waves in place, so it has to run before the files
// are built if they are to carry the new levels.
std::vector<std::uint8_t> music_file(const Piece& p) {
  if (p.tracks.empty() || p.tracks.size() > MAX_TRACKS) throw std::logic_error("a piece has 1 to 20 tracks");
  Bytes b;
  b.i32(p.loop_start);
  b.i32(p.end);
  b.i32(p.tempo);
  b.i32(static_cast<std::int32_t>(p.tracks.size()));
  b.i32(p.rate);
  for (const MusicTrack& t : p.tracks) {
    if (t.events.size() > MAX_EVENTS) throw std::logic_error("a track has at most 1000 events");
    const std::size_t at = b.data.size();
    b.i32(t.kind);
    b.i32(t.bars);
    b.zeros(20);
    b.i32(static_cast<std::int32_t>(t.events.size()));
    b.short_string(p.samples.at(t.sample).name, SAMPLE_NAME_MAX);
    // Kind, bars, zeros and event count take 32 bytes, so the name field has to fill the other 66
    // whatever the name's length. The events follow the record and are not counted in it.
    if (b.data.size() - at != TRACK_RECORD_SIZE) throw std::logic_error("track record size");
    for (const MusicEvent& e : t.events) {
      b.i32(e.start);
      b.i32(e.end);
      b.i32(e.offset);
      b.i32(0);
    }
  }
  return std::move(b.data);
}

std::vector<std::int16_t> stored_samples(const Sample& s) {
  std::vector<std::int16_t> out;
  if (s.bits == 8) {
    // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    for (const std::uint8_t v : to_pcm8(s.wave)) out.push_back(static_cast<std::int16_t>((v - 128) * 256));
  } else {
    out = to_pcm16(s.wave);
  }
  return out;
}

std::vector<std::uint8_t> sample_file(const Sample& s) {
  if (s.bits != 8 && s.bits != 16) throw std::logic_error("samples are 8 or 16 bits");
  Bytes b;
  b.reserve(SAMPLE_HEADER_SIZE + s.wave.size() * 2);
  b.u16(1);
  b.u32(static_cast<std::uint32_t>(s.rate));
  b.u16(static_cast<std::uint32_t>(s.bits));
  b.u32(static_cast<std::uint32_t>(s.wave.size() * (s.bits / 8)));
  if (s.bits == 8) {
    for (const std::uint8_t v : to_pcm8(s.wave)) b.u8(v);
  } else {
    for (const std::int16_t v : to_pcm16(s.wave)) b.u16(static_cast<std::uint16_t>(v));
  }
  return std::move(b.data);
}

namespace {

double round_even(double v) { return std::nearbyint(v); }  // the default rounding: halves to even

// The fitted sample of a track and the factor its event offsets are scaled by.
std::vector<std::int16_t> fitted(const Piece& p, const MusicTrack& t, double& factor) {
  const std::vector<std::int16_t> old = stored_samples(p.samples[t.sample]);
  const auto m = static_cast<double>(old.size());
  const double n = t.kind == 1 ? round_even(t.bars * 768.0 * p.tempo / 100.0)
                               : round_even(m * p.rate / p.samples[t.sample].rate);
  std::vector<std::int16_t> out(static_cast<std::size_t>(n));
  // Stretches or shrinks by repeating or skipping frames: with m = 4 and n = 8, outputs 0, 1, 2
  // and 7 read frames 0, 0, 1 and 3.
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = old[static_cast<std::size_t>(std::trunc((static_cast<double>(i) * m + 1) / n))];
  factor = n / m;
  return out;
}

}  // namespace

std::vector<float> render_loop(const Piece& p) {
  const double per_unit = p.tempo / 100.0;
  const auto length = static_cast<std::size_t>(round_even((p.end - p.loop_start) * per_unit));
  std::vector<double> acc(length, 0.0);
  for (const MusicTrack& t : p.tracks) {
    double f = 1;
    const auto s = fitted(p, t, f);
    const auto frames = static_cast<long>(s.size());
    for (const MusicEvent& e : t.events) {
      // Both ends are rounded from their distance to the loop start, so an event that starts where
      // another ends meets it without gap or overlap.
      const long first = std::lround((e.start - p.loop_start) * per_unit), last = std::lround((e.end - p.loop_start) * per_unit);
      long pos = static_cast<long>(round_even(e.offset * f)) % frames;
      // The position also advances while i lies outside the mix, so an event begun before the loop
      // start enters it at the right phase.
      for (long i = first; i < last; ++i, ++pos) {
        if (pos >= frames) pos = 0;
        if (i >= 0 && i < static_cast<long>(length)) acc[static_cast<std::size_t>(i)] += s[static_cast<std::size_t>(pos)];
      }
    }
  }
  std::vector<float> out(length);
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<float>(std::clamp(acc[i], -32767.0, 32767.0));
  return out;
}

void set_levels(Piece& p, float peak) {
  float loudest = 32767;
  // A mix that reaches full scale was clipped and says too little: halve until it fits.
  for (int tries = 0; tries < 12 && loudest >= 32767; ++tries) {
    // The floor of 1 keeps the division below finite for a silent piece.
    loudest = 1;
    for (float v : render_loop(p)) loudest = std::max(loudest, std::fabs(v));
    if (loudest >= 32767)
      for (Sample& s : p.samples)
        for (float& v : s.wave) v *= 0.5f;
  }
  // One factor for all samples keeps the balance between tracks. With loudest 16000 and peak 0.5
  // it is about 1.02.
  const float k = peak * 32767.0f / loudest;
  for (Sample& s : p.samples)
    for (float& v : s.wave) v *= k;
}

}  // namespace databuild
