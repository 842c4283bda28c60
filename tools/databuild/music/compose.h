// Composing a piece: notes and chords on a grid of units (a bar is 768), played by instruments
// that render one note at a time. A note track keeps every distinct note of its part once in one
// sample (a "note bank") and places it with events; a loop track renders a pattern of whole bars
// once and repeats it. Notes that ring past the loop's end are continued from its start, so the
// loop joins without a seam.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/databuild/music/piece.h"

namespace databuild {

inline constexpr int BAR = 768, BEAT = 192;

// Renders `frames` samples of a note (or chord) of the given MIDI pitches at `rate`; the sound
// must have died away by the last sample.
using Instrument = std::function<Wave(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate)>;

struct Note {
  std::vector<double> pitches;
  int start = 0, length = 0;  // units
  float velocity = 1.0f;
};

struct Composer {
  Piece piece;
  int bars = 0;
  std::string prefix;  // of the sample names, e.g. "m0_"

  Composer(int tempo, int bars, std::string prefix, int rate = 22050);
  double samples_per_unit() const { return piece.tempo / 100.0; }

  // A note track. `release` units are added to every note so it can ring out; `bits` 8 or 16;
  // `rate_divisor` 2 keeps the bank at half the output rate (the game doubles it); `gain` sets the
  // part's level in the mix.
  void note_track(std::string_view name, const Instrument& instrument, const std::vector<Note>& notes, int release,
                  float gain = 1.0f, int bits = 16, int rate_divisor = 1);
  // A loop track of `loop_bars` bars repeated over the whole piece; `hits` (units inside the
  // loop) are rendered by `voice` into one circular buffer.
  struct Hit {
    int at = 0;
    std::function<Wave(int rate)> voice;
    float gain = 1.0f;
  };
  void loop_track(std::string_view name, int loop_bars, const std::vector<Hit>& hits, int bits = 16, float gain = 1.0f);
};

// Pitches: "C4" is 60, sharps with '#', flats with 'b'.
double note_pitch(std::string_view name);
// A chord symbol ("Cmaj7", "Am7", "G7", "D", "F#m7b5", "A7sus4", "Bb", "C/E") voiced close
// around `centre` (MIDI), and its root at or above `bass_low`.
std::vector<double> chord_voicing(std::string_view symbol, double centre);
double chord_root(std::string_view symbol, double bass_low);
std::vector<double> chord_tones(std::string_view symbol);  // intervals above the root

// A melody written bar by bar as "A4/3 C5/1 r/2 ..." (pitch or r for a rest, then its length in
// grid steps of `step` units).
std::vector<Note> melody(const std::vector<std::string>& bars, int step, float velocity = 1.0f, int first_bar = 0);

}  // namespace databuild
