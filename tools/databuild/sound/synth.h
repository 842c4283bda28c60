// The builder's sound synthesis: oscillators, noise, filters and envelopes in plain floats, from
// which every effect and every music sample is made. Deterministic: noise comes from a seeded
// hash sequence, never from the standard library's distributions.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/databuild/raster/noise.h"

namespace databuild {

using Wave = std::vector<float>;  // mono samples, nominally in -1 .. 1

double sine(double phase);                   // phase in turns
double poly_saw(double phase, double step);  // band-limited saw (polyBLEP), step = frequency / rate
double poly_square(double phase, double step, double duty = 0.5);
double triangle(double phase);
double midi_hz(double note);  // 69 = A 440

// White noise in -1 .. 1.
struct Noise {
  Random random;
  explicit Noise(std::uint64_t seed) : random(seed) {}
  float next() { return random.uniform() * 2.0f - 1.0f; }
};

// Second-order sections (the cookbook forms); the cutoff may change per sample with `set_*`.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void set_lowpass(double rate, double hz, double q);
  void set_highpass(double rate, double hz, double q);
  void set_bandpass(double rate, double hz, double q);
  float run(float x);
};

// One-pole smoothing low-pass.
struct OnePole {
  double k = 1, y = 0;
  void set(double rate, double hz);
  float run(float x) {
    y += k * (x - y);
    return static_cast<float>(y);
  }
};

// Envelopes of time t in seconds.
double env_attack_decay(double t, double attack, double decay_tau);  // linear rise, exponential fall
// Attack, decay to sustain, sustain until `release_at`, then an exponential release that is forced
// to zero at `end` (so a note never ends in a step).
double env_adsr(double t, double attack, double decay, double sustain, double release_at, double release_tau,
                double end);

// Whole-wave shaping.
void fade_in(Wave& w, int rate, double seconds);
void fade_out(Wave& w, int rate, double seconds);
void remove_dc(Wave& w, int rate, double hz = 20.0);
float peak(const Wave& w);
void normalise(Wave& w, float target_peak);
void mix_into(Wave& dst, const Wave& src, std::size_t at, float gain = 1.0f);

// PCM conversion with rounding to nearest (no dither, so files never differ between builds).
std::vector<std::int16_t> to_pcm16(const Wave& w);
std::vector<std::uint8_t> to_pcm8(const Wave& w);  // unsigned, 128 = silence

}  // namespace databuild
