// Synthesis primitives.
#include "tools/databuild/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace databuild {

namespace {
// Turns phase, time and stored samples into sound. The oscillators and envelopes are pure
// functions the caller evaluates once per sample, while the filters carry history from one run
// call to the next and so need samples in time order. Whole-wave helpers then edit a finished Wave
// in place, and the PCM functions round it to integers. Sums may pass 1 in float, as limiting
// happens only in that last step.
constexpr double PI = std::numbers::pi;

// Correction for a unit-phase jump, nonzero only within one step of the wrap. It climbs from 0 to
// 1 just before the wrap and from -1 back to 0 just after, so subtracting it from the saw makes
// both sides meet at 0. With dt 0.1 and t 0.95 the scaled t is -0.5 and the result 0.25, turning
// the raw saw's 0.9 into 0.65.
double blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double frac(double x) { return x - std::floor(x); }
}  // namespace

double sine(double phase) { return std::sin(2.0 * PI * phase); }

double poly_saw(double phase, double step) {
  const double t = frac(phase);
  return 2.0 * t - 1.0 - blep(t, step);
}

// The rise at phase 0 adds the correction and the fall at duty subtracts it, its phase shifted so
// that the fall sits at 0.
double poly_square(double phase, double step, double duty) {
  const double t = frac(phase);
  double v = t < duty ? 1.0 : -1.0;
  v += blep(t, step);
  v -= blep(frac(t - duty + 1.0), step);
  return v;
}

double triangle(double phase) {
  const double t = frac(phase);
  return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
}

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

namespace {
void normalise_coefficients(Biquad& f, double a0) {
  f.b0 /= a0, f.b1 /= a0, f.b2 /= a0, f.a1 /= a0, f.a2 /= a0;
}
}  // namespace

// The clamp keeps the cutoff under 0.45 of the rate, 9922.5 Hz at 22050, so a swept cutoff cannot
// reach half the rate, where alpha would vanish. Only coefficients change; the history stays, so a
// sweep does not restart the filter.
void Biquad::set_lowpass(double rate, double hz, double q) {
  const double w = 2 * PI * std::clamp(hz, 10.0, rate * 0.45) / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2, a1 = -2 * c, a2 = 1 - alpha;
  normalise_coefficients(*this, 1 + alpha);
}

void Biquad::set_highpass(double rate, double hz, double q) {
  const double w = 2 * PI * std::clamp(hz, 10.0, rate * 0.45) / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2, a1 = -2 * c, a2 = 1 - alpha;
  normalise_coefficients(*this, 1 + alpha);
}

void Biquad::set_bandpass(double rate, double hz, double q) {
  const double w = 2 * PI * std::clamp(hz, 10.0, rate * 0.45) / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  b0 = alpha, b1 = 0, b2 = -alpha, a1 = -2 * c, a2 = 1 - alpha;
  normalise_coefficients(*this, 1 + alpha);
}

// The history shifts oldest first; storing x before moving x1 would lose a sample. It stays in
// double, and only the returned value is rounded to float.
float Biquad::run(float x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1, x1 = x, y2 = y1, y1 = y;
  return static_cast<float>(y);
}

void OnePole::set(double rate, double hz) { k = 1.0 - std::exp(-2.0 * PI * hz / rate); }

double env_attack_decay(double t, double attack, double decay_tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay_tau);
}

// Release starts from the level actually reached: with attack 0.1 and release_at 0.05 it falls
// from 0.5, not from full level.
double env_adsr(double t, double attack, double decay, double sustain, double release_at, double release_tau,
                double end) {
  if (t < 0 || t >= end) return 0;
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  double v;
  if (t < release_at) {
    v = held(t);
  } else {
    v = held(release_at) * std::exp(-(t - release_at) / release_tau);
  }
  // The last few milliseconds fall linearly to zero whatever the release has left.
  const double tail = std::min(0.006, end * 0.25);
  if (end - t < tail) v *= (end - t) / tail;
  return v;
}

void fade_in(Wave& w, int rate, double seconds) {
  const std::size_t n = std::min(w.size(), static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) w[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void fade_out(Wave& w, int rate, double seconds) {
  const std::size_t n = std::min(w.size(), static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) w[w.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// Works in place, so px must take the old sample before s is overwritten. Peaks can change, so a
// peak target has to be set afterwards.
void remove_dc(Wave& w, int rate, double hz) {
  // A first-order high-pass run forwards: enough to keep thumps and rumbles centred on zero.
  const double r = std::exp(-2.0 * PI * hz / rate);
  double px = 0, py = 0;
  for (float& s : w) {
    const double y = s - px + r * py;
    px = s;
    py = y;
    s = static_cast<float>(y);
  }
}

float peak(const Wave& w) {
  float p = 0;
  for (float s : w) p = std::max(p, std::fabs(s));
  return p;
}

// An empty or silent wave is left alone, which avoids dividing by zero.
void normalise(Wave& w, float target_peak) {
  const float p = peak(w);
  if (p <= 0) return;
  for (float& s : w) s *= target_peak / p;
}

void mix_into(Wave& dst, const Wave& src, std::size_t at, float gain) {
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

std::vector<std::int16_t> to_pcm16(const Wave& w) {
  std::vector<std::int16_t> out(w.size());
  for (std::size_t i = 0; i < w.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(std::lround(w[i] * 32767.0f), -32767L, 32767L));
  return out;
}

// Clamping before the narrowing cast stops overloads from wrapping: 0 gives 128, 1 gives 255 and
// -1 gives 1.
std::vector<std::uint8_t> to_pcm8(const Wave& w) {
  std::vector<std::uint8_t> out(w.size());
  for (std::size_t i = 0; i < w.size(); ++i)
    out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(w[i] * 127.0f) + 128L, 1L, 255L));
  return out;
}

}  // namespace databuild
