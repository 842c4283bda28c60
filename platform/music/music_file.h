// The music files: a piece (".cad": a header, then per track a 98-byte record and its events) and
// the sample files its tracks name (a 12-byte header and raw PCM). This module owns their layouts
// and the checks a file must pass before anything indexes into it: pieces and samples come from
// skin folders that other people write. A file that does not fit its own sizes is refused with
// CorruptDataError naming the file; nothing is ever read past the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dxsystem {

inline constexpr std::size_t MUSIC_HEADER_SIZE = 20;
inline constexpr std::size_t TRACK_RECORD_SIZE = 98;
inline constexpr std::size_t MUSIC_EVENT_SIZE = 16;
inline constexpr std::size_t SAMPLE_HEADER_SIZE = 12;
inline constexpr int MAX_TRACKS = 20;
inline constexpr int MAX_EVENTS = 1000;
inline constexpr int MAX_SAMPLE_NAME = 65;
inline constexpr int UNITS_PER_BAR = 768;
inline constexpr int UNITS_PER_CHUNK = 96;
inline constexpr std::int32_t LOOP_TRACK = 1;  // track kind: a loop of fixed length in bars

struct MusicEvent {
  std::int32_t start = 0;   // units
  std::int32_t end = 0;     // units; the sample sounds from start up to, not including, end
  std::int32_t offset = 0;  // the sample frame the event begins at
};

struct MusicTrackRecord {
  std::int32_t kind = 0;
  std::int32_t bars = 0;
  std::int32_t event_count = 0;
  std::string sample_name;  // relative to "Muzzon\" of the music folder
  std::vector<MusicEvent> events;
};

struct MusicPieceFile {
  std::int32_t loop_start = 0;
  std::int32_t end = 0;
  std::int32_t tempo = 0;  // output samples per 100 units
  std::int32_t track_count = 0;
  std::int32_t output_rate = 0;
  std::vector<MusicTrackRecord> tracks;
};

// Reads a piece. Refused: a file shorter than its header, tracks and events say; a track count
// outside 0 .. 20; an event count outside 0 .. 1000; a sample name longer than its 65-byte field.
MusicPieceFile read_music_file(std::span<const std::uint8_t> bytes, std::string_view file);

struct MusicSample {
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;          // 16 once loaded: 8-bit data is widened
  std::uint32_t data_length = 0;   // bytes of 16-bit data
  std::uint32_t frame_count = 0;
  std::vector<std::int16_t> data;  // data_length div 2 values, treated as one channel
};

// Reads a sample file, widening 8-bit unsigned data b to (b - 128) * 256. Refused: a file shorter
// than its header and data length say, no channels, bits other than 8 or 16.
MusicSample load_sample(std::span<const std::uint8_t> bytes, std::string_view file);

}  // namespace dxsystem
