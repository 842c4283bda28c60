// stb_truetype behind a small interface; the only file that includes it.
#include "tools/databuild/raster/truetype.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "assets/files/game_folder.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include "stb_truetype.h"

namespace databuild {

// Loads a TrueType font, rasterises its glyphs, lays text out along a baseline and turns the
// result into a signed distance field. The parsed tables keep pointing into the file's bytes, so
// the two live together behind one shared pointer. Text drawing asks for one glyph at a time at
// its sub-pixel pen position and adds its coverage to a map. The distance step takes such a
// finished map, splits it at half coverage and runs an exact transform on each side.
struct TrueTypeFont {
  std::vector<std::uint8_t> data;
  stbtt_fontinfo info{};
};

std::shared_ptr<const TrueTypeFont> load_font(const std::filesystem::path& file) {
  // The bytes must be in their final place before stbtt_InitFont, which stores the pointer it is
  // given; changing data afterwards would leave info dangling. Index 0 picks the first face when
  // the file is a collection.
  auto f = std::make_shared<TrueTypeFont>();
  f->data = assets::read_os_file(file);
  if (!stbtt_InitFont(&f->info, f->data.data(), stbtt_GetFontOffsetForIndex(f->data.data(), 0)))
    throw std::runtime_error("not a TrueType font: " + file.string());
  return f;
}

float scale_for_em(const TrueTypeFont& font, float em_pixels) {
  return stbtt_ScaleForMappingEmToPixels(&font.info, em_pixels);
}

float advance_of(const TrueTypeFont& font, int codepoint, float scale) {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&font.info, codepoint, &advance, &bearing);
  return static_cast<float>(advance) * scale;
}

float kerning(const TrueTypeFont& font, int a, int b, float scale) {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, a, b)) * scale;
}

float ascent_of(const TrueTypeFont& font, float scale) {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
  return static_cast<float>(ascent) * scale;
}

bool has_glyph(const TrueTypeFont& font, int codepoint) { return stbtt_FindGlyphIndex(&font.info, codepoint) != 0; }

GlyphBitmap render_glyph(const TrueTypeFont& font, int codepoint, float scale_x, float scale_y, float shift_x,
                         float shift_y) {
  GlyphBitmap g;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box has y growing downwards from the baseline, so a glyph standing on it has a negative
  // y0.
  stbtt_GetCodepointBitmapBoxSubpixel(&font.info, codepoint, scale_x, scale_y, shift_x, shift_y, &x0, &y0, &x1, &y1);
  g.width = std::max(0, x1 - x0);
  g.height = std::max(0, y1 - y0);
  g.x0 = x0;
  g.y0 = y0;
  // A space has an empty box: it returns without coverage, and its width comes from advance_of
  // alone.
  if (g.width == 0 || g.height == 0) return g;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(g.width) * g.height);
  stbtt_MakeCodepointBitmapSubpixel(&font.info, bytes.data(), g.width, g.height, g.width, scale_x, scale_y, shift_x,
                                    shift_y, codepoint);
  g.coverage.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) g.coverage[i] = static_cast<float>(bytes[i]) / 255.0f;
  return g;
}

CoverageMap make_coverage(int width, int height) {
  return {width, height, std::vector<float>(static_cast<std::size_t>(width) * height, 0.0f)};
}

float draw_text_coverage(CoverageMap& map, const TrueTypeFont& font, std::string_view text, float em_pixels, float x,
                         float baseline, float squeeze, float tracking) {
  const float s = scale_for_em(font, em_pixels);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cp = static_cast<unsigned char>(text[i]);
    const float fx = std::floor(x), fy = std::floor(baseline);
    // The whole part of the pen places the bitmap and the fraction goes to the rasteriser: x =
    // 10.75 gives column 10 and a shift of 0.75.
    const GlyphBitmap g = render_glyph(font, cp, s * squeeze, s, x - fx, baseline - fy);
    for (int y = 0; y < g.height; ++y) {
      for (int gx = 0; gx < g.width; ++gx) {
        const int mx = static_cast<int>(fx) + g.x0 + gx, my = static_cast<int>(fy) + g.y0 + y;
        if (mx < 0 || my < 0 || mx >= map.width || my >= map.height) continue;
        float& v = map.v[static_cast<std::size_t>(my) * map.width + mx];
        // Touching glyphs add up where they share a pixel, limited to full: 0.7 and 0.6 make 1.
        v = std::min(1.0f, v + g.at(gx, y));
      }
    }
    x += advance_of(font, cp, s) * squeeze + tracking;
    if (i + 1 < text.size()) x += kerning(font, cp, static_cast<unsigned char>(text[i + 1]), s) * squeeze;
  }
  return x;
}

// Repeats the pen steps of draw_text_coverage from 0 without drawing, so a change to spacing must
// be made in both. Tracking follows the last letter too, while kerning needs a next one.
float text_advance(const TrueTypeFont& font, std::string_view text, float em_pixels, float squeeze, float tracking) {
  const float s = scale_for_em(font, em_pixels);
  float x = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cp = static_cast<unsigned char>(text[i]);
    x += advance_of(font, cp, s) * squeeze + tracking;
    if (i + 1 < text.size()) x += kerning(font, cp, static_cast<unsigned char>(text[i + 1]), s) * squeeze;
  }
  return x;
}

namespace {

// Exact squared Euclidean distance transform in one dimension (lower envelope of parabolas).
void edt_1d(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
  // v lists the parabolas on the envelope and z the borders between them, so v needs n entries and
  // z n + 1.
  const float inf = std::numeric_limits<float>::infinity();
  int k = 0;
  v[0] = 0;
  z[0] = -inf;
  z[1] = inf;
  for (int q = 1; q < n; ++q) {
    float s;
    while (true) {
      const int p = v[static_cast<std::size_t>(k)];
      s = ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) / static_cast<float>(2 * q - 2 * p);
      // If the new parabola crosses before the current one's stretch begins, that one is hidden
      // and dropped. Seeds of 0 at 0 and 4 cross at 16 / 8 = 2, halfway.
      if (s <= z[static_cast<std::size_t>(k)] && k > 0) --k;
      else break;
    }
    ++k;
    v[static_cast<std::size_t>(k)] = q;
    z[static_cast<std::size_t>(k)] = s;
    z[static_cast<std::size_t>(k) + 1] = inf;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<std::size_t>(k) + 1] < static_cast<float>(q)) ++k;
    const int p = v[static_cast<std::size_t>(k)];
    d[q] = static_cast<float>((q - p) * (q - p)) + f[p];
  }
}

// Squared distances separate by axis: columns first, then rows over the column results. Each pass
// writes to res, because edt_1d still reads its input while it writes.
std::vector<float> edt(const std::vector<float>& seed, int w, int h) {
  std::vector<float> out = seed, col(static_cast<std::size_t>(std::max(w, h))), res(col.size());
  std::vector<int> v(col.size() + 1);
  std::vector<float> z(col.size() + 2);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) col[static_cast<std::size_t>(y)] = out[static_cast<std::size_t>(y) * w + x];
    edt_1d(col.data(), res.data(), h, v, z);
    for (int y = 0; y < h; ++y) out[static_cast<std::size_t>(y) * w + x] = res[static_cast<std::size_t>(y)];
  }
  for (int y = 0; y < h; ++y) {
    edt_1d(&out[static_cast<std::size_t>(y) * w], res.data(), w, v, z);
    std::copy(res.begin(), res.begin() + w, out.begin() + static_cast<std::ptrdiff_t>(y) * w);
  }
  return out;
}

}  // namespace

std::vector<float> signed_distance(const CoverageMap& map) {
  // Finite on purpose: edt_1d subtracts seeds, and infinity minus infinity is not a number.
  const float big = 1e10f;
  const std::size_t n = map.v.size();
  std::vector<float> in(n), out(n);
  for (std::size_t i = 0; i < n; ++i) {
    in[i] = map.v[i] >= 0.5f ? 0.0f : big;   // distance to the inside
    out[i] = map.v[i] >= 0.5f ? big : 0.0f;  // distance to the outside
  }
  const auto d_in = edt(in, map.width, map.height), d_out = edt(out, map.width, map.height);
  std::vector<float> d(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Distances run between pixel centres, so half a pixel moves the zero to the border: direct
    // neighbours across it get -0.5 and 0.5. There the coverage then takes over, 0.8 giving -0.3.
    d[i] = map.v[i] >= 0.5f ? 0.5f - std::sqrt(d_out[i]) : std::sqrt(d_in[i]) - 0.5f;
    // Next to the contour the coverage places the edge to a fraction of a pixel.
    if (std::fabs(d[i]) < 1.0f) d[i] = 0.5f - map.v[i];
  }
  return d;
}

}  // namespace databuild
