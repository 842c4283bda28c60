// Fitting a music sample to a frame count: nearest-neighbour resampling in exact integer
// arithmetic, so a loop lasts exactly its bars and a sample plays at the piece's output rate.
#pragma once

#include <cstdint>

#include "platform/music/music_file.h"

namespace dxsystem {

// The factor f = n / m of a resampling, kept as the exact fraction.
struct ResampleFactor {
  std::int64_t n = 0;
  std::int64_t m = 0;  // 0: the sample was empty and stays empty
};

// Resamples to n frames from m = data length div 2: new[i] := old[trunc((i * m + 1) / n)].
// The last index is held inside the old data (with m = 1 the formula would name old[1]); an empty
// sample stays empty whatever n asks. Data length and frame count follow.
ResampleFactor resample(MusicSample& sample, std::int64_t n);

// An event's sample offset in the resampled frames: round(offset * f), halves to even.
std::int64_t scale_offset(std::int32_t offset, const ResampleFactor& f);

}  // namespace dxsystem
