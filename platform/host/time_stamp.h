// Distances on the time-stamp counter as the frame routines measure them: the low 32 bits of two
// readings, their difference taken as a signed 32-bit number, and its absolute value. The counter
// may wrap between the readings; a frame is far shorter than half the 32-bit range.
#pragma once

#include <cstdint>

namespace dxsystem::host {

inline std::uint32_t stamp_distance(std::uint32_t now, std::uint32_t start) {
  const std::uint32_t d = now - start;
  return static_cast<std::int32_t>(d) < 0 ? 0u - d : d;
}

}  // namespace dxsystem::host
