// The compositions. Each is a loop with a chord progression that leads back to its first bar, a
// bass line, a rhythm section on loop tracks and a melody; levels are set from the mixed loop.
//   Classic 0 "Night lounge": C major jazz changes, electric piano, walking bass, vibraphone.
//   Classic 1 "Fanfare": a brass fanfare over I-IV-V with pumping bass and full drums.
//   Classic 2 "Clockwork" (in the game, over a minute before it repeats): A minor, sixteenth-note
//     plucks and pad; vibraphone and flute lines, then a second half that moves to F and back.
//   Woodland 0 "Forest waltz": G major in three, marimba, plucked bass, flute, shaker.
//   Woodland 1 "Jig": D major in six-eight, flute jig over frame drum and marimba.
//   Woodland 2 "Dappled light" (in the game, over a minute): D dorian, kalimba ostinato, strings,
//     two flute lines, the second over a bridge through G minor.
// The hats and shakers sit close under the tunes, so the mix keeps its brightness on small
// speakers. Eight-bit banks hold only parts loud and bright enough to cover their own grain: the
// hats, the shakers and the short pieces' leads (a bass at 8 bits is heard as grit in its decays).
#include "tools/databuild/music/pieces.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/databuild/music/compose.h"
#include "tools/databuild/music/instruments.h"
#include "assets/files/game_folder.h"
#include "tools/databuild/output.h"
#include "tools/databuild/sound/levels.h"
#include "tools/databuild/sound/loudness.h"
#include "tools/databuild/sound/wav.h"

namespace databuild {

namespace {

struct ChordSpan {
  int start, length;
  std::string symbol;
};

// One chord per bar, or two when a bar names two ("G7sus4 G7").
std::vector<ChordSpan> chords_of(const std::vector<std::string>& bars) {
  std::vector<ChordSpan> out;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    std::istringstream in(bars[b]);
    std::vector<std::string> names;
    for (std::string s; in >> s;) names.push_back(s);
    const int len = BAR / static_cast<int>(names.size());
    for (std::size_t k = 0; k < names.size(); ++k)
      out.push_back({static_cast<int>(b) * BAR + static_cast<int>(k) * len, len, names[k]});
  }
  return out;
}

struct Hit {
  int at, length;
  float velocity;
};

// Chords struck with a rhythm inside each chord span (offsets relative to the span).
std::vector<Note> comp(const std::vector<ChordSpan>& chords, const std::vector<Hit>& rhythm, double centre,
                       int first_bar = 0, int last_bar = 1000) {
  std::vector<Note> out;
  for (const auto& c : chords) {
    if (c.start < first_bar * BAR || c.start >= last_bar * BAR) continue;
    for (const Hit& h : rhythm)
      if (h.at < c.length) out.push_back({chord_voicing(c.symbol, centre), c.start + h.at, std::min(h.length, c.length - h.at), h.velocity});
  }
  return out;
}

// A bass line: each hit plays the root ('r'), fifth ('5'), octave ('8'), third ('3') or a step
// towards the next chord's root ('a').
struct BassHit {
  int at, length;
  char degree;
  float velocity;
};
std::vector<Note> bass_line(const std::vector<ChordSpan>& chords, const std::vector<BassHit>& pattern, double low) {
  std::vector<Note> out;
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const auto& c = chords[i];
    const double root = chord_root(c.symbol, low);
    const double next = chord_root(chords[(i + 1) % chords.size()].symbol, low);
    const auto tones = chord_tones(c.symbol);
    for (const BassHit& h : pattern) {
      if (h.at >= c.length) continue;
      double p = root;
      if (h.degree == '5') p = root + 7;
      else if (h.degree == '8') p = root + 12;
      else if (h.degree == '3') p = root + tones[1];
      else if (h.degree == 'a') p = next + (next > root ? -1 : 1);
      out.push_back({{p}, c.start + h.at, std::min(h.length, c.length - h.at), h.velocity});
    }
  }
  return out;
}

// Broken chords: each step plays one tone of the voicing (index into it, 3 and up climb an octave).
std::vector<Note> arpeggio(const std::vector<ChordSpan>& chords, const std::vector<int>& order, int step, int length,
                           double centre, float accent) {
  std::vector<Note> out;
  for (const auto& c : chords) {
    const auto v = chord_voicing(c.symbol, centre);
    for (int k = 0; k * step < c.length; ++k) {
      const int idx = order[static_cast<std::size_t>(k) % order.size()];
      const double p = v[static_cast<std::size_t>(idx) % v.size()] + 12.0 * (idx / static_cast<int>(v.size()));
      const float vel = (k * step) % BEAT == 0 ? accent : accent * 0.7f;
      out.push_back({{p}, c.start + k * step, length, vel});
    }
  }
  return out;
}

std::vector<Composer::Hit> hits(std::initializer_list<int> at, Wave (*voice)(int), float gain,
                                std::vector<Composer::Hit> into = {}) {
  for (int a : at) into.push_back({a, voice, gain});
  return into;
}

// How much the hats and shakers are raised from the levels of their voices.
constexpr float HATS = 3.2f, SHAKER = 2.4f;

Piece night_lounge() {
  Composer c(7000, 16, "c0_");
  const auto ch = chords_of({"Fmaj7", "Em7", "Dm7", "G7", "Cmaj7", "Am7", "Dm7", "G7sus4 G7", "Fmaj7", "Em7", "Am7",
                             "D7", "Dm7", "G7", "Cmaj7", "C7"});
  c.note_track("piano", electric_piano, comp(ch, {{0, 264, 0.8f}, {288, 168, 0.6f}, {576, 168, 0.7f}}, 62), 48, 1.1f);
  c.note_track("bass", round_bass,
               bass_line(ch, {{0, 264, 'r', 0.95f}, {288, 72, '5', 0.6f}, {384, 168, '8', 0.7f}, {576, 168, 'a', 0.75f}}, 33),
               24, 0.7f);
  c.note_track("vibes", vibraphone,
               melody({"A4/3 C5/1 E5/3 D5/1", "E5/2 D5/1 B4/3 G4/2", "F4/1 A4/1 C5/2 D5/2 C5/1 A4/1", "B4/4 r/1 D5/1 F5/2",
                       "E5/3 G5/1 E5/2 D5/1 C5/1", "C5/2 A4/2 E4/3 G4/1", "A4/2 F4/1 A4/1 D5/3 C5/1", "C5/6 B4/2",
                       "A5/3 G5/1 E5/2 C5/2", "D5/1 E5/1 G5/2 B4/4", "C5/2 E5/2 A5/2 G5/2", "F#5/3 E5/1 D5/2 C5/2",
                       "F5/2 E5/1 D5/1 C5/2 A4/2", "B4/2 D5/2 G5/2 F5/2", "E5/6 r/2", "r/4 G4/1 Bb4/1 C5/1 E5/1"},
                      96, 0.85f),
               96, 1.15f);
  c.note_track("strings", string_pad, comp(ch, {{0, BAR, 0.55f}}, 60, 8), 120, 1.2f);
  c.loop_track("kit", 1, hits({0, 480}, kick, 0.8f, hits({192, 576}, rim, 0.5f)));
  c.loop_track("hats", 1, hits({0, 192, 384, 576}, closed_hat, 1.3f, hits({96, 288, 480, 672}, closed_hat, 0.8f)), 8, HATS);
  set_levels(c.piece, MUSIC_PEAK);
  return c.piece;
}

Piece fanfare() {
  Composer c(5600, 8, "c1_");
  const auto ch = chords_of({"C", "F", "G", "C", "Am", "F", "D7", "G7"});
  c.note_track("brass", brass, comp(ch, {{0, 160, 1.0f}, {288, 96, 0.8f}, {576, 160, 0.9f}}, 64), 48, 1.25f);
  std::vector<BassHit> pump;
  for (int k = 0; k < 8; ++k) pump.push_back({k * 96, 84, k % 2 ? '8' : 'r', k % 2 ? 0.7f : 0.9f});
  c.note_track("bass", round_bass, bass_line(ch, pump, 36), 12, 0.63f, 16, 2);
  c.note_track("lead", brass,
               melody({"G4/1 C5/1 E5/1 G5/3 E5/1 G5/1", "A5/3 G5/1 F5/2 A5/2", "G5/2 F5/1 E5/1 D5/2 B4/2",
                       "C5/4 G4/1 C5/1 E5/2", "E5/2 A5/2 G5/1 E5/1 C5/2", "F5/2 A5/2 C6/2 A5/2",
                       "F#5/2 A5/1 F#5/1 D5/2 C5/2", "B4/2 D5/2 F5/1 G5/1 B5/2"},
                      96, 1.0f),
               48, 1.8f, 8);
  c.note_track("bells", vibraphone, arpeggio(ch, {0, 1, 2, 3}, 192, 180, 79, 0.5f), 96, 0.7f);
  c.loop_track("kit", 1, hits({0, 384}, kick, 1.0f, hits({192, 576}, snare, 0.8f, hits({576}, clap, 0.4f))));
  c.loop_track("hats", 1, hits({96, 288, 480}, closed_hat, 1.4f, hits({0, 192, 384, 576}, closed_hat, 0.85f, hits({672}, open_hat, 1.1f))), 8, HATS);
  set_levels(c.piece, MUSIC_PEAK);
  return c.piece;
}

Piece clockwork() {
  Composer c(6200, 32, "c2_");
  const auto ch = chords_of({"Am", "Am", "F", "F", "C", "C", "G", "E7", "Dm", "Am", "Bb", "E7", "Am", "F", "Dm", "E7",
                             "F", "G", "Em", "Am", "Dm", "G", "C", "E7", "F", "Dm", "Bb", "E7", "Am", "Dm", "E7sus4 E7", "E7"});
  c.note_track("pluck", synth_pluck, arpeggio(ch, {0, 1, 2, 1, 0, 1, 2, 3, 0, 1, 2, 1, 3, 2, 1, 2}, 48, 40, 64, 0.8f), 40, 1.6f);
  c.note_track("bass", round_bass,
               bass_line(ch, {{0, 84, 'r', 0.9f}, {96, 84, 'r', 0.6f}, {192, 84, 'r', 0.8f}, {288, 84, 'r', 0.6f},
                              {384, 84, 'r', 0.85f}, {480, 84, 'r', 0.6f}, {576, 84, '8', 0.8f}, {672, 84, '5', 0.7f}},
                         33),
               12, 0.63f);
  c.note_track("pad", string_pad, comp(ch, {{0, BAR, 0.42f}}, 57), 96);
  std::vector<Note> bells = melody({"G5/4 E5/4", "C5/4 D5/2 E5/2", "D5/4 B4/4", "G#4/4 B4/2 D5/2"}, 96, 0.6f, 4);
  for (const Note& n : melody({"A5/4 F5/4", "G5/4 B5/2 D6/2", "E6/4 B5/4", "C6/4 A5/2 E5/2", "F5/4 A5/2 D6/2",
                               "D6/3 B5/1 G5/4", "E5/2 G5/2 C6/4", "B5/4 G#5/2 E5/2"},
                              96, 0.6f, 16))
    bells.push_back(n);
  c.note_track("bells", vibraphone, bells, 96, 1.4f);
  std::vector<Note> flute_line = melody({"F5/3 E5/1 D5/4", "C5/2 E5/2 A5/4", "D5/2 F5/2 Bb5/3 A5/1", "G#5/4 B5/2 E5/2",
                                    "A5/3 G5/1 E5/2 C5/2", "A4/2 C5/2 F5/4", "E5/2 F5/2 D5/4", "B4/4 G#4/2 E4/2"},
                                   96, 0.8f, 8);
  for (const Note& n : melody({"C6/3 A5/1 F5/4", "D5/2 F5/2 A5/4", "Bb5/3 A5/1 F5/2 D5/2", "E5/2 G#5/2 B5/4",
                               "C6/3 B5/1 A5/2 E5/2", "F5/2 A5/2 D6/4", "A5/4 G#5/4", "B5/4 E5/2 G#5/2"},
                              96, 0.8f, 24))
    flute_line.push_back(n);
  c.note_track("flute", flute, flute_line, 48);
  c.loop_track("kit", 1, hits({0, 288, 384}, kick, 0.85f, hits({192, 576}, snare, 0.55f)));
  std::vector<Composer::Hit> h;
  for (int k = 0; k < 16; ++k) h.push_back({k * 48, closed_hat, k % 4 == 0 ? 1.25f : k % 2 ? 0.55f : 0.85f});
  c.loop_track("hats", 1, h, 8, HATS);
  set_levels(c.piece, MUSIC_PEAK);
  return c.piece;
}

Piece forest_waltz() {
  Composer c(5000, 16, "w0_");
  const int beat = 256;
  const auto ch = chords_of({"G", "D/F#", "Em", "C", "G", "Am", "D7", "G", "C", "G", "Am", "D", "Em", "C", "D7", "G"});
  c.note_track("marimba", marimba, comp(ch, {{beat, 200, 0.7f}, {2 * beat, 200, 0.6f}}, 64), 40, 1.25f);
  c.note_track("bass", plucked_bass, bass_line(ch, {{0, 600, 'r', 0.9f}, {640, 128, '5', 0.5f}}, 40), 40, 1.0f, 16, 2);
  c.note_track("flute", flute,
               melody({"D5/2 G5/2 B5/2", "A5/4 F#5/2", "G5/2 E5/2 B4/2", "C5/4 E5/2", "D5/3 B4/1 D5/2", "C5/2 E5/2 A5/2",
                       "F#5/2 E5/1 D5/1 C5/2", "B4/6", "E5/2 G5/2 C6/2", "B5/3 A5/1 G5/2", "A5/2 E5/2 C5/2", "D5/4 F#5/2",
                       "G5/2 B5/2 E6/2", "E6/2 D6/1 C6/1 G5/2", "A5/2 F#5/2 D5/1 E5/1", "G5/4 D5/2"},
                      128, 0.8f),
               64);
  std::vector<Composer::Hit> h;
  for (int k = 0; k < 6; ++k) h.push_back({k * 128, shaker, k % 2 == 0 ? 0.8f : 0.45f});
  c.loop_track("shaker", 1, h, 8, SHAKER);
  c.loop_track("drum", 1, hits({0}, frame_drum, 0.7f, hits({256, 512}, wood_block, 0.25f)));
  set_levels(c.piece, MUSIC_PEAK);
  return c.piece;
}

Piece jig() {
  Composer c(4600, 8, "w1_");
  const auto ch = chords_of({"D", "G", "A", "D", "Bm", "G", "A7", "D"});
  c.note_track("flute", flute,
               melody({"A4 D5 F#5 A5/2 F#5", "G5 B5 G5 D5/2 B4", "C#5 E5 A5 G5 F#5 E5", "D5/3 A4/2 D5",
                       "F#5 D5 B4 D5 F#5 B5", "G5/2 E5 D5 B4 G4", "A4 C#5 E5 G5 E5 C#5", "D5/3 F#5 E5 C#5"},
                      128, 0.9f),
               40, 0.9f, 8);
  c.note_track("marimba", marimba, comp(ch, {{128, 110, 0.6f}, {256, 110, 0.5f}, {512, 110, 0.6f}, {640, 110, 0.5f}}, 66), 30);
  c.note_track("bass", plucked_bass, bass_line(ch, {{0, 360, 'r', 0.9f}, {384, 360, '5', 0.7f}}, 38), 24);
  c.loop_track("drum", 1, hits({0, 384}, frame_drum, 0.72f, hits({256, 640}, frame_drum, 0.36f, hits({128, 512}, wood_block, 0.24f))));
  std::vector<Composer::Hit> h;
  for (int k = 0; k < 6; ++k) h.push_back({k * 128, shaker, k % 3 == 0 ? 0.72f : 0.4f});
  c.loop_track("shaker", 1, h, 8, SHAKER);
  set_levels(c.piece, MUSIC_PEAK);
  return c.piece;
}

Piece dappled_light() {
  Composer c(6400, 32, "w2_");
  const auto ch = chords_of({"Dm7", "G", "Dm7", "G", "Bbmaj7", "C", "Dm7", "A7sus4 A7", "Dm7", "G", "Fmaj7", "C",
                             "Bbmaj7", "Gm7", "Asus4", "A7", "Gm7", "C", "Fmaj7", "Bbmaj7", "Em7b5", "A7", "Dm7", "Dm7",
                             "Bbmaj7", "C", "Am7", "Dm7", "Gm7", "A7sus4", "Bbmaj7 C", "A7"});
  c.note_track("kalimba", kalimba, arpeggio(ch, {0, 2, 1, 3, 0, 2, 1, 2}, 96, 90, 67, 0.7f), 60, 0.8f);
  c.note_track("bass", plucked_bass, bass_line(ch, {{0, 288, 'r', 0.9f}, {384, 192, '5', 0.7f}, {576, 168, 'r', 0.75f}}, 38),
               24, 1.0f, 16, 2);
  c.note_track("strings", string_pad, comp(ch, {{0, BAR, 0.38f}}, 57), 120);
  std::vector<Note> flute_line = melody({"D5/4 F5/2 E5/2", "E5/3 G5/1 C5/4", "A4/2 D5/2 F5/2 E5/2", "C#5/4 E5/4", "F5/3 E5/1 D5/2 A4/2",
                                    "B4/2 D5/2 G5/4", "A5/3 G5/1 F5/2 C5/2", "E5/4 G5/2 E5/2", "F5/3 D5/1 Bb4/4", "G4/2 Bb4/2 D5/2 F5/2",
                                    "D5/6 E5/2", "C#5/4 A4/4"},
                                   96, 0.75f, 4);
  for (const Note& n : melody({"G5/4 Bb5/2 E5/2", "C#5/4 E5/2 G5/2", "F5/3 E5/1 D5/4", "A5/4 F5/2 D5/2", "D5/2 F5/2 A5/4",
                               "G5/3 E5/1 C5/4", "E5/2 G5/2 C6/4", "A5/6 F5/2"},
                              96, 0.75f, 20))
    flute_line.push_back(n);
  c.note_track("flute", flute, flute_line, 48);
  c.loop_track("drum", 1, hits({0, 384}, frame_drum, 0.6f, hits({192, 576}, wood_block, 0.3f, hits({672}, wood_block, 0.15f))));
  std::vector<Composer::Hit> h;
  for (int k = 0; k < 8; ++k) h.push_back({k * 96, shaker, k % 2 == 0 ? 0.63f : 0.36f});
  c.loop_track("shaker", 1, h, 8, SHAKER);
  set_levels(c.piece, MUSIC_PEAK);
  return c.piece;
}

}  // namespace

Piece make_piece(Theme theme, int index) {
  if (theme == Theme::Classic) return index == 0 ? night_lounge() : index == 1 ? fanfare() : clockwork();
  return index == 0 ? forest_waltz() : index == 1 ? jig() : dappled_light();
}

void build_music(const SkinPlan& skin, int i, const std::filesystem::path& review) {
  const std::string folder = skin.record.music_folder + "Muzzon\\";
  {
    const Piece p = make_piece(skin.theme, i);
    write_file(folder + "Muz" + std::to_string(i) + ".cad", music_file(p));
    for (const Sample& s : p.samples) write_file(folder + s.name, sample_file(s));
    if (!review.empty()) {
      const auto loop = render_loop(p);
      std::vector<std::int16_t> twice;
      for (int k = 0; k < 2; ++k)
        for (float v : loop) twice.push_back(static_cast<std::int16_t>(v));
      assets::write_os_file_atomic(review / (skin.record.name + "_Muz" + std::to_string(i) + ".wav"), wav_file(twice, p.rate));
      // The piece's loudness and brightness, and each track's loudness in the mix, to balance
      // the parts by (A-weighted, so the levels compare as they are heard).
      const std::vector<float> whole(loop.begin(), loop.end());
      std::vector<float> scaled(whole.size());
      for (std::size_t k = 0; k < whole.size(); ++k) scaled[k] = whole[k] / 32768.0f;
      std::printf("%s Muz%d %5.1f s  average %5.1f dB(A)  above 2.5 kHz %4.1f %%\n", skin.record.name.c_str(), i,
                  static_cast<double>(loop.size()) / p.rate, average_loudness_db(scaled, p.rate),
                  100 * band_share(scaled, p.rate, 2500, 0));
      for (std::size_t t = 0; t < p.tracks.size(); ++t) {
        Piece alone = p;
        alone.tracks = {p.tracks[t]};
        const auto mix = render_loop(alone);
        std::vector<float> part(mix.size());
        for (std::size_t k = 0; k < mix.size(); ++k) part[k] = mix[k] / 32768.0f;
        std::printf("%s Muz%d %-16s %5.1f dB(A)\n", skin.record.name.c_str(), i, p.samples[p.tracks[t].sample].name.c_str(),
                    average_loudness_db(part, p.rate));
      }
    }
  }
}

}  // namespace databuild
