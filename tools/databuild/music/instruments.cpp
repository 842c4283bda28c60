// Instrument voices. Tuned voices mix their pitches and end in a short release inside the
// frames they are given; drum voices are single hits a fraction of a second long. Noise comes
// from fixed seeds, so every build renders the same sounds.
#include "tools/databuild/music/instruments.h"

#include <cmath>
#include <numbers>

namespace databuild {

namespace {

// Renders the instrument sounds sample by sample, as tuned voices that fill a given number of
// frames and drum hits with lengths of their own. Voices that can be computed from time alone pass
// a formula to chord_of, while those with running phases or filters loop over the pitches
// themselves and start that state anew for each pitch. Tuned voices take their loudness curve from
// envelope, which fits the note's length. Drums start from a silent buffer made by hit and finish
// with fade_tail.
constexpr double TAU = 2 * std::numbers::pi;

// The amplitude of a note: attack, a decay towards `sustain`, and a release that ends exactly
// with the note's frames.
double envelope(double t, double total, double attack, double decay, double sustain, double release) {
  // Release is held to half the note and attack to three tenths, so short notes keep their shape.
  // A note of 0.1 s asking for a release of 0.12 s gets 0.05 s, starting at its middle.
  const double rel = std::min(release, total * 0.5);
  return env_adsr(t, std::min(attack, total * 0.3), decay, sustain, total - rel, rel / 4, total);
}

// Calls the voice with frequency and time in seconds for each pitch and adds the results. Time
// restarts at 0 for every pitch, so the voice should depend on its arguments alone.
template <class Voice>
Wave chord_of(const std::vector<double>& pitches, std::size_t frames, int rate, Voice&& voice) {
  Wave w(frames, 0.0f);
  // Scaling by the square root keeps chords near the loudness of single notes: four pitches are
  // each halved. With no pitches the factor goes unused and the result is silence.
  const double norm = 1.0 / std::sqrt(static_cast<double>(pitches.size()));
  for (std::size_t k = 0; k < pitches.size(); ++k) {
    const double f = midi_hz(pitches[k]);
    for (std::size_t i = 0; i < frames; ++i) w[i] += static_cast<float>(voice(f, static_cast<double>(i) / rate, k) * norm);
  }
  return w;
}

}  // namespace

Wave electric_piano(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate) {
  const double total = static_cast<double>(frames) / rate;
  return chord_of(pitches, frames, rate, [&](double f, double t, std::size_t) {
    // The index sets how bright the tone is. At full velocity it starts at 1.25, is about 0.55
    // after half a second and settles towards 0.15; softer notes start duller.
    const double index = (1.1 * velocity) * std::exp(-t / 0.5) + 0.15;
    const double body = std::sin(TAU * f * t + index * std::sin(TAU * f * t));
    // Velocity is applied here and again in the return, so at half velocity this short, high
    // strike has a quarter of its full strength.
    const double tine = 0.12 * velocity * std::sin(TAU * f * 14.0 * t) * std::exp(-t / 0.012);
    return (body + tine) * velocity * envelope(t, total, 0.003, 1.6, 0.3, 0.12) * 0.3;
  });
}

Wave round_bass(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate) {
  const double total = static_cast<double>(frames) / rate;
  return chord_of(pitches, frames, rate, [&](double f, double t, std::size_t) {
    const double x = std::sin(TAU * f * t) + 0.3 * std::sin(2 * TAU * f * t) + 0.1 * std::sin(3 * TAU * f * t);
    // Dividing by tanh(1.4) maps an input of 1 back to 1, while higher peaks are squeezed and stay
    // below about 1.13.
    return std::tanh(1.4 * x) / std::tanh(1.4) * velocity * envelope(t, total, 0.006, 0.35, 0.6, 0.06) * 0.45;
  });
}

Wave plucked_bass(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate) {
  const double total = static_cast<double>(frames) / rate;
  return chord_of(pitches, frames, rate, [&](double f, double t, std::size_t) {
    const double bright = std::exp(-t / 0.08);
    // The triangle takes its phase in cycles, hence no TAU. Its share falls from 0.45 to 0.1 as
    // the pluck fades, and the third harmonic dies away completely.
    const double x = std::sin(TAU * f * t) + (0.35 * bright + 0.1) * triangle(f * 2 * t) + 0.15 * bright * std::sin(3 * TAU * f * t);
    return x * velocity * envelope(t, total, 0.004, 0.5, 0.35, 0.06) * 0.42;
  });
}

Wave string_pad(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate) {
  const double total = static_cast<double>(frames) / rate;
  Wave w(frames, 0.0f);
  for (std::size_t k = 0; k < pitches.size(); ++k) {
    const double f = midi_hz(pitches[k]);
    // Separate starting phases keep the three saws from beginning in step, and the term with k
    // shifts the first one for each further pitch.
    double ph[3] = {0.13 * k, 0.47, 0.71};
    // At 440 Hz the outer saws run at about 438 and 442 Hz, and the slow beating between them
    // gives the pad its width.
    const double det[3] = {0.9955, 1.0, 1.0046};
    OnePole a, b;
    // Two gentle filters in a row cut the highs more steeply than one. They are made per pitch, so
    // no state carries over between notes.
    a.set(rate, 1500), b.set(rate, 1800);
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      double v = 0;
      for (int j = 0; j < 3; ++j) {
        // The saw gets its phase and its step per sample, both in cycles, and the phase moves on
        // after the reading.
        v += poly_saw(ph[j], f * det[j] / rate);
        ph[j] += f * det[j] / rate;
      }
      const float filtered = b.run(a.run(static_cast<float>(v / 3)));
      w[i] += static_cast<float>(filtered * velocity * envelope(t, total, 0.3, 0.5, 0.85, 0.35) * 0.5 /
                                 std::sqrt(static_cast<double>(pitches.size())));
    }
  }
  return w;
}

Wave synth_pluck(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate) {
  const double total = static_cast<double>(frames) / rate;
  Wave w(frames, 0.0f);
  for (const double p : pitches) {
    const double f = midi_hz(p);
    double phase = 0;
    Biquad lp;
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      // The cutoff changes slowly enough to be set every 8 samples, which saves work. At full
      // velocity it falls from 3550 Hz towards 350 Hz and is near 1530 Hz after 0.09 s.
      if (i % 8 == 0) lp.set_lowpass(rate, 350 + 3200 * velocity * std::exp(-t / 0.09), 1.1);
      // The square runs 0.2 percent faster than the saw and drifts against it. This needs the
      // phase to keep growing: wrapping it to one cycle would make the scaled copy jump.
      const double v = 0.7 * poly_saw(phase, f / rate) + 0.3 * poly_square(phase * 1.002, f / rate);
      phase += f / rate;
      w[i] += static_cast<float>(lp.run(static_cast<float>(v)) * velocity * envelope(t, total, 0.002, 0.3, 0.2, 0.05) *
                                 0.42 / std::sqrt(static_cast<double>(pitches.size())));
    }
  }
  return w;
}

Wave vibraphone(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate) {
  const double total = static_cast<double>(frames) / rate;
  return chord_of(pitches, frames, rate, [&](double f, double t, std::size_t) {
    // This wobble of the phase colours the strike and fades, leaving an almost plain sine.
    const double mod = 0.6 * std::exp(-t / 0.25) * std::sin(TAU * f * 3.5 * t);
    // Swings between 1.0 and 0.82 about five times a second, starting from full level.
    const double tremolo = 1.0 - 0.18 * (0.5 - 0.5 * std::cos(TAU * 5.2 * t));
    const double body = std::sin(TAU * f * t + mod) + 0.12 * std::sin(TAU * f * 4 * t) * std::exp(-t / 0.1);
    return body * tremolo * velocity * envelope(t, total, 0.002, 1.2, 0.4, 0.15) * 0.34;
  });
}

Wave marimba(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate) {
  const double total = static_cast<double>(frames) / rate;
  return chord_of(pitches, frames, rate, [&](double f, double t, std::size_t) {
    const double v = std::sin(TAU * f * t) + 0.3 * std::sin(TAU * f * 3.93 * t) * std::exp(-t / 0.06) +
                     0.1 * std::sin(TAU * f * 9.1 * t) * std::exp(-t / 0.015);
    // With a sustain of 1.0 the envelope shapes just the attack and the release; the note's fading
    // comes from the exponential.
    return v * velocity * std::exp(-t / 0.5) * envelope(t, total, 0.0015, 10, 1.0, 0.05) * 0.4;
  });
}

Wave flute(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate) {
  const double total = static_cast<double>(frames) / rate;
  Wave w(frames, 0.0f);
  // One generator serves all the pitches, so each gets a different stretch of noise, and its fixed
  // seed repeats the sound on every call.
  Noise n(77);
  for (const double p : pitches) {
    const double f = midi_hz(p);
    double phase = 0;
    OnePole breath;
    breath.set(rate, 2500);
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      // Vibrato is absent for the first 0.15 s, reaches half its depth at 0.3 s and the full 0.4
      // percent at 0.45 s.
      const double vib = 1.0 + 0.004 * std::sin(TAU * 5.0 * t) * std::min(1.0, std::max(0.0, (t - 0.15) / 0.3));
      // The varying frequency is summed step by step. Multiplying it by t instead would make the
      // pitch swing wider the longer the note lasts.
      phase += f * vib / rate;
      const double tone = sine(phase) + 0.16 * sine(2 * phase) + 0.05 * sine(3 * phase);
      const double air = breath.run(n.next()) * 0.18;
      w[i] += static_cast<float>((tone + air) * velocity * envelope(t, total, 0.05, 0.2, 0.85, 0.1) * 0.36);
    }
  }
  return w;
}

Wave brass(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate) {
  const double total = static_cast<double>(frames) / rate;
  Wave w(frames, 0.0f);
  for (std::size_t k = 0; k < pitches.size(); ++k) {
    const double f = midi_hz(pitches[k]);
    double p1 = 0.1 * k, p2 = 0.37;
    Biquad lp;
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      // Full velocity opens the filter to 3600 Hz at the start and lets it close towards 600 Hz,
      // so loud notes begin brighter.
      if (i % 8 == 0) lp.set_lowpass(rate, 600 + 3000 * velocity * std::exp(-t / 0.18), 0.8);
      // The second saw is 0.5 percent sharp, which at 440 Hz gives about two beats a second.
      const double v = 0.5 * (poly_saw(p1, f / rate) + poly_saw(p2, f * 1.005 / rate));
      p1 += f / rate, p2 += f * 1.005 / rate;
      w[i] += static_cast<float>(lp.run(static_cast<float>(v)) * velocity * envelope(t, total, 0.015, 0.15, 0.7, 0.07) *
                                 0.4 / std::sqrt(static_cast<double>(pitches.size())));
    }
  }
  return w;
}

Wave kalimba(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate) {
  const double total = static_cast<double>(frames) / rate;
  return chord_of(pitches, frames, rate, [&](double f, double t, std::size_t) {
    // The upper partial is no whole multiple of the pitch, which gives a metallic strike; it is
    // nearly gone after a tenth of a second.
    const double v = std::sin(TAU * f * t) + 0.22 * std::sin(TAU * f * 5.4 * t) * std::exp(-t / 0.03);
    // As in marimba, the long fade is the exponential's work and the envelope adds the attack and
    // the release.
    return v * velocity * std::exp(-t / 0.7) * envelope(t, total, 0.001, 10, 1.0, 0.05) * 0.38;
  });
}

namespace {

// The length is cut to whole samples: 0.25 s at a rate of 22050 gives 5512.
Wave hit(double seconds, int rate) { return Wave(static_cast<std::size_t>(seconds * rate), 0.0f); }

void fade_tail(Wave& w, int rate) {
  // The fade lasts 10 ms, or a quarter of the sound if that is shorter, which would matter for
  // hits below 40 ms.
  fade_out(w, rate, std::min(0.01, static_cast<double>(w.size()) / rate / 4));
  if (!w.empty()) w.front() = 0.0f;
}

}  // namespace

Wave kick(int rate) {
  Wave w = hit(0.3, rate);
  double phase = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch drops from 138 Hz towards 48 Hz and is near 81 Hz after 35 ms. The phase is
    // accumulated because the frequency changes all the time.
    phase += (48 + 90 * std::exp(-t / 0.035)) / rate;
    w[i] = static_cast<float>(std::sin(TAU * phase) * env_attack_decay(t, 0.002, 0.12) * 0.9);
  }
  fade_tail(w, rate);
  return w;
}

Wave snare(int rate) {
  Wave w = hit(0.22, rate);
  Noise n(81);
  Biquad bp;
  bp.set_bandpass(rate, 3200, 0.7);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double tone = std::sin(TAU * 185 * t) * env_attack_decay(t, 0.001, 0.04);
    // The filtered noise decays more slowly than the 185 Hz tone, so the hit ends in rattle.
    const double rattle = bp.run(n.next()) * env_attack_decay(t, 0.001, 0.07) * 1.6;
    w[i] = static_cast<float>((0.5 * tone + rattle) * 0.6);
  }
  fade_tail(w, rate);
  return w;
}

Wave closed_hat(int rate) {
  Wave w = hit(0.06, rate);
  Noise n(82);
  Biquad hp;
  // Keeping just the top of the noise leaves a hiss without pitch. open_hat works the same way
  // with a slightly lower cutoff and a longer decay.
  hp.set_highpass(rate, 7000, 0.7);
  for (std::size_t i = 0; i < w.size(); ++i)
    w[i] = static_cast<float>(hp.run(n.next()) * env_attack_decay(static_cast<double>(i) / rate, 0.0005, 0.015) * 0.5);
  fade_tail(w, rate);
  return w;
}

Wave open_hat(int rate) {
  Wave w = hit(0.25, rate);
  Noise n(83);
  Biquad hp;
  hp.set_highpass(rate, 6500, 0.7);
  for (std::size_t i = 0; i < w.size(); ++i)
    w[i] = static_cast<float>(hp.run(n.next()) * env_attack_decay(static_cast<double>(i) / rate, 0.001, 0.08) * 0.45);
  fade_tail(w, rate);
  return w;
}

Wave rim(int rate) {
  Wave w = hit(0.06, rate);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Two sines in no simple ratio make a dry click instead of a clear note.
    w[i] = static_cast<float>((std::sin(TAU * 1700 * t) + 0.6 * std::sin(TAU * 520 * t)) * env_attack_decay(t, 0.0005, 0.012) * 0.45);
  }
  fade_tail(w, rate);
  return w;
}

Wave shaker(int rate) {
  Wave w = hit(0.09, rate);
  Noise n(84);
  Biquad bp;
  bp.set_bandpass(rate, 6000, 1.2);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The half sine spans the whole 0.09 s hit, and the decay pulls its peak forward from 45 ms to
    // about 30 ms, giving a soft swell instead of a sharp attack.
    const double env = std::sin(std::numbers::pi * std::min(1.0, t / 0.09)) * std::exp(-t / 0.05);
    w[i] = static_cast<float>(bp.run(n.next()) * env * 1.2);
  }
  fade_tail(w, rate);
  return w;
}

Wave clap(int rate) {
  Wave w = hit(0.18, rate);
  Noise n(85);
  Biquad bp;
  bp.set_bandpass(rate, 1500, 0.9);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Three quick slaps and a tail.
    double env = 0;
    // Before a slap begins its time is negative, so this relies on env_attack_decay giving nothing
    // for negative times.
    for (const double at : {0.0, 0.011, 0.022}) env += env_attack_decay(t - at, 0.0005, 0.006);
    env += 0.6 * env_attack_decay(t - 0.03, 0.001, 0.05);
    w[i] = static_cast<float>(bp.run(n.next()) * env * 0.9);
  }
  fade_tail(w, rate);
  return w;
}

Wave frame_drum(int rate) {
  Wave w = hit(0.35, rate);
  Noise n(86);
  OnePole lp;
  lp.set(rate, 900);
  double phase = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch falls from 135 Hz to near 95 Hz within a few hundredths of a second, a smaller
    // drop than the kick's.
    phase += (95 + 40 * std::exp(-t / 0.02)) / rate;
    const double body = std::sin(TAU * phase) * env_attack_decay(t, 0.002, 0.13);
    const double skin = lp.run(n.next()) * env_attack_decay(t, 0.001, 0.02) * 1.5;
    w[i] = static_cast<float>((body + skin) * 0.7);
  }
  fade_tail(w, rate);
  return w;
}

Wave wood_block(int rate) {
  Wave w = hit(0.08, rate);
  Noise n(87);
  Biquad bp;
  // The filter is centred on the frequency of the sine below, so noise and tone are heard as one
  // pitch.
  bp.set_bandpass(rate, 1100, 9);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    w[i] = static_cast<float>((bp.run(n.next()) * 2.5 + std::sin(TAU * 1100 * t) * 0.5) * env_attack_decay(t, 0.0005, 0.018) * 0.6);
  }
  fade_tail(w, rate);
  return w;
}

}  // namespace databuild
