// Plain and SSE2 row loops. The SSE2 loops do 8 (16-bit) or 4 (32-bit) pixels per step and hand
// the last pixels of a row to the plain loop, so every width is drawn whole.
#include "platform/display/blit_kernels.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dxsystem {

namespace {

inline std::uint32_t load16(const std::uint8_t* p) { std::uint16_t v; std::memcpy(&v, p, 2); return v; }
inline void store16(std::uint8_t* p, std::uint32_t v) { auto w = static_cast<std::uint16_t>(v); std::memcpy(p, &w, 2); }
inline std::uint32_t load24(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}
inline void store24(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
}
inline std::uint32_t load32(const std::uint8_t* p) { std::uint32_t v; std::memcpy(&v, p, 4); return v; }
inline void store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

inline std::uint32_t field(std::uint32_t p, const BlendChannel& c) { return (p >> c.shift) & c.max; }

inline std::uint32_t blend_three_one(std::uint32_t s, std::uint32_t d, const BlendFormat& f) {
  auto mix = [&](const BlendChannel& c) { return ((3 * field(s, c) + field(d, c)) >> 2) << c.shift; };
  return mix(f.red) | mix(f.green) | mix(f.blue);
}

inline std::uint32_t blend_quarters(std::uint32_t s, std::uint32_t d, const BlendFormat& f) {
  auto mix = [&](const BlendChannel& c) { return (3 * (field(s, c) >> 2) + (field(d, c) >> 2)) << c.shift; };
  return mix(f.red) | mix(f.green) | mix(f.blue);
}

void keyed16_plain(std::uint8_t* dst, const std::uint8_t* src, int n, std::uint32_t key) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t s = load16(src + 2 * i);
    if (s != (key & 0xFFFF)) store16(dst + 2 * i, s);
  }
}

void keyed24_plain(std::uint8_t* dst, const std::uint8_t* src, int n, std::uint32_t key) {
  key &= 0xFFFFFF;
  for (int i = 0; i < n; ++i) {
    std::uint32_t s = load24(src + 3 * i);
    if (s != key) store24(dst + 3 * i, s);
  }
}

void keyed32_plain(std::uint8_t* dst, const std::uint8_t* src, int n, std::uint32_t key) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t s = load32(src + 4 * i);
    if (s != key) store32(dst + 4 * i, s);
  }
}

void blend16_plain(std::uint8_t* dst, const std::uint8_t* src, int n, const BlendFormat& f) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t s = load16(src + 2 * i);
    if (s != 0) store16(dst + 2 * i, blend_three_one(s, load16(dst + 2 * i), f));
  }
}

void blend24_plain(std::uint8_t* dst, const std::uint8_t* src, int n, const BlendFormat& f) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t s = load24(src + 3 * i);
    if (s != 0) store24(dst + 3 * i, blend_three_one(s, load24(dst + 3 * i), f));
  }
}

void blend32_plain(std::uint8_t* dst, const std::uint8_t* src, int n, const BlendFormat& f) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t s = load32(src + 4 * i);
    if (s != 0) store32(dst + 4 * i, blend_quarters(s, load32(dst + 4 * i), f));
  }
}

constexpr BlitKernels PLAIN{keyed16_plain, keyed24_plain, keyed32_plain,
                            blend16_plain, blend24_plain, blend32_plain};

#if defined(__SSE2__)

inline __m128i select(__m128i keep_dst, __m128i dst, __m128i src) {
  return _mm_or_si128(_mm_and_si128(keep_dst, dst), _mm_andnot_si128(keep_dst, src));
}

// Rows of sprites are mostly wholly opaque or wholly transparent groups: those take a plain
// store or nothing, without reading the destination.
template <int Bytes>
inline void keyed_group(std::uint8_t* dst, __m128i s, __m128i k) {
  __m128i m = Bytes == 2 ? _mm_cmpeq_epi16(s, k) : _mm_cmpeq_epi32(s, k);
  int bits = _mm_movemask_epi8(m);
  if (bits == 0xFFFF) return;
  if (bits == 0) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
    return;
  }
  __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), select(m, d, s));
}

void keyed16_sse2(std::uint8_t* dst, const std::uint8_t* src, int n, std::uint32_t key) {
  const __m128i k = _mm_set1_epi16(static_cast<short>(key & 0xFFFF));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i + 16));
    keyed_group<2>(dst + 2 * i, a, k);
    keyed_group<2>(dst + 2 * i + 16, b, k);
  }
  for (; i + 8 <= n; i += 8)
    keyed_group<2>(dst + 2 * i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i)), k);
  keyed16_plain(dst + 2 * i, src + 2 * i, n - i, key);
}

void keyed32_sse2(std::uint8_t* dst, const std::uint8_t* src, int n, std::uint32_t key) {
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i + 16));
    keyed_group<4>(dst + 4 * i, a, k);
    keyed_group<4>(dst + 4 * i + 16, b, k);
  }
  for (; i + 4 <= n; i += 4)
    keyed_group<4>(dst + 4 * i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i)), k);
  keyed32_plain(dst + 4 * i, src + 4 * i, n - i, key);
}

// (3 s + d) div 4 on every field of eight 16-bit pixels at once, as the floor average of the
// floor average of s and d with s: floor((floor((s + d) / 2) + s) / 2) equals floor((3 s + d) / 4)
// for whole numbers. The floor average of packed fields is (a and b) + ((a xor b) shr 1) with
// each field's lowest bit cleared before the shift, so no bit crosses into the field below; the
// bits outside the fields are cleared first, and come out 0 as in the plain loop.
void blend16_sse2(std::uint8_t* dst, const std::uint8_t* src, int n, const BlendFormat& f) {
  const std::uint32_t fields = (f.red.max << f.red.shift) | (f.green.max << f.green.shift) | (f.blue.max << f.blue.shift);
  const std::uint32_t low_bits = (1u << f.red.shift) | (1u << f.green.shift) | (1u << f.blue.shift);
  int i = 0;
  // The packed average needs fields that do not overlap; every real 16-bit screen has them.
  const bool separate = (f.red.max << f.red.shift & f.green.max << f.green.shift) == 0 &&
                        (f.red.max << f.red.shift & f.blue.max << f.blue.shift) == 0 &&
                        (f.green.max << f.green.shift & f.blue.max << f.blue.shift) == 0 && fields <= 0xFFFF &&
                        f.red.max != 0 && f.green.max != 0 && f.blue.max != 0;
  if (separate) {
    const __m128i m = _mm_set1_epi16(static_cast<short>(fields));
    const __m128i shift_mask = _mm_set1_epi16(static_cast<short>(fields & ~low_bits));
    const __m128i zero = _mm_setzero_si128();
    auto average = [&](__m128i a, __m128i b) {
      return _mm_add_epi16(_mm_and_si128(a, b), _mm_srli_epi16(_mm_and_si128(_mm_xor_si128(a, b), shift_mask), 1));
    };
    for (; i + 8 <= n; i += 8) {
      __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
      __m128i transparent = _mm_cmpeq_epi16(s, zero);
      int bits = _mm_movemask_epi8(transparent);
      if (bits == 0xFFFF) continue;
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 2 * i));
      __m128i sf = _mm_and_si128(s, m);
      __m128i out = average(average(sf, _mm_and_si128(d, m)), sf);
      if (bits != 0) out = select(transparent, d, out);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), out);
    }
  }
  blend16_plain(dst + 2 * i, src + 2 * i, n - i, f);
}

// 32-bit screens with byte-wide fields: 3 (s div 4) + d div 4 on every byte at once; the top two
// bits of each byte are dropped before the sum, so no byte overflows into the next.
void blend32_sse2(std::uint8_t* dst, const std::uint8_t* src, int n, const BlendFormat& f) {
  int i = 0;
  if (f.bytes_aligned) {
    const __m128i low6 = _mm_set1_epi8(0x3F);
    const __m128i fields = _mm_set1_epi32(static_cast<int>((f.red.max << f.red.shift) |
                                                           (f.green.max << f.green.shift) |
                                                           (f.blue.max << f.blue.shift)));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
      __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
      __m128i transparent = _mm_cmpeq_epi32(s, zero);
      if (_mm_movemask_epi8(transparent) == 0xFFFF) continue;
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
      __m128i s4 = _mm_and_si128(_mm_srli_epi16(s, 2), low6);
      __m128i d4 = _mm_and_si128(_mm_srli_epi16(d, 2), low6);
      __m128i out = _mm_add_epi8(_mm_add_epi8(s4, _mm_add_epi8(s4, s4)), d4);
      out = _mm_and_si128(out, fields);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), select(transparent, d, out));
    }
  }
  blend32_plain(dst + 4 * i, src + 4 * i, n - i, f);
}

constexpr BlitKernels SIMD{keyed16_sse2, keyed24_plain, keyed32_sse2,
                           blend16_sse2, blend24_plain, blend32_sse2};
#else
constexpr BlitKernels SIMD = PLAIN;
#endif

}  // namespace

BlendFormat blend_format_of(const host::PixelFormat& format) {
  auto channel = [](std::uint32_t mask) {
    BlendChannel c;
    if (mask != 0) {
      c.shift = static_cast<std::uint32_t>(std::countr_zero(mask));
      c.max = mask >> c.shift;
    }
    return c;
  };
  BlendFormat f{channel(format.mask_r), channel(format.mask_g), channel(format.mask_b), false};
  f.bytes_aligned = f.red.max == 0xFF && f.green.max == 0xFF && f.blue.max == 0xFF &&
                    f.red.shift % 8 == 0 && f.green.shift % 8 == 0 && f.blue.shift % 8 == 0;
  return f;
}

const BlitKernels& plain_kernels() { return PLAIN; }
const BlitKernels& simd_kernels() { return SIMD; }

bool simd_available() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

BlitKernels blit_kernels = SIMD;

void use_simd_kernels(bool on) { blit_kernels = on ? SIMD : PLAIN; }

}  // namespace dxsystem
