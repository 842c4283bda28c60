// The piece, its loading and fitting, and the chunk mixer.
#include "platform/music/music.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "assets/skins/skins.h"
#include "platform/music/resample.h"
#include "platform/music/rounding.h"
#include "platform/sound/sound.h"

namespace dxsystem {
namespace {

// Loads a piece, fits its samples to the output rate and mixes them in chunks of 96 units for the
// 16-bit stream. Playing follows a fixed order: the tracks are built privately and stored, the
// stream is set up at the piece's rate, then one chunk is mixed ahead and the index is set. From
// then on each fill copies finished samples out and has another chunk mixed when they run out.
// Both threads share this one state under music_lock; the chunk mixer takes no lock itself and
// relies on its caller's.
MusicState music;
std::mutex music_lock;


[[noreturn]] void refuse(const std::string& file, const std::string& why) {
  throw assets::CorruptDataError("read", file, why);
}

// Positions differ by at most 2^33 units and tempos are at most 100000: the product fits.
std::int64_t units_to_samples(std::int64_t units, std::int32_t tempo) {
  return round_half_even64(units * tempo, 100);
}

// The events of a track that can ever sound (end after start), ordered by start.
void index_events(MusicTrack& track) {
  track.by_start.clear();
  track.active.clear();
  track.next = 0;
  // Leaving by_start empty here also keeps mix_chunk from taking a remainder by a frame count of
  // 0.
  if (track.sample.frame_count == 0) return;  // an empty sample adds nothing anywhere
  for (std::uint32_t i = 0; i < track.events.size(); ++i)
    if (track.events[i].end > track.events[i].start) track.by_start.push_back(i);
  // Start order lets mix_chunk walk the events with one index and stop at the first that begins
  // after its window.
  std::stable_sort(track.by_start.begin(), track.by_start.end(),
                   [&](std::uint32_t a, std::uint32_t b) {
                     return track.events[a].start < track.events[b].start;
                   });
}

// Callers hold music_lock, because a fill on the stream thread may be reading these samples.
void release_tracks() {
  for (auto& track : music.tracks) {
    track.sample.data.clear();
    track.sample.data.shrink_to_fit();
  }
  music.tracks.clear();
}

}  // namespace

std::string music_names[MUSIC_PIECES];
std::vector<std::uint8_t> (*read_music_data)(std::string_view name) = assets::read_game_file;

const MusicState& music_state() { return music; }

void build_music_names() {
  for (int i = 0; i < MUSIC_PIECES; ++i) music_names[i] = "Muzzon\\Muz" + std::to_string(i) + ".cad";
}

void free_music() {
  const std::lock_guard lock(music_lock);
  music.index = NO_MUSIC;
  release_tracks();
  music.accumulator.clear();
  music.output.clear();
}

// Everything is read and fitted into local tracks first, so an exception on the way leaves the
// stored piece as it was.
void load_music(int index) {
  const std::string folder = assets::CurrentSkin().music_folder;
  if (music_names[index].empty()) build_music_names();
  const std::string name = folder + music_names[index];
  const MusicPieceFile file = read_music_file(read_music_data(name), name);
  // Tempo 250 gives 96 * 250 / 100 = 240 samples. A chunk of at least 1 is what lets the loop in
  // mix_samples advance.
  const std::int64_t chunk = units_to_samples(UNITS_PER_CHUNK, file.tempo);
  if (chunk < 1 || chunk > MAX_CHUNK_LENGTH)
    refuse(name, "tempo " + std::to_string(file.tempo) + " gives a chunk of " +
                     std::to_string(chunk) + " samples (1 to " + std::to_string(MAX_CHUNK_LENGTH) + ")");

  std::vector<MusicTrack> tracks;
  for (std::size_t t = 0; t < file.tracks.size(); ++t) {
    const MusicTrackRecord& record = file.tracks[t];
    MusicTrack track;
    track.kind = record.kind;
    track.bars = record.bars;
    track.event_count = record.event_count;
    track.name = record.sample_name;
    track.events = record.events;
    const std::string sample_name = folder + "Muzzon\\" + record.sample_name;
    track.sample = load_sample(read_music_data(sample_name), sample_name);
    std::int64_t n;
    if (record.kind == LOOP_TRACK) {
      // A loop track is stretched to its bars whatever its own rate: 2 bars at tempo 250 give 2 *
      // 768 * 250 / 100 = 3840 frames.
      n = round_half_even(static_cast<__int128>(record.bars) * UNITS_PER_BAR * file.tempo, 100);
    } else {
      if (track.sample.rate == 0 && track.sample.frame_count != 0)
        refuse(sample_name, "sample rate 0 cannot be fitted to the piece's rate");
      // Other tracks keep their duration: 11025 frames at rate 22050 become 22050 frames in a
      // piece of rate 44100.
      n = track.sample.frame_count == 0
              ? 0
              : round_half_even(static_cast<__int128>(track.sample.frame_count) * file.output_rate,
                                track.sample.rate);
    }
    if (n < 0 || n > MAX_SAMPLE_FRAMES)
      refuse(name, "track " + std::to_string(t + 1) + " fits its sample to " + std::to_string(n) +
                       " frames (0 to " + std::to_string(MAX_SAMPLE_FRAMES) + ")");
    // The fit comes before the offsets, which need its factor, and before index_events, which
    // tests the fitted frame count.
    const ResampleFactor f = resample(track.sample, n);
    track.offsets.resize(track.events.size());
    for (std::size_t e = 0; e < track.events.size(); ++e)
      track.offsets[e] = scale_offset(track.events[e].offset, f);
    index_events(track);
    tracks.push_back(std::move(track));
  }

  // The piece is written while the index says "none", so a concurrent fill never looks at it.
  const std::lock_guard lock(music_lock);
  release_tracks();
  music.tracks = std::move(tracks);
  music.loop_start = file.loop_start;
  music.end = file.end;
  music.tempo = file.tempo;
  music.output_rate = file.output_rate;
  music.chunk_length = chunk;
}

void mix_event(MusicTrack& track, std::int64_t from, std::int64_t to, std::int64_t p) {
  const std::int64_t frames = track.sample.frame_count;
  if (frames == 0) return;
  std::int64_t i = units_to_samples(from, music.tempo);
  // The cap keeps writes inside the accumulator, which holds exactly chunk_length values.
  const std::int64_t stop = std::min(units_to_samples(to, music.tempo), music.chunk_length);
  if (i < 0) i = 0;
  if (p < 0 || p >= frames) p = 0;
  std::int32_t* acc = music.accumulator.data();
  const std::int16_t* sample = track.sample.data.data();
  while (i < stop) {
    if (p >= frames) p = 0;
    // Each run ends at the window's or the sample's end, so the inner loop needs no wrap test.
    // With 100 frames, 240 samples to fill and p = 50, the runs are 50, 100 and 90.
    const std::int64_t run = std::min(stop - i, frames - p);
    std::int32_t* a = acc + i;
    const std::int16_t* s = sample + p;
    for (std::int64_t j = 0; j < run; ++j) a[j] += s[j];
    i += run;
    p += run;
  }
}

void mix_chunk() {
  MusicState& m = music;
  // 32-bit sums cannot overflow: 20 tracks of 1000 events at full scale reach about 655 million.
  std::fill(m.accumulator.begin(), m.accumulator.end(), 0);
  const std::int64_t pos = m.position;
  const std::int64_t window_end = pos + UNITS_PER_CHUNK;
  // After a jump back to the loop start the sweep no longer matches the position, so each track's
  // events are collected again from the first.
  const bool restart = pos != m.swept_to;
  for (MusicTrack& track : m.tracks) {
    if (restart) {
      track.next = 0;
      track.active.clear();
    }
    while (track.next < track.by_start.size() &&
           track.events[track.by_start[track.next]].start < window_end)
      track.active.push_back(track.by_start[track.next++]);
    std::size_t keep = 0;
    for (const std::uint32_t e : track.active) {
      const MusicEvent& event = track.events[e];
      // An event ending exactly at pos gets a length of 0 and adds nothing.
      if (event.end >= pos) {
        const std::int64_t to = event.end < window_end ? event.end - pos : UNITS_PER_CHUNK;
        if (event.start < pos) {
          // An event already under way resumes where its sample would be by now: 60 units in at
          // tempo 250 is 150 samples, which is frame 50 of a 100-frame sample with offset 0.
          const std::int64_t k = positive_mod(
              units_to_samples(pos - event.start, m.tempo) + track.offsets[e], track.sample.frame_count);
          mix_event(track, 0, to, k);
        } else {
          mix_event(track, event.start - pos, to, track.offsets[e]);
        }
      }
      // Survivors are packed to the front in place; keep never passes the element being read, so
      // nothing unread is overwritten.
      if (event.end >= window_end) track.active[keep++] = e;
    }
    track.active.resize(keep);
  }
  for (std::size_t i = 0; i < m.output.size(); ++i) {
    const std::int32_t v = m.accumulator[i];
    // Clipping is symmetric: a sum of -32768 also becomes -32767.
    m.output[i] = static_cast<std::int16_t>(v >= 32768 ? 32767 : v < -32767 ? -32767 : v);
  }
  m.position = window_end;
  m.swept_to = window_end;
}

void start_mixing(int index) {
  const std::lock_guard lock(music_lock);
  music.read_index = 0;
  music.position = music.loop_start;
  music.swept_to = -1;
  music.accumulator.assign(static_cast<std::size_t>(music.chunk_length), 0);
  music.output.assign(static_cast<std::size_t>(music.chunk_length), 0);
  mix_chunk();
  // The index is set last, once a finished chunk is waiting, because it is what makes fill_stream
  // read the piece.
  music.index = index;
}

void mix_samples(std::int16_t* destination, std::size_t count) {
  MusicState& m = music;
  std::size_t done = 0;
  while (done < count) {
    if (m.read_index >= m.chunk_length) {
      mix_chunk();
      // The end is tested only between chunks, so the loop jumps on a chunk boundary. The chunk
      // just mixed is still played in full.
      if (m.position >= m.end) m.position = m.loop_start;
      m.read_index = 0;
    }
    // With chunks of 240, a request for 500 samples from read_index 200 is copied as 40, 240 and
    // 220.
    const std::size_t run =
        std::min(count - done, static_cast<std::size_t>(m.chunk_length - m.read_index));
    std::memcpy(destination + done, m.output.data() + m.read_index, run * sizeof(std::int16_t));
    done += run;
    m.read_index += static_cast<std::int64_t>(run);
  }
}

void fill_stream(std::int16_t* destination) {
  // Half the stream buffer in 16-bit samples: a size of 40000 bytes gives 10000 samples.
  const std::size_t count = stream_size() / 4;
  const std::lock_guard lock(music_lock);
  if (music.index == NO_MUSIC) {
    std::fill(destination, destination + count, std::int16_t{0});
    return;
  }
  mix_samples(destination, count);
}

void play_music(int index) {
  if (index < 0 || index >= MUSIC_PIECES) return;
  // If loading then throws, the index stays at NO_MUSIC and fills give silence.
  if (music_state().index != NO_MUSIC) free_music();
  load_music(index);
  stop_stream();
  reformat(10000, static_cast<std::uint32_t>(music.output_rate), 1, 16);
  // Fills made during this call still find NO_MUSIC and write silence, since start_mixing comes
  // after it.
  init_sound();
  start_mixing(index);
}

}  // namespace dxsystem
