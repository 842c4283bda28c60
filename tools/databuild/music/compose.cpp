// The composer.
#include "tools/databuild/music/compose.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace databuild {

// Turns chord symbols and written melodies into notes, and notes and drum hits into the samples
// and timed events of a piece. Times are counted in units until a track is rendered, when the
// tempo converts them to sample frames. The usual path is from melody or the chord helpers to a
// list of notes, then through note_track, while loop_track takes its hits directly. Each track
// call appends one sample and one track that refers to it by index, so the two must stay in step.
Composer::Composer(int tempo, int bars_, std::string prefix_, int rate) : bars(bars_), prefix(std::move(prefix_)) {
  piece.tempo = tempo;
  piece.rate = rate;
  piece.loop_start = 0;
  piece.end = bars * BAR;
}

void Composer::note_track(std::string_view name, const Instrument& instrument, const std::vector<Note>& notes,
                          int release, float gain, int bits, int rate_divisor) {
  Sample bank;
  bank.name = prefix + std::string(name) + ".smp";
  bank.bits = bits;
  bank.rate = piece.rate / rate_divisor;
  MusicTrack track;
  track.kind = 0;
  // The index the bank will get when it is appended at the end of this method.
  track.sample = piece.samples.size();
  // Each distinct note once: pitches, length and loudness make it what it is.
  std::map<std::tuple<std::vector<double>, int, int>, std::int32_t> bank_offsets;
  for (const Note& n : notes) {
    const int units = n.length + release;
    // Loudness is compared in hundredths, so velocities 0.801 and 0.804 share a key and both play
    // the rendering of whichever came first.
    const auto key = std::make_tuple(n.pitches, units, static_cast<int>(std::lround(n.velocity * 100)));
    auto it = bank_offsets.find(key);
    if (it == bank_offsets.end()) {
      const double frames = units * samples_per_unit() / rate_divisor;
      // At tempo 100 with a divisor of 2, 193 units would be 96.5 frames and are refused; 194
      // units give 97.
      if (frames != std::floor(frames)) throw std::logic_error("a note does not fill whole samples of its bank");
      const std::int32_t offset = static_cast<std::int32_t>(bank.wave.size());
      const Wave w = instrument(n.pitches, static_cast<std::size_t>(frames), n.velocity, bank.rate);
      for (const float v : w) bank.wave.push_back(v * gain);
      it = bank_offsets.emplace(key, offset).first;
    }
    const MusicEvent e{n.start, n.start + units, it->second};
    // In a four-bar piece ending at 3072, a note from 3000 to 3200 gets a second event from -72 to
    // 128, with the same offset into the bank.
    track.events.push_back(e);
    // A note ringing past the end goes on at the loop's start.
    if (e.end > piece.end) track.events.push_back({e.start - (piece.end - piece.loop_start), e.end - (piece.end - piece.loop_start), e.offset});
  }
  piece.samples.push_back(std::move(bank));
  piece.tracks.push_back(std::move(track));
}

// Mixes the hits into one buffer and covers the piece with events that replay it from offset 0.
// loop_bars must be positive, since it is both the buffer length and the step of the event loop.
void Composer::loop_track(std::string_view name, int loop_bars, const std::vector<Hit>& hits, int bits, float gain) {
  Sample loop;
  loop.name = prefix + std::string(name) + ".smp";
  loop.bits = bits;
  loop.rate = piece.rate;
  const auto frames = static_cast<std::size_t>(std::lround(loop_bars * BAR * samples_per_unit()));
  loop.wave.assign(frames, 0.0f);
  for (const Hit& h : hits) {
    const Wave w = h.voice(piece.rate);
    const auto at = static_cast<std::size_t>(std::lround(h.at * samples_per_unit()));
    // The index wraps, so a hit that rings past the loop's end is heard at its start; overlapping
    // hits add up.
    for (std::size_t i = 0; i < w.size(); ++i) loop.wave[(at + i) % frames] += w[i] * h.gain * gain;
  }
  MusicTrack track;
  track.kind = 1;
  track.bars = loop_bars;
  track.sample = piece.samples.size();
  for (int b = 0; b < bars; b += loop_bars) track.events.push_back({b * BAR, (b + loop_bars) * BAR, 0});
  piece.samples.push_back(std::move(loop));
  piece.tracks.push_back(std::move(track));
}

// Octaves begin at C, which is why A and B have the highest bases. "Bb3" gives 11 - 1 = 10, plus
// 12 * 4, so 58.
double note_pitch(std::string_view name) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::logic_error("not a note: " + std::string(name));
  int pitch = base[name[0] - 'A'];
  std::size_t i = 1;
  while (i < name.size() && (name[i] == '#' || name[i] == 'b')) pitch += name[i++] == '#' ? 1 : -1;
  const int octave = std::stoi(std::string(name.substr(i)));
  return 12 * (octave + 1) + pitch;
}

namespace {

// Root pitch class and the quality text after it.
std::pair<int, std::string> split_chord(std::string_view symbol) {
  // The letter is not checked here as it is in note_pitch: the symbol must begin with A to G.
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};
  int root = base[symbol[0] - 'A'];
  std::size_t i = 1;
  // A b directly before a 5 is left to the quality text instead of lowering the root.
  while (i < symbol.size() && (symbol[i] == '#' || symbol[i] == 'b') && !(symbol[i] == 'b' && i + 1 < symbol.size() && symbol[i + 1] == '5'))
    root += symbol[i++] == '#' ? 1 : -1;
  // Adding 12 keeps a lowered root in range: Cb is -1 and becomes 11.
  return {(root + 12) % 12, std::string(symbol.substr(i))};
}

}  // namespace

std::vector<double> chord_tones(std::string_view symbol) {
  std::string q = split_chord(symbol).second;
  // The bass note after a slash does not change the tones; chord_root reads it.
  if (const auto slash = q.find('/'); slash != std::string::npos) q = q.substr(0, slash);
  static const std::map<std::string, std::vector<double>> qualities = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},      {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},    {"sus4", {0, 5, 7}},      {"7sus4", {0, 5, 7, 10}},  {"m7b5", {0, 3, 6, 10}},
      {"9", {0, 4, 7, 10, 14}}, {"add9", {0, 4, 7, 14}},  {"6", {0, 4, 7, 9}},       {"m6", {0, 3, 7, 9}}};
  const auto it = qualities.find(q);
  if (it == qualities.end()) throw std::logic_error("an unknown chord: " + std::string(symbol));
  return it->second;
}

// Tones end up from centre - 6 up to, but not including, centre + 6. "Am7" around 60 gives 55, 57,
// 60 and 64.
std::vector<double> chord_voicing(std::string_view symbol, double centre) {
  const int root = split_chord(symbol).first;
  std::vector<double> v;
  for (double t : chord_tones(symbol)) {
    // Each tone in the octave nearest the centre.
    double p = root + t;
    while (p < centre - 6) p += 12;
    while (p >= centre + 6) p -= 12;
    v.push_back(p);
  }
  // Sorting gives equal voicings equal lists, so "C6" and "Am7" around 60 can share one rendering
  // in a note bank.
  std::sort(v.begin(), v.end());
  return v;
}

// "C/E" takes E, pitch class 4, and with a bass_low of 36 climbs by octaves to 40.
double chord_root(std::string_view symbol, double bass_low) {
  std::string_view bass = symbol;
  if (const auto slash = symbol.find('/'); slash != std::string_view::npos) bass = symbol.substr(slash + 1);
  double p = split_chord(bass).first;
  while (p < bass_low) p += 12;
  return p;
}

std::vector<Note> melody(const std::vector<std::string>& bars, int step, float velocity, int first_bar) {
  std::vector<Note> notes;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    std::istringstream in(bars[b]);
    std::string token;
    int at = static_cast<int>(first_bar + b) * BAR;
    while (in >> token) {
      const auto slash = token.find('/');
      // A token without a slash lasts one step.
      const int steps = slash == std::string::npos ? 1 : std::stoi(token.substr(slash + 1));
      const std::string pitch = token.substr(0, slash);
      // A rest adds no note but still moves the time on.
      if (pitch != "r") notes.push_back({{note_pitch(pitch)}, at, steps * step, velocity});
      at += steps * step;
    }
    // A shorter bar is accepted, as the next one starts from its own position. With a step of 48,
    // a bar holds 16 steps.
    if (at > static_cast<int>(first_bar + b + 1) * BAR) throw std::logic_error("a bar too long: " + bars[b]);
  }
  return notes;
}

}  // namespace databuild
