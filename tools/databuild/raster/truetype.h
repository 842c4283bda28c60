// TrueType rasterising for the builder (stb_truetype underneath): glyph coverage at any scale and
// sub-pixel position, lines of text as coverage maps, and the signed distance of a coverage map
// for bevelled lettering.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace databuild {

struct TrueTypeFont;  // the loaded file and stb's parsed tables
std::shared_ptr<const TrueTypeFont> load_font(const std::filesystem::path& file);

// Pixels per font unit for a font whose em square is `em_pixels` high.
float scale_for_em(const TrueTypeFont& font, float em_pixels);
float advance_of(const TrueTypeFont& font, int codepoint, float scale);
float kerning(const TrueTypeFont& font, int a, int b, float scale);
float ascent_of(const TrueTypeFont& font, float scale);  // above the baseline, in pixels
bool has_glyph(const TrueTypeFont& font, int codepoint);

// Coverage 0..1 of one glyph; (x0, y0) is its top-left relative to the pen on the baseline.
struct GlyphBitmap {
  int width = 0, height = 0, x0 = 0, y0 = 0;
  std::vector<float> coverage;
  float at(int x, int y) const {
    return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : coverage[static_cast<std::size_t>(y) * width + x];
  }
};
GlyphBitmap render_glyph(const TrueTypeFont& font, int codepoint, float scale_x, float scale_y, float shift_x = 0,
                         float shift_y = 0);

// A coverage map of any size, and a line of text drawn into one.
struct CoverageMap {
  int width = 0, height = 0;
  std::vector<float> v;
  float at(int x, int y) const {
    return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : v[static_cast<std::size_t>(y) * width + x];
  }
};
CoverageMap make_coverage(int width, int height);
// Draws Latin-1 text with its baseline at `baseline`, starting at pen x `x`; `squeeze` narrows
// the letters and `tracking` adds pixels between them. Returns the pen's end.
float draw_text_coverage(CoverageMap& map, const TrueTypeFont& font, std::string_view text, float em_pixels, float x,
                         float baseline, float squeeze = 1.0f, float tracking = 0.0f);
float text_advance(const TrueTypeFont& font, std::string_view text, float em_pixels, float squeeze = 1.0f,
                   float tracking = 0.0f);

// Signed distance in pixels from the 0.5 contour of a coverage map: negative inside.
std::vector<float> signed_distance(const CoverageMap& map);

}  // namespace databuild
