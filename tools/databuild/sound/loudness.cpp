// Loudness. The A-weighting curve is the standard's analog filter (poles at 20.6, 107.7, 737.9 and
// 12194 Hz) turned digital one first-order section at a time by the bilinear transform, and
// scaled to unity at 1 kHz.
#include "tools/databuild/sound/loudness.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "tools/databuild/sound/synth.h"

namespace databuild {

namespace {

constexpr double PI = std::numbers::pi;

// y = (b0 x + b1 x') - a1 y' : one first-order section.
struct FirstOrder {
  double b0, b1, a1;
  double x1 = 0, y1 = 0;
  double run(double x) {
    const double y = b0 * x + b1 * x1 - a1 * y1;
    x1 = x, y1 = y;
    return y;
  }
  std::complex<double> response(double w) const {
    const std::complex<double> z1 = std::polar(1.0, -w);
    return (b0 + b1 * z1) / (1.0 + a1 * z1);
  }
};

// s / (s + p) and p / (s + p) through the bilinear transform at rate fs.
FirstOrder high_pass(double p, double fs) {
  const double k = 2 * fs;
  return {k / (k + p), -k / (k + p), (p - k) / (k + p)};
}
FirstOrder low_pass(double p, double fs) {
  const double k = 2 * fs;
  return {p / (k + p), p / (k + p), (p - k) / (k + p)};
}

std::vector<FirstOrder> a_weighting(int rate) {
  const double fs = rate;
  const double f1 = 20.598997, f2 = 107.65265, f3 = 737.86223, f4 = 12194.217;
  std::vector<FirstOrder> s = {high_pass(2 * PI * f1, fs), high_pass(2 * PI * f1, fs), high_pass(2 * PI * f2, fs),
                               high_pass(2 * PI * f3, fs), low_pass(2 * PI * f4, fs), low_pass(2 * PI * f4, fs)};
  std::complex<double> at_1k = 1.0;
  for (const auto& f : s) at_1k *= f.response(2 * PI * 1000 / fs);
  const double g = 1.0 / std::abs(at_1k);
  s[0].b0 *= g, s[0].b1 *= g;
  return s;
}

double to_db(double mean_square) { return 10 * std::log10(mean_square + 1e-20); }

}  // namespace

std::vector<double> a_weighted(const std::vector<float>& samples, int rate) {
  auto sections = a_weighting(rate);
  std::vector<double> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    double v = samples[i];
    for (auto& f : sections) v = f.run(v);
    out[i] = v;
  }
  return out;
}

double loudness_db(const std::vector<float>& samples, int rate) {
  const auto w = a_weighted(samples, rate);
  const std::size_t window = static_cast<std::size_t>(rate / 8);
  // A sound shorter than the window counts as that much energy spread over the window, as the
  // ear sums a short sound over about this time.
  double sum = 0, best = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    sum += w[i] * w[i];
    if (i >= window) sum -= w[i - window] * w[i - window];
    best = std::max(best, sum);
  }
  return to_db(best / static_cast<double>(window));
}

double average_loudness_db(const std::vector<float>& samples, int rate) {
  const auto w = a_weighted(samples, rate);
  double sum = 0;
  for (const double v : w) sum += v * v;
  return to_db(sum / static_cast<double>(std::max<std::size_t>(1, w.size())));
}

double band_share(const std::vector<float>& samples, int rate, double low_hz, double high_hz) {
  Biquad h1, h2, l1, l2;
  h1.set_highpass(rate, low_hz, 0.7071), h2.set_highpass(rate, low_hz, 0.7071);
  if (high_hz > 0) l1.set_lowpass(rate, high_hz, 0.7071), l2.set_lowpass(rate, high_hz, 0.7071);
  double all = 0, band = 0;
  for (const float s : samples) {
    float v = h2.run(h1.run(s));
    if (high_hz > 0) v = l2.run(l1.run(v));
    all += static_cast<double>(s) * s;
    band += static_cast<double>(v) * v;
  }
  return all > 0 ? band / all : 0.0;
}

}  // namespace databuild
