// Exact rounding of the music mixer's rational values (positions, chunk lengths, frame counts):
// to the nearest integer, halves to the even neighbour, in integer arithmetic so that every build
// and machine mixes a piece to the same samples.
#pragma once

#include <cstdint>

namespace dxsystem {

// round(num / den) with halves to even; den > 0.
constexpr std::int64_t round_half_even(__int128 num, std::int64_t den) {
  __int128 q = num / den;
  __int128 r = num % den;
  if (r < 0) {  // floor division, remainder in [0, den)
    q -= 1;
    r += den;
  }
  const __int128 twice = 2 * r;
  if (twice > den || (twice == den && (q & 1) != 0)) q += 1;
  return static_cast<std::int64_t>(q);
}

// The same for 64-bit numerators (the mixer's positions), without 128-bit division.
constexpr std::int64_t round_half_even64(std::int64_t num, std::int64_t den) {
  std::int64_t q = num / den;
  std::int64_t r = num % den;
  if (r < 0) {
    q -= 1;
    r += den;
  }
  if (2 * r > den || (2 * r == den && (q & 1) != 0)) q += 1;
  return q;
}

// x mod m in [0, m); m > 0.
constexpr std::int64_t positive_mod(std::int64_t x, std::int64_t m) {
  const std::int64_t r = x % m;
  return r < 0 ? r + m : r;
}

}  // namespace dxsystem
