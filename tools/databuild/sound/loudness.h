// How loud a sound is to a listener, as the builder sets and checks it: the A-weighted level of
// the loudest 125 ms (the "fast" time of a sound-level meter), in decibels of full scale, and how
// a sound's energy spreads over frequency bands. Effects are brought to one common loudness with
// these, so none is lost under the music and none jumps out.
#pragma once

#include <vector>

namespace databuild {

// The A-weighted signal (0 dB at 1 kHz).
std::vector<double> a_weighted(const std::vector<float>& samples, int rate);
// The loudest 125 ms of the A-weighted signal, as 10 log10 of its mean square (full scale = 1).
double loudness_db(const std::vector<float>& samples, int rate);
// The A-weighted mean square of the whole sound, in dB (for music, its average level).
double average_loudness_db(const std::vector<float>& samples, int rate);
// The share (0 .. 1) of the sound's energy between `low_hz` and `high_hz` (band-pass filtered
// with fourth-order slopes), or above `low_hz` when `high_hz` is 0.
double band_share(const std::vector<float>& samples, int rate, double low_hz, double high_hz);

}  // namespace databuild
