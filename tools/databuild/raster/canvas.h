// The builder's drawing surface: a float canvas of premultiplied colour that pictures are painted
// on with supersampled shaders, composited, cropped, and finally turned into RGB565 frames with
// the containers' transparent key.
#pragma once

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "tools/databuild/raster/colour.h"

namespace databuild {

struct Canvas {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;

  Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

Canvas make_canvas(int width, int height, Rgba fill = {});

// Paints `top` over the canvas with its top-left corner at (x, y); parts outside are dropped.
void composite(Canvas& canvas, const Canvas& top, int x, int y, float opacity = 1.0f);
Canvas crop(const Canvas& canvas, int x, int y, int width, int height);
void fill_rect(Canvas& canvas, int x, int y, int width, int height, Rgba colour);

// Runs a shader over every pixel of a rectangle with n x n samples per pixel and paints the
// averaged result over what is there. The shader takes canvas coordinates (pixel centres at
// +0.5) and returns a premultiplied colour.
// Rows are painted on several threads; every pixel depends only on its shader, so the result is
// the same whatever the number of threads.
int paint_threads();
template <class Shader>
void paint(Canvas& canvas, int x0, int y0, int w, int h, int n, Shader&& shader) {
  const float inv = 1.0f / static_cast<float>(n * n);
  auto rows = [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        if (!canvas.inside(x, y)) continue;
        Rgba sum;
        for (int j = 0; j < n; ++j) {
          for (int i = 0; i < n; ++i) {
            const Rgba s = shader(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / static_cast<float>(n),
                                  static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / static_cast<float>(n));
            sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
          }
        }
        canvas.at(x, y) = over({sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv}, canvas.at(x, y));
      }
    }
  };
  const int threads = std::min(paint_threads(), std::max(1, static_cast<int>(static_cast<long>(w) * h * n * n / 250000)));
  if (threads <= 1) {
    rows(y0, y0 + h);
    return;
  }
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(rows, y0 + h * t / threads, y0 + h * (t + 1) / threads);
  for (auto& th : pool) th.join();
}
template <class Shader>
void paint(Canvas& canvas, int n, Shader&& shader) {
  paint(canvas, 0, 0, canvas.width, canvas.height, n, shader);
}

// One frame of a container: RGB565 words row by row, 0 transparent.
struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint16_t> pixels;

  std::uint16_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint16_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Frame make_frame(int width, int height, std::uint16_t fill = 0);

// Pixels covered at least `threshold` become opaque: their colour is laid over `matte` (the colour
// the picture is expected to stand on, so soft edges keep their smoothness) and dithered at
// screen position (origin_x + x, origin_y + y). The rest become the transparent 0.
Frame to_frame(const Canvas& canvas, int origin_x = 0, int origin_y = 0, float threshold = 0.5f, Rgb matte = {});

// Keyed copy, as the game draws frames: every non-zero pixel of `top` replaces the one below.
void put_keyed(Frame& screen, const Frame& top, int x, int y);
Frame crop(const Frame& frame, int x, int y, int width, int height);
Canvas to_canvas(const Frame& frame);

}  // namespace databuild
