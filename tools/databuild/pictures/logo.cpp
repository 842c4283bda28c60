// The logo. The letters are rasterised large, turned one by one, merged into one distance field
// and lit like every other bevel of the skin; the dot of the "i" is a little block.
#include "tools/databuild/pictures/logo.h"

#include <algorithm>
#include <cmath>

#include "tools/databuild/pictures/cells.h"
#include "tools/databuild/pictures/layout.h"

namespace databuild {

namespace {
// Samples per result pixel along each axis. It is odd so that each block has a true middle sample
// (OVER / 2 = 1 of 0, 1, 2), which tumbling_text picks when it reduces the field.
constexpr int OVER = 3;
constexpr int DOT = 16;  // the side of the block that dots the i
}

float Lettering::at(float x, float y) const {
  // Samples stand at pixel centres, so at(0.5, 0.5) yields the first sample unmixed. Points beyond
  // the border read the nearest edge sample.
  x -= 0.5f, y -= 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto v = [&](int xx, int yy) {
    xx = std::clamp(xx, 0, width - 1), yy = std::clamp(yy, 0, height - 1);
    return distance[static_cast<std::size_t>(yy) * width + xx];
  };
  return (v(x0, y0) * (1 - fx) + v(x0 + 1, y0) * fx) * (1 - fy) + (v(x0, y0 + 1) * (1 - fx) + v(x0 + 1, y0 + 1) * fx) * fy;
}

// Draws each letter into one enlarged coverage map, turns that into a distance field and thins it
// to width x height. x, baseline and lifts are in result pixels, turns in fractions of a full
// circle, positive clockwise: 0.018 is about 6.5 degrees. Letters beyond the end of turns or lifts
// stay upright or unlifted.
Lettering tumbling_text(const TrueTypeFont& font, std::string_view text, float em, int width, int height, float x,
                        float baseline, const std::vector<float>& turns, const std::vector<float>& lifts,
                        float squeeze) {
  CoverageMap big = make_coverage(width * OVER, height * OVER);
  Lettering out;
  const float s = scale_for_em(font, em * OVER);
  float pen = x * OVER;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cp = static_cast<unsigned char>(text[i]);
    const GlyphBitmap g = render_glyph(font, cp == 0x01 ? 0x131 : cp, s * squeeze, s);  // \x01 stands for a dotless i
    const float turn = i < turns.size() ? turns[i] : 0.0f, lift = (i < lifts.size() ? lifts[i] : 0.0f) * OVER;
    // A letter turns about the middle of its bitmap. Neither turn nor lift moves the pen, so the
    // spacing is that of straight text.
    const float cx = pen + static_cast<float>(g.x0) + static_cast<float>(g.width) / 2;
    const float cy = baseline * OVER + static_cast<float>(g.y0) + static_cast<float>(g.height) / 2 - lift;
    const float c = std::cos(turn * 6.2831853f), sn = std::sin(turn * 6.2831853f);
    out.ink_middle.push_back(cx / OVER);
    out.ink_top.push_back((cy - static_cast<float>(g.height) / 2) / OVER);
    // Half the bitmap's diagonal covers the letter at whatever angle it is turned; the 2 extra
    // pixels leave room for the interpolated edge.
    const int reach = static_cast<int>(std::ceil(std::hypot(g.width, g.height) / 2)) + 2;
    for (int yy = static_cast<int>(cy) - reach; yy <= static_cast<int>(cy) + reach; ++yy) {
      for (int xx = static_cast<int>(cx) - reach; xx <= static_cast<int>(cx) + reach; ++xx) {
        if (xx < 0 || yy < 0 || xx >= big.width || yy >= big.height) continue;
        // Back into the glyph's own pixels, turned the other way.
        const float dx = static_cast<float>(xx) + 0.5f - cx, dy = static_cast<float>(yy) + 0.5f - cy;
        const float gx = dx * c + dy * sn + static_cast<float>(g.width) / 2 - 0.5f;
        const float gy = -dx * sn + dy * c + static_cast<float>(g.height) / 2 - 0.5f;
        const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
        const float fx = gx - static_cast<float>(ix), fy = gy - static_cast<float>(iy);
        const float v = (g.at(ix, iy) * (1 - fx) + g.at(ix + 1, iy) * fx) * (1 - fy) +
                        (g.at(ix, iy + 1) * (1 - fx) + g.at(ix + 1, iy + 1) * fx) * fy;
        float& t = big.v[static_cast<std::size_t>(yy) * big.width + xx];
        // The maximum, not the sum, lets overlapping letter boxes merge without wiping out or
        // doubling a neighbour's ink.
        t = std::max(t, v);
      }
    }
    pen += advance_of(font, cp == 0x01 ? 0x131 : cp, s) * squeeze;
    if (i + 1 < text.size()) pen += kerning(font, cp, static_cast<unsigned char>(text[i + 1]), s) * squeeze;
  }
  // Taken once over all letters, so that outline and shadow follow the merged word instead of
  // crossing neighbouring letters.
  const auto d = signed_distance(big);
  out.width = width, out.height = height;
  out.distance.resize(static_cast<std::size_t>(width) * height);
  for (int yy = 0; yy < height; ++yy)
    for (int xx = 0; xx < width; ++xx) {
      // The middle sample of each block of the large field, scaled to result pixels.
      const std::size_t i = static_cast<std::size_t>(yy * OVER + OVER / 2) * big.width + xx * OVER + OVER / 2;
      // Distances were measured in large pixels: 6 there is 2 here.
      out.distance[static_cast<std::size_t>(yy) * width + xx] = d[i] / OVER;
    }
  return out;
}

// Builds up from the back: shadow, outline, lit face. The shadow is the outlined shape read again
// at a shifted point, so positive offsets throw it right and down.
Rgba lettering_surface(const Lettering& text, Vec2 p, Rgb top, Rgb middle, Rgb bottom, Rgb outline,
                       float outline_width, float shadow_dx, float shadow_dy) {
  const float d = text.at(p.x, p.y);
  const float ds = text.at(p.x - shadow_dx, p.y - shadow_dy);
  Rgba out{};
  if (ds < outline_width + 0.5f) out = opaque(scale(outline, 0.55f), coverage(ds - outline_width, 1.0f));
  if (d < outline_width + 0.5f) out = over(opaque(outline, coverage(d - outline_width, 1.0f)), out);
  if (d < 0.5f) {
    // The samples lie one pixel apart, so their difference is already the slope per pixel.
    const Vec2 g{(text.at(p.x + 0.5f, p.y) - text.at(p.x - 0.5f, p.y)), (text.at(p.x, p.y + 0.5f) - text.at(p.x, p.y - 0.5f))};
    const Normal n = bevel_normal(d, g, 2.6f, 1.0f);
    const Lighting l = light(n, 22);
    const float t = clamp01(p.y / static_cast<float>(text.height));
    // The gradient spans the whole field, not the letters: at height 118, row 59 is pure middle.
    Rgb face = t < 0.5f ? mix(top, middle, t * 2) : mix(middle, bottom, t * 2 - 1);
    face = add(scale(face, 0.55f + 0.6f * l.diffuse), scale(Rgb{1, 1, 1}, l.specular * 0.6f));
    out = over(opaque(clamp(face), coverage(d, 1.0f)), out);
  }
  return out;
}

Frame paint_logo(const Look& look, const TrueTypeFont& bold) {
  const int W = layout::LOGO_W, H = layout::LOGO_H;
  // One entry per letter of the word below. The dotless i has turn 0, so its recorded ink
  // position, taken before turning, holds for placing the dot.
  const std::vector<float> turns = {-0.012f, 0.018f, -0.01f, 0.022f, -0.02f, 0.0f, 0.03f};
  const std::vector<float> lifts = {0, 3, 1, 4, 0, 2, 5};
  const float em = 58.0f, squeeze = 0.9f;
  // The escape ends at the x because that is no hex digit; a letter from a to f there would be
  // read into it.
  const float width = text_advance(bold, "Tumbl\x01x", em, squeeze);
  const Lettering word = tumbling_text(bold, "Tumbl\x01x", em, W, H, (W - width) / 2, 74, turns, lifts, squeeze);
  const bool wood = look.theme == Theme::Woodland;
  const Rgb top = wood ? hex(0xFFE9A8) : look.accent_light, middle = wood ? hex(0xD99A40) : look.accent;
  const Rgb bottom = wood ? hex(0x8A4E1C) : hex(0xD2561C), outline = wood ? hex(0x2A1606) : hex(0x0C1026);
  Canvas c = make_canvas(W, H);
  paint(c, 2, [&](float x, float y) { return lettering_surface(word, {x, y}, top, middle, bottom, outline, 2.2f, 2, 3); });
  // The dot of the dotless i is a small red block, standing over the middle of its stem with a
  // gap as wide as a dot's would be.
  const Canvas dot = paint_block(look, 2, DOT);
  // Index of \x01 in the word; it must follow any change of the text.
  const std::size_t i_letter = 5;
  // The block ends 5 rows above the stem: with ink at row 40 it fills rows 19 to 34.
  composite(c, dot, static_cast<int>(std::lround(word.ink_middle[i_letter] - DOT / 2.0f)),
            static_cast<int>(std::lround(word.ink_top[i_letter])) - DOT - 5);
  // A row of the eight kinds under the name.
  const int size = 18, gap = 4, row = 8 * size + 7 * gap;
  // The row is 8 * 18 + 7 * 4 = 172 wide, so it starts at x 39. Block kinds run from 2 to 9, hence
  // k + 2.
  for (int k = 0; k < 8; ++k) composite(c, paint_block(look, k + 2, size), (W - row) / 2 + k * (size + gap), 94);
  return to_frame(c, layout::LOGO_X, 0);
}

}  // namespace databuild
