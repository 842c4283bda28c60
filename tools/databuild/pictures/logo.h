// The logo "tumblix.gad": the name in tumbling bevelled letters over a row of the eight blocks.
#pragma once

#include "tools/databuild/pictures/look.h"
#include "tools/databuild/raster/canvas.h"
#include "tools/databuild/raster/shapes.h"
#include "tools/databuild/raster/truetype.h"

namespace databuild {

// Lettering as a distance field: a line of text whose letters are turned by small angles and
// lifted, rendered `oversample` times larger than the result.
struct Lettering {
  int width = 0, height = 0;  // in result pixels
  std::vector<float> distance;  // signed, in result pixels, negative inside
  std::vector<float> ink_middle, ink_top;  // of each letter, in result pixels (before its turn)
  float at(float x, float y) const;  // bilinear
};
Lettering tumbling_text(const TrueTypeFont& font, std::string_view text, float em, int width, int height, float x,
                        float baseline, const std::vector<float>& turns, const std::vector<float>& lifts,
                        float squeeze = 1.0f);

// The bevelled, outlined fill of a lettering at p (result pixels).
Rgba lettering_surface(const Lettering& text, Vec2 p, Rgb top, Rgb middle, Rgb bottom, Rgb outline,
                       float outline_width, float shadow_dx, float shadow_dy);

Frame paint_logo(const Look& look, const TrueTypeFont& bold);

}  // namespace databuild
