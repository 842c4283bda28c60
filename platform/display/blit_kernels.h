// The pixel loops of the blits: the colour-keyed row copy and the 75 % blend row for each pixel
// size. There are two sets giving the same pixels: plain C++ and SSE2 (part of every x86-64
// processor). The SSE2 set is used where it exists; the plain one stays for other processors and
// as the reference the tests hold the fast one to.
#pragma once

#include <cstdint>

#include "platform/host/pixel_format.h"

namespace dxsystem {

// One colour field of a pixel: value = (pixel >> shift) & max.
struct BlendChannel {
  std::uint32_t shift = 0;
  std::uint32_t max = 0;
};

// The colour fields of the screen format; bits outside them come out 0.
struct BlendFormat {
  BlendChannel red, green, blue;
  bool bytes_aligned = false;  // 32-bit only: each field is one whole byte
};

// The blend's description of a screen format.
BlendFormat blend_format_of(const host::PixelFormat& format);

struct BlitKernels {
  // Copies n pixels, leaving the destination where the source equals the key.
  void (*keyed16)(std::uint8_t* dst, const std::uint8_t* src, int n, std::uint32_t key);
  void (*keyed24)(std::uint8_t* dst, const std::uint8_t* src, int n, std::uint32_t key);
  void (*keyed32)(std::uint8_t* dst, const std::uint8_t* src, int n, std::uint32_t key);
  // 75 % of the source over the destination; a source pixel of 0 leaves the destination.
  // 16 and 24 bits: (3 s + d) div 4 per field. 32 bits: 3 (s div 4) + d div 4 per field.
  void (*blend16)(std::uint8_t* dst, const std::uint8_t* src, int n, const BlendFormat& f);
  void (*blend24)(std::uint8_t* dst, const std::uint8_t* src, int n, const BlendFormat& f);
  void (*blend32)(std::uint8_t* dst, const std::uint8_t* src, int n, const BlendFormat& f);
};

const BlitKernels& plain_kernels();
// The SSE2 set, or the plain one where the processor has no SSE2.
const BlitKernels& simd_kernels();
bool simd_available();

// The set the drawing code uses; the SIMD one unless chosen otherwise.
extern BlitKernels blit_kernels;
void use_simd_kernels(bool on);

}  // namespace dxsystem
