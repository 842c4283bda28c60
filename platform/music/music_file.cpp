// Checked readers of the music piece and sample layouts.
#include "platform/music/music_file.h"

#include <string>

#include "assets/files/io_error.h"
#include "assets/files/byte_order.h"

namespace dxsystem {
namespace {

// The piece's numbers are signed 32-bit.
std::int32_t get_i32(std::span<const std::uint8_t> b, std::size_t at) {
  // The cast keeps the bit pattern, so 0xFFFFFFFF reads as -1 and the range checks on counts must
  // test below 0 too.
  return static_cast<std::int32_t>(assets::get_u32(b, at));
}

[[noreturn]] void refuse(std::string_view file, const std::string& why) {
  throw assets::CorruptDataError("read", std::string(file), why);
}

}  // namespace

MusicPieceFile read_music_file(std::span<const std::uint8_t> bytes, std::string_view file) {
  // The fixed offsets read below all lie within these 20 bytes, so this test has to come first.
  if (bytes.size() < MUSIC_HEADER_SIZE)
    refuse(file, "music file of " + std::to_string(bytes.size()) + " bytes has no complete header");
  MusicPieceFile piece;
  piece.loop_start = get_i32(bytes, 0);
  piece.end = get_i32(bytes, 4);
  piece.tempo = get_i32(bytes, 8);
  piece.track_count = get_i32(bytes, 12);
  piece.output_rate = get_i32(bytes, 16);
  // Tempo is not judged here; load_music checks it through the chunk length it gives.
  if (piece.track_count < 0 || piece.track_count > MAX_TRACKS)
    refuse(file, "music file declares " + std::to_string(piece.track_count) +
                     " tracks (at most " + std::to_string(MAX_TRACKS) + ")");
  std::size_t at = MUSIC_HEADER_SIZE;
  for (int t = 1; t <= piece.track_count; ++t) {
    // at never exceeds the size, so the subtraction cannot wrap below zero. Comparing what is left
    // avoids adding to at before the bytes are known to exist.
    if (bytes.size() - at < TRACK_RECORD_SIZE)
      refuse(file, "music file ends inside the record of track " + std::to_string(t));
    const auto record = bytes.subspan(at, TRACK_RECORD_SIZE);
    MusicTrackRecord track;
    track.kind = get_i32(record, 0);
    track.bars = get_i32(record, 4);
    // The count is bounded before it is converted to an unsigned size and used for the events'
    // allocation; bytes 8 to 27 of the record are not read.
    track.event_count = get_i32(record, 28);
    if (track.event_count < 0 || track.event_count > MAX_EVENTS)
      refuse(file, "track " + std::to_string(t) + " declares " + std::to_string(track.event_count) +
                       " events (at most " + std::to_string(MAX_EVENTS) + ")");
    // The name is a length byte followed by its characters. The longest allowed, 65 from offset
    // 33, ends exactly at the record's 98 bytes.
    const std::size_t name_length = record[32];
    if (name_length > MAX_SAMPLE_NAME)
      refuse(file, "track " + std::to_string(t) + " has a sample name of " +
                       std::to_string(name_length) + " characters (at most 65)");
    track.sample_name.assign(reinterpret_cast<const char*>(record.data() + 33), name_length);
    at += TRACK_RECORD_SIZE;
    // At most 16 * 1000 = 16000 bytes, checked as a whole so the event loop needs no test of its
    // own.
    const std::size_t event_bytes = MUSIC_EVENT_SIZE * static_cast<std::size_t>(track.event_count);
    if (bytes.size() - at < event_bytes)
      refuse(file, "music file ends inside the events of track " + std::to_string(t));
    track.events.resize(static_cast<std::size_t>(track.event_count));
    for (auto& event : track.events) {
      event.start = get_i32(bytes, at);
      event.end = get_i32(bytes, at + 4);
      event.offset = get_i32(bytes, at + 8);
      // The step is 16 bytes although only the first 12 are read.
      at += MUSIC_EVENT_SIZE;
    }
    piece.tracks.push_back(std::move(track));
  }
  return piece;
}

MusicSample load_sample(std::span<const std::uint8_t> bytes, std::string_view file) {
  if (bytes.size() < SAMPLE_HEADER_SIZE)
    refuse(file, "sample file of " + std::to_string(bytes.size()) + " bytes has no complete header");
  MusicSample sample;
  sample.channels = assets::get_u16(bytes, 0);
  sample.rate = assets::get_u32(bytes, 2);
  sample.bits = assets::get_u16(bytes, 6);
  const std::uint32_t length = assets::get_u32(bytes, 8);
  // The channel and bit checks must precede the frame count, which divides by both.
  if (sample.channels == 0) refuse(file, "sample file has no channels");
  if (sample.bits != 8 && sample.bits != 16)
    refuse(file, "sample file has " + std::to_string(sample.bits) + " bits per sample (8 or 16)");
  if (bytes.size() - SAMPLE_HEADER_SIZE < length)
    refuse(file, "sample file declares " + std::to_string(length) + " data bytes but holds " +
                     std::to_string(bytes.size() - SAMPLE_HEADER_SIZE));
  const auto data = bytes.subspan(SAMPLE_HEADER_SIZE, length);
  // Worked out from the file's own bit depth, before bits is set to 16. 44100 bytes of 16-bit
  // stereo give 44100 * 8 / 32 = 11025 frames.
  const std::uint64_t frames =
      std::uint64_t{length} * 8 / (std::uint64_t{sample.channels} * sample.bits);
  if (sample.bits == 8) {
    sample.data.resize(length);
    // Byte 128 is silence and becomes 0; byte 0 becomes -32768 and byte 255 becomes 32512.
    for (std::size_t i = 0; i < length; ++i)
      sample.data[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
    sample.data_length = 2 * length;
  } else {
    // An odd last byte is dropped: 5 bytes give 2 values, and the reads stay inside the data.
    sample.data.resize(length / 2);
    for (std::size_t i = 0; i < sample.data.size(); ++i)
      sample.data[i] = static_cast<std::int16_t>(assets::get_u16(data, 2 * i));
    sample.data_length = length;
  }
  // Set only now, because the frame count and the branch above need the file's value.
  sample.bits = 16;
  sample.frame_count = static_cast<std::uint32_t>(frames);
  return sample;
}

}  // namespace dxsystem
