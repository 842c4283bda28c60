// Font rasterising. Each glyph is rendered at one em size, narrowed only when its ink and its
// one-pixel edge would not fit the width the game advances by, and centred in that width; the
// edge is a dilation of the face, so the lettering reads on light and dark panels alike.
#include "tools/databuild/pictures/font.h"

#include <algorithm>
#include <cmath>

#include "assets/text/glyph_widths.h"
#include "tools/databuild/pictures/layout.h"

namespace databuild {

int cp1252_to_unicode(int code) {
  static constexpr int high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (code >= 128 && code < 160) return high[code - 128];
  return code;
}

namespace {

constexpr float EM = 22.0f;

// Glyphs drawn differently from the font's own: "*" stands only between a block and its count
// on the counter panel, where it reads as "times", so it is a multiplication sign raised to the
// digits' middle (the game draws it 4 rows below the count); the colon's dots are narrowed and set
// right of its middle, so the clock's gaps before and after them look alike.
struct GlyphStyle {
  int codepoint;
  float narrow = 1.0f;  // horizontal scale
  float centre_x = -1;  // where the ink's middle goes, or -1 for the middle of the width
  float centre_y = -1;  // the row the ink's middle goes on, or -1 for the font's own place
};

GlyphStyle style_of(int code) {
  if (code == '*') return {0xD7, 1.0f, -1, static_cast<float>(layout::BASELINE - layout::CAP_HEIGHT / 2 - 4)};
  if (code == ':') return {':', 0.75f, 4.0f, -1};
  return {cp1252_to_unicode(code)};
}

Frame glyph_frame(const TrueTypeFont& bold, int code, int width) {
  const int W = layout::GLYPH_W, H = layout::GLYPH_H;
  Frame f = make_frame(W, H);
  const GlyphStyle style = style_of(code);
  const int cp = style.codepoint;
  if (width <= 1 || code == ' ' || cp == 0 || !has_glyph(bold, cp)) return f;
  const float s = scale_for_em(bold, EM);
  // Ink width at full size, then the narrowing that makes ink + edge fit the advance.
  GlyphBitmap g = render_glyph(bold, cp, s * style.narrow, s);
  float sx = s * style.narrow;
  const int room = width - 2;
  if (g.width > room) sx = sx * static_cast<float>(room) / static_cast<float>(g.width + 0.35f);
  // Centre the ink in the width (or on its own column); keep the fractional part for the rasteriser.
  const GlyphBitmap probe = render_glyph(bold, cp, sx, s);
  const float middle = style.centre_x >= 0 ? style.centre_x : static_cast<float>(width) / 2.0f;
  const float left = middle - static_cast<float>(probe.width) / 2.0f - static_cast<float>(probe.x0);
  const float shift = left - std::floor(left);
  g = render_glyph(bold, cp, sx, s, shift, 0);
  int oy = layout::BASELINE + g.y0;
  if (style.centre_y >= 0) oy = static_cast<int>(std::lround(style.centre_y - static_cast<float>(g.height) / 2.0f));
  // A glyph taller than the room above the baseline (accented capitals) comes down to fit.
  oy = std::max(oy, 1);
  const int ox = static_cast<int>(std::floor(left)) + g.x0;
  auto face = [&](int x, int y) { return g.at(x - ox, y - oy); };
  const float cap_top = static_cast<float>(layout::BASELINE - layout::CAP_HEIGHT);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < width; ++x) {
      const float c = face(x, y);
      float around = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) around = std::max(around, face(x + dx, y + dy) * ((dx && dy) ? 0.7f : 1.0f));
      if (std::max(c, around) < 0.35f) continue;
      const float t = std::clamp((static_cast<float>(y) - cap_top) / (static_cast<float>(layout::BASELINE) - cap_top), 0.0f, 1.2f);
      const float face_level = FACE_TOP + (FACE_BOTTOM - FACE_TOP) * t;
      const float v = EDGE + (face_level - EDGE) * std::clamp(c * 1.15f, 0.0f, 1.0f);
      f.at(x, y) = to_rgb565({v, v, v});
    }
  }
  return f;
}

// Frame 28: the field the tally draws behind its counting numbers, a row of "<" 9 pixels apart
// making one long sunken field. Each frame covers the face of the one before, so a left edge
// would stripe the field every 9 pixels: the frame has only a right edge, which the next frame
// covers until the end of the row.
Frame field_frame(const Look& look) {
  const int W = layout::GLYPH_W, H = layout::GLYPH_H;
  Canvas c = make_canvas(W, H);
  paint(c, 1, [&](float x, float y) {
    Rgb col = mix(look.window_top, look.window_bottom, y / static_cast<float>(H));
    if (y < 1.5f) col = scale(look.window_top, 0.6f);
    if (y > H - 1.5f) col = mix(look.window_bottom, look.plate_line, 0.5f);
    if (x > W - 1.5f) col = mix(col, look.plate_line, 0.4f);
    return opaque(col);
  });
  return to_frame(c, 0, 0);
}

}  // namespace

std::vector<Frame> font_frames(const Look& look, const TrueTypeFont& bold) {
  std::vector<Frame> frames;
  for (unsigned code = assets::FIRST_GLYPH_CODE; code < 256; ++code) {
    if (code == '<') frames.push_back(field_frame(look));
    else frames.push_back(glyph_frame(bold, static_cast<int>(code), static_cast<int>(assets::GLYPH_WIDTHS[code - 32])));
  }
  return frames;
}

}  // namespace databuild
