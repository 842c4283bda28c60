// Fitting a music sample to its frame count by nearest neighbour, and an event's offset scaled by
// the same exact fraction, so both stay in integers and every build mixes the same samples.
#include "platform/music/resample.h"

#include <utility>
#include <vector>

#include "platform/music/rounding.h"

namespace dxsystem {

ResampleFactor resample(MusicSample& sample, std::int64_t n) {
  const auto m = static_cast<std::int64_t>(sample.data_length / 2);
  if (m == 0 || n <= 0) {
    sample.data.clear();
    sample.data_length = 0;
    sample.frame_count = 0;
    return {0, m};
  }
  std::vector<std::int16_t> fitted(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    std::int64_t from = (i * m + 1) / n;
    if (from >= m) from = m - 1;
    fitted[static_cast<std::size_t>(i)] = sample.data[static_cast<std::size_t>(from)];
  }
  sample.data = std::move(fitted);
  sample.data_length = static_cast<std::uint32_t>(2 * n);
  sample.frame_count = static_cast<std::uint32_t>(n);
  return {n, m};
}

std::int64_t scale_offset(std::int32_t offset, const ResampleFactor& f) {
  if (f.m == 0) return 0;
  return round_half_even(static_cast<__int128>(offset) * f.n, f.m);
}

}  // namespace dxsystem
