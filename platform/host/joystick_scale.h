// A joystick axis's position as DirectInput reports it: the device's own range mapped linearly
// onto the range set on the axis, in integers, so that the centre is exactly the middle.
#pragma once

#include <cstdint>

namespace dxsystem::host {

// raw runs from raw_min to raw_max; the result from min to max (both ends reached exactly).
inline std::int32_t scale_axis(std::int32_t raw, std::int32_t raw_min, std::int32_t raw_max, std::int32_t min,
                               std::int32_t max) {
  if (raw_max <= raw_min || max <= min) return min;
  if (raw <= raw_min) return min;
  if (raw >= raw_max) return max;
  const std::int64_t span = std::int64_t{raw_max} - raw_min;
  const std::int64_t out = std::int64_t{max} - min;
  // Rounded to the nearest step; halves round up.
  return static_cast<std::int32_t>(min + ((std::int64_t{raw} - raw_min) * out * 2 + span) / (span * 2));
}

}  // namespace dxsystem::host
