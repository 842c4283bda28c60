// Sound design of the effects. Each effect is a few synthesised layers; every one starts from
// silence with a short attack and ends in a fade, so restarting it (the game restarts effects
// from the beginning) never clicks. Every effect is brought to one common loudness as heard
// (A-weighted), give or take a small step: the frequent ticks a little under it, the removal a
// little over. Low thuds carry a crack or a chime in the 1-4 kHz range too, where small speakers
// and ears hear them.
#include "tools/databuild/sound/effects.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include "tools/databuild/sound/levels.h"
#include "tools/databuild/sound/loudness.h"

namespace databuild {

namespace {

constexpr double RATE = EFFECT_RATE;

Wave blank(double seconds) { return Wave(static_cast<std::size_t>(seconds * RATE), 0.0f); }

// Adds a voice whose frequency and amplitude follow functions of time; the phase is integrated,
// so sweeps stay continuous.
void add_voice(Wave& w, double start, double seconds, const std::function<double(double)>& hz,
               const std::function<double(double)>& amp, const std::function<double(double, double)>& shape) {
  double phase = 0;
  const auto first = static_cast<std::size_t>(start * RATE);
  const auto count = static_cast<std::size_t>(seconds * RATE);
  if (w.size() < first + count) w.resize(first + count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / RATE;
    const double f = hz(t);
    w[first + i] += static_cast<float>(shape(phase, f / RATE) * amp(t));
    phase += f / RATE;
  }
}

double sine_shape(double ph, double) { return sine(ph); }

// A struck bell: frequency modulation with a decaying index.
void add_bell(Wave& w, double start, double hz, double seconds, double ratio, double index, double tau, double level) {
  const auto first = static_cast<std::size_t>(start * RATE);
  const auto count = static_cast<std::size_t>(seconds * RATE);
  if (w.size() < first + count) w.resize(first + count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / RATE;
    const double mod = index * std::exp(-t / (tau * 0.6)) * sine(hz * ratio * t);
    const double env = env_attack_decay(t, 0.002, tau) * (t > seconds - 0.01 ? (seconds - t) / 0.01 : 1.0);
    w[first + i] += static_cast<float>(level * env * sine(hz * t + mod / (2 * 3.14159265358979)));
  }
}

// A bar of a marimba: a sine with a fast-dying fourth partial.
void add_marimba(Wave& w, double start, double hz, double seconds, double level) {
  add_voice(
      w, start, seconds, [hz](double) { return hz; },
      [=](double t) { return level * env_adsr(t, 0.002, 0.0, 1.0, 0.002, 0.18, seconds); },
      [](double ph, double) { return sine(ph) + 0.3 * sine(ph * 3.93) * 0.6; });
  add_voice(
      w, start, std::min(seconds, 0.08), [hz](double) { return hz * 9.2; },
      [=](double t) { return level * 0.12 * env_attack_decay(t, 0.0005, 0.012); }, sine_shape);
}

// Filtered noise with an envelope; the filter centre may move with time.
void add_noise(Wave& w, double start, double seconds, std::uint64_t seed, int kind,
               const std::function<double(double)>& hz, double q, const std::function<double(double)>& amp) {
  Noise noise(seed);
  Biquad f;
  const auto first = static_cast<std::size_t>(start * RATE);
  const auto count = static_cast<std::size_t>(seconds * RATE);
  if (w.size() < first + count) w.resize(first + count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / RATE;
    if (i % 16 == 0) {
      if (kind == 0) f.set_lowpass(RATE, hz(t), q);
      else if (kind == 1) f.set_bandpass(RATE, hz(t), q);
      else f.set_highpass(RATE, hz(t), q);
    }
    w[first + i] += static_cast<float>(f.run(noise.next()) * amp(t));
  }
}

// Brassy tone: two detuned band-limited saws through a low-pass that opens with the attack.
void add_brass(Wave& w, double start, double hz, double seconds, double level, std::uint64_t seed) {
  const auto first = static_cast<std::size_t>(start * RATE);
  const auto count = static_cast<std::size_t>(seconds * RATE);
  if (w.size() < first + count) w.resize(first + count, 0.0f);
  Biquad lp;
  double p1 = static_cast<double>(seed % 7) / 7.0, p2 = 0.31;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / RATE;
    const double vib = 1.0 + 0.004 * std::sin(2 * 3.14159265 * 5.5 * t) * std::min(1.0, t / 0.3);
    const double f1 = hz * vib, f2 = hz * 1.006 * vib;
    const double env = env_adsr(t, 0.012, 0.12, 0.7, seconds - 0.25, 0.08, seconds);
    if (i % 8 == 0) lp.set_lowpass(RATE, 500 + 3800 * env_attack_decay(t, 0.02, 0.25), 0.8);
    const double v = 0.5 * (poly_saw(p1, f1 / RATE) + poly_saw(p2, f2 / RATE));
    w[first + i] += static_cast<float>(lp.run(static_cast<float>(v)) * env * level);
    p1 += f1 / RATE;
    p2 += f2 / RATE;
  }
}

// Cleans an effect's ends and sets its loudness to the common level plus `step_db` (at most a
// couple of decibels either way). An effect that would have to peak past the limit to get there
// is a design fault: it needs more energy where the ear is sensitive, not more gain.
Wave finish(Wave w, double step_db, double fade_ms = 8.0) {
  remove_dc(w, EFFECT_RATE, 25.0);
  fade_in(w, EFFECT_RATE, 0.0015);
  fade_out(w, EFFECT_RATE, fade_ms / 1000.0);
  const double gain = std::pow(10.0, (EFFECT_LOUDNESS_DB + step_db - loudness_db(w, EFFECT_RATE)) / 20.0);
  for (float& v : w) v = static_cast<float>(v * gain);
  if (peak(w) > EFFECT_PEAK_LIMIT)
    throw std::logic_error("an effect too quiet to reach the common loudness below its peak limit (" +
                           std::to_string(20 * std::log10(peak(w))) + " dB)");
  if (!w.empty()) w.front() = 0.0f, w.back() = 0.0f;
  return w;
}

// The steps from the common loudness: ticks heard again and again a little softer.
constexpr double TICK = -2.0, EVENT = 0.0, REMOVAL = 1.0;

auto constant(double v) { return [v](double) { return v; }; }
auto decay(double attack, double tau, double level = 1.0) {
  return [=](double t) { return level * env_attack_decay(t, attack, tau); };
}

std::vector<Wave> classic() {
  std::vector<Wave> e;
  {  // landing: a falling sine body, and the glassy knock of the tile meeting the floor
    Wave w = blank(0.18);
    add_voice(w, 0, 0.16, [](double t) { return 52 + 115 * std::exp(-t / 0.028); }, decay(0.0015, 0.045, 0.2), sine_shape);
    add_voice(w, 0, 0.16, constant(1760), decay(0.0005, 0.04, 0.6),
              [](double ph, double) { return sine(ph + 0.35 * sine(ph * 2.76)); });
    add_voice(w, 0.002, 0.1, constant(2637), decay(0.0005, 0.02, 0.25), sine_shape);
    add_noise(w, 0.003, 0.05, 11, 1, constant(2400), 1.1, decay(0.0005, 0.009, 0.6));
    e.push_back(finish(w, EVENT, 12));
  }
  {  // slide: a band of noise sweeping down, over a low hum
    Wave w = blank(0.13);
    auto window = [](double t) { return std::pow(std::sin(3.14159265 * t / 0.13), 1.5); };
    add_noise(w, 0, 0.13, 12, 1, [](double t) { return 2300 - 9000 * t; }, 1.6, window);
    add_voice(w, 0, 0.13, constant(95), [&](double t) { return 0.08 * window(t); }, sine_shape);
    e.push_back(finish(w, TICK));
  }
  {  // cursor tick in the game
    Wave w = blank(0.08);
    add_voice(w, 0, 0.08, constant(2093), decay(0.0008, 0.02), sine_shape);
    add_voice(w, 0, 0.08, constant(3136), decay(0.0008, 0.012, 0.35), sine_shape);
    e.push_back(finish(w, TICK, 6));
  }
  {  // grab click: a metallic clack and a low latch
    Wave w = blank(0.1);
    const double c = 1150;
    add_voice(w, 0, 0.1, constant(c), decay(0.0005, 0.022),
              [](double ph, double) { return sine(ph + 0.45 * sine(ph * 1.43)); });
    add_voice(w, 0.004, 0.08, constant(330), decay(0.001, 0.025, 0.6), sine_shape);
    e.push_back(finish(w, TICK));
  }
  {  // menu tick: a soft falling blip
    Wave w = blank(0.08);
    add_voice(w, 0, 0.08, [](double t) { return 1568 * (1 + 0.05 * std::exp(-t / 0.01)); }, decay(0.001, 0.022),
              [](double ph, double) { return sine(ph) + 0.15 * triangle(ph * 2); });
    e.push_back(finish(w, TICK, 6));
  }
  {  // level complete: a brass arpeggio into a held major chord, with a sparkle on top
    Wave w = blank(1.55);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) add_brass(w, 0.09 * i, midi_hz(notes[i]), i < 3 ? 0.2 : 1.25, 0.5, i);
    for (int i = 0; i < 3; ++i) add_brass(w, 0.27, midi_hz(notes[i]), 1.25, 0.33, 10 + i);
    add_bell(w, 0.3, midi_hz(96), 0.9, 3.5, 1.6, 0.25, 0.12);
    add_bell(w, 0.42, midi_hz(103), 0.8, 3.5, 1.6, 0.2, 0.09);
    e.push_back(finish(w, EVENT, 40));
  }
  {  // confirm: two rising notes
    Wave w = blank(0.17);
    auto tone = [](double ph, double) { return sine(ph) + 0.25 * triangle(ph); };
    add_voice(w, 0, 0.08, constant(880), [](double t) { return env_adsr(t, 0.001, 0.02, 0.5, 0.04, 0.015, 0.08); },
              tone);
    add_voice(w, 0.05, 0.12, constant(1318.5), decay(0.001, 0.03), tone);
    e.push_back(finish(w, TICK));
  }
  {  // removal: the blocks crack and shatter into a falling shower of glass chimes, over a rumble
    Wave w = blank(0.8);
    Noise n(18);
    OnePole lp1, lp2;
    lp1.set(RATE, 220);
    lp2.set(RATE, 160);
    for (std::size_t i = 0; i < w.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      const double v = lp2.run(lp1.run(n.next())) * 2.2;
      w[i] += static_cast<float>(v * env_attack_decay(t, 0.012, 0.2) * (0.75 + 0.25 * std::sin(2 * 3.14159265 * 17 * t)));
    }
    add_voice(w, 0, 0.78, [](double t) { return 38 + 34 * std::exp(-t / 0.18); }, decay(0.004, 0.2, 0.2), sine_shape);
    add_noise(w, 0, 0.06, 17, 2, constant(1500), 0.8, decay(0.0004, 0.012, 0.9));
    Random r(19);
    const double shower[] = {96, 91, 88, 84, 91, 86, 81, 79};
    for (int k = 0; k < 8; ++k) {
      const double at = 0.015 + 0.05 * k + r.range(0.0f, 0.012f);
      add_bell(w, at, midi_hz(shower[k]), 0.3, 1.41, 1.1, 0.1, 0.3 - 0.018 * k);
    }
    e.push_back(finish(w, REMOVAL, 60));
  }
  {  // ready: a two-note chime
    Wave w = blank(1.0);
    add_bell(w, 0, midi_hz(79), 0.95, 3.5, 2.0, 0.32, 0.5);
    add_bell(w, 0.14, midi_hz(86), 0.86, 3.5, 2.0, 0.36, 0.45);
    e.push_back(finish(w, EVENT, 40));
  }
  {  // last seconds: a short, firm beep
    Wave w = blank(0.14);
    add_voice(w, 0, 0.14, constant(1046.5),
              [](double t) { return env_adsr(t, 0.003, 0.0, 1.0, 0.1, 0.015, 0.14); },
              [](double ph, double) { return sine(ph) + 0.28 * sine(3 * ph) + 0.09 * sine(5 * ph); });
    e.push_back(finish(w, TICK, 6));
  }
  {  // restart: a falling minor sting
    Wave w = blank(0.8);
    const double notes[] = {67, 63, 60};
    const double at[] = {0, 0.16, 0.34}, len[] = {0.2, 0.22, 0.46};
    for (int i = 0; i < 3; ++i) add_brass(w, at[i], midi_hz(notes[i]) * (i == 2 ? 0.985 : 1.0), len[i], 0.5, 20 + i);
    e.push_back(finish(w, EVENT, 40));
  }
  {  // typing tick
    Wave w = blank(0.08);
    add_noise(w, 0, 0.08, 21, 1, constant(3200), 2.0, decay(0.0003, 0.014, 0.8));
    add_voice(w, 0, 0.08, constant(3520), decay(0.0005, 0.02, 0.5), sine_shape);
    e.push_back(finish(w, TICK, 5));
  }
  return e;
}

std::vector<Wave> woodland() {
  std::vector<Wave> e;
  {  // landing: a wooden thock, with the knock of hard wood on wood
    Wave w = blank(0.16);
    add_voice(w, 0, 0.15, [](double t) { return 120 + 70 * std::exp(-t / 0.02); }, decay(0.001, 0.04, 0.3), sine_shape);
    add_noise(w, 0, 0.06, 31, 1, constant(720), 6, decay(0.0005, 0.02, 1.4));
    add_noise(w, 0, 0.1, 38, 1, constant(1850), 9, decay(0.0003, 0.026, 3.0));
    add_voice(w, 0, 0.1, constant(1850), decay(0.0005, 0.024, 0.3), sine_shape);
    e.push_back(finish(w, EVENT, 12));
  }
  {  // slide: wood scraping over wood
    Wave w = blank(0.13);
    auto window = [](double t) { return std::pow(std::sin(3.14159265 * t / 0.13), 1.2); };
    add_noise(w, 0, 0.13, 32, 1, constant(1300), 1.2,
              [&](double t) { return window(t) * (0.6 + 0.4 * std::sin(2 * 3.14159265 * 38 * t)); });
    e.push_back(finish(w, TICK));
  }
  {  // cursor tick: a small wood block
    Wave w = blank(0.07);
    add_noise(w, 0, 0.07, 33, 1, constant(1900), 12, decay(0.0003, 0.018, 2.0));
    add_voice(w, 0, 0.07, constant(1900), decay(0.0005, 0.016, 0.4), sine_shape);
    e.push_back(finish(w, TICK, 6));
  }
  {  // grab: a two-stage wooden latch
    Wave w = blank(0.1);
    add_noise(w, 0, 0.05, 34, 1, constant(1250), 10, decay(0.0003, 0.014, 2.0));
    add_noise(w, 0.025, 0.07, 35, 1, constant(880), 10, decay(0.0003, 0.017, 2.0));
    e.push_back(finish(w, TICK));
  }
  {  // menu tick: a kalimba tine
    Wave w = blank(0.1);
    add_voice(w, 0, 0.1, constant(1760), decay(0.001, 0.035),
              [](double ph, double) { return sine(ph) + 0.2 * sine(ph * 5.4); });
    e.push_back(finish(w, TICK, 8));
  }
  {  // level complete: a marimba run and a held chord
    Wave w = blank(1.5);
    const double notes[] = {67, 71, 74, 79, 83};
    for (int i = 0; i < 5; ++i) add_marimba(w, 0.075 * i, midi_hz(notes[i]), 0.6, 0.5);
    for (double n : {67.0, 71.0, 74.0, 79.0}) add_marimba(w, 0.42, midi_hz(n), 1.05, 0.35);
    for (double n : {67.0, 74.0}) add_marimba(w, 0.5, midi_hz(n), 1.0, 0.3);
    add_bell(w, 0.45, midi_hz(95), 0.9, 7.0, 1.0, 0.3, 0.1);
    e.push_back(finish(w, EVENT, 40));
  }
  {  // confirm: two marimba notes
    Wave w = blank(0.2);
    add_marimba(w, 0, midi_hz(86), 0.12, 0.5);
    add_marimba(w, 0.05, midi_hz(93), 0.15, 0.5);
    e.push_back(finish(w, TICK));
  }
  {  // removal: a timpani roll under a cascade of wooden chimes and rustling leaves
    Wave w = blank(0.8);
    for (int k = 0; k < 5; ++k) {
      const double at = 0.055 * k, lvl = 0.3 - 0.04 * k;
      add_voice(w, at, 0.8 - at, [](double t) { return 73 + 20 * std::exp(-t / 0.03); }, decay(0.002, 0.16, lvl),
                [](double ph, double) { return sine(ph) + 0.35 * sine(ph * 1.5); });
    }
    add_noise(w, 0, 0.8, 36, 2, constant(2600), 0.7,
              [](double t) { return 0.35 * std::sin(3.14159265 * t / 0.8) * (0.7 + 0.3 * std::sin(90 * t)); });
    const double chimes[] = {103, 100, 98, 95, 93, 91};
    for (int k = 0; k < 6; ++k) add_marimba(w, 0.01 + 0.06 * k, midi_hz(chimes[k]), 0.35, 0.6 - 0.05 * k);
    e.push_back(finish(w, REMOVAL, 60));
  }
  {  // ready: a music-box phrase
    Wave w = blank(1.0);
    add_bell(w, 0, midi_hz(88), 0.95, 7.0, 1.2, 0.3, 0.45);
    add_bell(w, 0.12, midi_hz(95), 0.85, 7.0, 1.2, 0.3, 0.4);
    add_bell(w, 0.24, midi_hz(100), 0.75, 7.0, 1.2, 0.28, 0.32);
    e.push_back(finish(w, EVENT, 40));
  }
  {  // last seconds: a hollow wooden beep
    Wave w = blank(0.14);
    add_voice(w, 0, 0.14, constant(784),
              [](double t) { return env_adsr(t, 0.003, 0.03, 0.7, 0.1, 0.015, 0.14); },
              [](double ph, double) { return sine(ph) + 0.4 * sine(2 * ph) + 0.15 * sine(3 * ph); });
    e.push_back(finish(w, TICK, 6));
  }
  {  // restart: a slide whistle falling
    Wave w = blank(0.7);
    add_voice(w, 0, 0.7,
              [](double t) { return (1250 - 1100 * t) * (1 + 0.012 * std::sin(2 * 3.14159265 * 6 * t)); },
              [](double t) { return env_adsr(t, 0.02, 0.0, 1.0, 0.55, 0.05, 0.7); },
              [](double ph, double) { return sine(ph) + 0.08 * sine(2 * ph); });
    e.push_back(finish(w, EVENT, 30));
  }
  {  // typing: a pencil tick
    Wave w = blank(0.08);
    add_noise(w, 0, 0.08, 37, 1, constant(3800), 3, decay(0.0003, 0.018, 1.5));
    add_voice(w, 0, 0.08, constant(2960), decay(0.0005, 0.016, 0.3), sine_shape);
    e.push_back(finish(w, TICK, 5));
  }
  return e;
}

}  // namespace

std::vector<Wave> make_effects(Theme theme) { return theme == Theme::Classic ? classic() : woodland(); }

}  // namespace databuild
