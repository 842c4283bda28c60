// Canvas and frame operations.
#include "tools/databuild/raster/canvas.h"

namespace databuild {

// Pictures are painted on float canvases of premultiplied colour, and to_frame turns the result
// into 16-bit words in which 0 means transparent; to_canvas leads back, leaving zero words clear.
// The drawing and cropping functions test each pixel against the bounds, so rectangles may hang
// over an edge. paint_threads sets the worker limit for the paint template, once per process and
// at least 1 even when the hardware count is reported as 0.
int paint_threads() {
  static const int n = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  return n;
}

Canvas make_canvas(int width, int height, Rgba fill) {
  Canvas c;
  c.width = width;
  c.height = height;
  c.pixels.assign(static_cast<std::size_t>(width) * height, fill);
  return c;
}

void composite(Canvas& canvas, const Canvas& top, int x, int y, float opacity) {
  for (int j = 0; j < top.height; ++j) {
    for (int i = 0; i < top.width; ++i) {
      if (!canvas.inside(x + i, y + j)) continue;
      Rgba t = top.at(i, j);
      // Colour is premultiplied, so opacity must scale all four channels; scaling alpha alone
      // would leave the colour too bright for its coverage.
      t = {t.r * opacity, t.g * opacity, t.b * opacity, t.a * opacity};
      canvas.at(x + i, y + j) = over(t, canvas.at(x + i, y + j));
    }
  }
}

Canvas crop(const Canvas& canvas, int x, int y, int width, int height) {
  Canvas out = make_canvas(width, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      if (canvas.inside(x + i, y + j)) out.at(i, j) = canvas.at(x + i, y + j);
  return out;
}

void fill_rect(Canvas& canvas, int x, int y, int width, int height, Rgba colour) {
  for (int j = y; j < y + height; ++j)
    for (int i = x; i < x + width; ++i)
      if (canvas.inside(i, j)) canvas.at(i, j) = over(colour, canvas.at(i, j));
}

Frame make_frame(int width, int height, std::uint16_t fill) {
  Frame f;
  f.width = width;
  f.height = height;
  f.pixels.assign(static_cast<std::size_t>(width) * height, fill);
  return f;
}

Frame to_frame(const Canvas& canvas, int origin_x, int origin_y, float threshold, Rgb matte) {
  Frame f = make_frame(canvas.width, canvas.height);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const Rgba p = canvas.at(x, y);
      // Skipped pixels keep the 0 that make_frame filled in, which is the transparent key.
      if (p.a < threshold) continue;
      // At alpha 0.75 a quarter of the matte is added; p is already multiplied by its alpha.
      const float k = 1.0f - clamp01(p.a);
      const Rgb c{p.r + matte.r * k, p.g + matte.g * k, p.b + matte.b * k};
      // Dithering by screen position lets pieces converted separately continue the same 4 x 4
      // pattern where they meet.
      f.at(x, y) = to_rgb565_dithered(c, origin_x + x, origin_y + y);
    }
  }
  return f;
}

void put_keyed(Frame& screen, const Frame& top, int x, int y) {
  for (int j = 0; j < top.height; ++j) {
    for (int i = 0; i < top.width; ++i) {
      const int sx = x + i, sy = y + j;
      if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
      if (const std::uint16_t v = top.at(i, j); v != 0) screen.at(sx, sy) = v;
    }
  }
}

Frame crop(const Frame& frame, int x, int y, int width, int height) {
  Frame out = make_frame(width, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      if (x + i >= 0 && y + j >= 0 && x + i < frame.width && y + j < frame.height)
        out.at(i, j) = frame.at(x + i, y + j);
  return out;
}

Canvas to_canvas(const Frame& frame) {
  Canvas c = make_canvas(frame.width, frame.height);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (const std::uint16_t v = frame.at(x, y); v != 0) c.at(x, y) = opaque(from_rgb565(v));
  return c;
}

}  // namespace databuild
