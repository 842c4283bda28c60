// Music pieces in the game's sample-sequencing format (".cad") and their sample files: tracks,
// each one sample placed again and again on a time line, mixed by the game in 96-unit chunks.
// This module holds a piece in memory, writes both file kinds field by field, and renders a
// piece the way the game's mixer plays it, to set levels and check the loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/sound/synth.h"

namespace databuild {

inline constexpr int UNITS_PER_BAR = 768;
inline constexpr std::size_t TRACK_RECORD_SIZE = 98, MUSIC_HEADER_SIZE = 20, EVENT_SIZE = 16, SAMPLE_HEADER_SIZE = 12;
inline constexpr std::size_t SAMPLE_NAME_MAX = 65;
inline constexpr int MAX_TRACKS = 20, MAX_EVENTS = 1000;

struct MusicEvent {
  std::int32_t start = 0, end = 0;  // units; the sample sounds from start up to end
  std::int32_t offset = 0;          // the sample frame the event begins at, in the file's frames
};

// One sample file: mono, 8-bit unsigned or 16-bit signed, at its own rate.
struct Sample {
  std::string name;  // relative to "Muzzon\" in the music folder
  int rate = 22050;
  int bits = 16;
  Wave wave;         // -1 .. 1 before the levels are set
};

struct MusicTrack {
  std::int32_t kind = 0;  // 1: a loop of `bars` bars; otherwise the sample at its own speed
  std::int32_t bars = 0;
  std::size_t sample = 0;  // index into the piece's samples
  std::vector<MusicEvent> events;
};

struct Piece {
  std::int32_t loop_start = 0, end = 0;  // units
  std::int32_t tempo = 0;                 // output samples per 100 units
  std::int32_t rate = 22050;              // output rate
  std::vector<MusicTrack> tracks;
  std::vector<Sample> samples;
};

// The ".cad" file and a sample file. Throw std::logic_error for what the format cannot hold.
std::vector<std::uint8_t> music_file(const Piece& piece);
std::vector<std::uint8_t> sample_file(const Sample& sample);
// The sample as the file stores it, read back to 16 bits (8-bit bytes b become (b - 128) * 256).
std::vector<std::int16_t> stored_samples(const Sample& sample);

// One pass from the loop start to the end, mixed as the game mixes: every sample fitted to the
// piece (kind 1 to its bars, others to the output rate, nearest neighbour), events summed into
// an accumulator and clipped to -32767 .. 32767. Returns 16-bit values as floats.
std::vector<float> render_loop(const Piece& piece);

// Scales every sample so that the loop's loudest moment reaches `peak` (of full scale).
void set_levels(Piece& piece, float peak);

}  // namespace databuild
