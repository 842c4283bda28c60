// The game's background music: a piece of up to 20 tracks, each one short sample placed again
// and again on a time line, mixed in software chunk by chunk into the 16-bit mono sound stream
// whose stream thread asks for half a buffer at a time. This module owns the loaded piece, the
// mixing state, the three piece names and the music index (999: no piece).
//
// Threads: `fill_stream` runs on the stream thread (and inside `init_sound` on the game thread);
// `play_music` and the freeing run on the game thread. One lock, the music lock, keeps them apart:
// a fill holds it while it reads the piece, and `play_music` holds it while it frees a piece or
// publishes a new one, so a fill never reads freed samples. The lock is never held across the
// stream's own calls (stop, reformat, init), which take the stream's lock first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/music/music_file.h"

namespace dxsystem {

inline constexpr int NO_MUSIC = 999;
inline constexpr int MUSIC_PIECES = 3;
// Sample frames a fitted sample may have (8 MiB of data): far above any loop of a piece, far
// below what a damaged bar count or rate could ask for.
inline constexpr std::int64_t MAX_SAMPLE_FRAMES = std::int64_t{1} << 22;
// The largest chunk a tempo may give (tempo 100000).
inline constexpr std::int64_t MAX_CHUNK_LENGTH = 96000;

struct MusicTrack {
  std::int32_t kind = 0;
  std::int32_t bars = 0;
  std::int32_t event_count = 0;
  std::string name;
  MusicSample sample;                // fitted: frame_count frames of 16-bit mono
  std::vector<MusicEvent> events;    // offsets as in the file
  std::vector<std::int64_t> offsets; // each event's offset in the fitted frames
  // The mixer's sweep over the time line: the events that can sound, by start; the next one to
  // begin; those sounding in the current window.
  std::vector<std::uint32_t> by_start;
  std::size_t next = 0;
  std::vector<std::uint32_t> active;
};

struct MusicState {
  int index = NO_MUSIC;
  std::int32_t loop_start = 0;
  std::int32_t end = 0;
  std::int32_t tempo = 0;
  std::int32_t output_rate = 0;
  std::vector<MusicTrack> tracks;
  std::int64_t position = 0;       // the mix position in units
  std::int64_t chunk_length = 0;   // C = round(tempo * 96 / 100) samples
  std::vector<std::int32_t> accumulator;
  std::vector<std::int16_t> output;
  std::int64_t read_index = 0;
  std::int64_t swept_to = -1;      // the position the sweep is ready for; any other restarts it
};

// The piece state, for reading on the game thread (tests, tools).
const MusicState& music_state();

// "Muzzon\Muz0.cad" .. "Muzzon\Muz2.cad"; built by `start_sound`.
extern std::string music_names[MUSIC_PIECES];
void build_music_names();

// Reads a whole music or sample file of the game folder (IoError when it cannot); the fuzz target
// and the benchmark feed pieces from memory through it.
extern std::vector<std::uint8_t> (*read_music_data)(std::string_view name);

// Replaces the playing piece and starts it at its loop start (index 0 .. 2).
void play_music(int index);
// Reads piece `index` of the current skin's music folder and its samples and fits them; the
// piece is not yet published.
// A missing file ends the program with the file error; a damaged one is refused the same way.
void load_music(int index);
// Music index := 999 and every track's sample data released.
void free_music();
// The stream's fill procedure: S div 4 samples of the piece, or silence while none is loaded.
void fill_stream(std::int16_t* destination);

// One chunk of 96 units from the mix position into the output chunk; the position moves on.
void mix_chunk();
// Adds track t's sample into the accumulator for output indices round(from * tempo / 100) up to
// round(to * tempo / 100), from sample frame p on, starting over at frame 0 at the sample's end.
void mix_event(MusicTrack& track, std::int64_t from, std::int64_t to, std::int64_t p);

// Prepares mixing of the loaded piece at its loop start and mixes the first chunk (the steps of
// `play_music` after the stream is set up); the benchmark and the tools mix without a stream.
void start_mixing(int index);
// Writes `count` samples of the published piece (the loop of `fill_stream`).
void mix_samples(std::int16_t* destination, std::size_t count);

}  // namespace dxsystem
