// Music pieces, music samples and WAV files made in memory for tests, benchmarks, fuzz seeds and
// the listening renders, written field by field in the files' layouts; and the music mixer exactly
// as the design states it (every event of every track tested against every chunk), which the
// game's sweeping mixer must match sample for sample.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/music/music.h"

namespace samples {

struct PieceEvent {
  std::int32_t start, end, offset;
};

struct PieceTrack {
  std::int32_t kind = 0;
  std::int32_t bars = 0;
  std::string sample_name;
  std::vector<PieceEvent> events;
  std::int32_t declared_events = -1;  // the event count field; -1: the number of events
};

struct Piece {
  std::int32_t loop_start = 0;
  std::int32_t end = 960;
  std::int32_t tempo = 500;
  std::int32_t output_rate = 22050;
  std::vector<PieceTrack> tracks;
  std::int32_t declared_tracks = -1;  // the track count field; -1: the number of tracks
};

std::vector<std::uint8_t> music_file(const Piece& piece);
std::vector<std::uint8_t> sample_file(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                      const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> sample_file16(std::uint32_t rate, const std::vector<std::int16_t>& values);
std::vector<std::uint8_t> wav_file(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                   const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> wav_file16(std::uint32_t rate, const std::vector<std::int16_t>& values);

// Tones for listening and level tests: a decaying plucked tone, a drum hit, a soft pad.
std::vector<std::int16_t> pluck(std::uint32_t rate, double hz, double seconds, double level);
std::vector<std::int16_t> drum(std::uint32_t rate, double seconds, double level);

// A dense piece for the benchmark: 20 tracks of 1000 events each, four to eight sounding at once
// in every track, at 22050 Hz and tempo 500; samples named "dense<t>.smp".
Piece dense_piece();
std::vector<std::int16_t> dense_sample(int track);

// The design's mixer over the published piece: mixes the chunk at `position` of the loaded
// tracks into `out` (chunk_length samples), testing every event against the window.
void reference_mix_chunk(const dxsystem::MusicState& state, std::int64_t position,
                         std::vector<std::int16_t>& out);
// `count` samples from the loop start as `fill_stream` delivers them, with the reference mixer.
std::vector<std::int16_t> reference_render(const dxsystem::MusicState& state, std::size_t count);

}  // namespace samples
