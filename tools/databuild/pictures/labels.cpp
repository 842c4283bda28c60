// Labels.
#include "tools/databuild/pictures/labels.h"

#include <cmath>

namespace databuild {

void draw_label(Canvas& canvas, const TrueTypeFont& font, std::string_view text, float em, float cx, float baseline,
                Rgb colour, Rgb shadow, float shadow_alpha) {
  const float width = text_advance(font, text, em);
  CoverageMap map = make_coverage(canvas.width, canvas.height);
  draw_text_coverage(map, font, text, em, cx - width / 2, baseline);
  Canvas shadow_layer = make_canvas(canvas.width, canvas.height), text_layer = shadow_layer;
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      // The shadow is the text moved one pixel and a half down and right, blurred a little.
      float s = 0;
      for (int dy = 0; dy <= 2; ++dy)
        for (int dx = 0; dx <= 2; ++dx) s += map.at(x - dx, y - dy) * ((dx == 1 && dy == 1) ? 0.28f : 0.09f);
      shadow_layer.at(x, y) = opaque(shadow, std::fmin(1.0f, s) * shadow_alpha);
      text_layer.at(x, y) = opaque(colour, map.at(x, y));
    }
  composite(canvas, shadow_layer, 0, 0);
  composite(canvas, text_layer, 0, 0);
}

}  // namespace databuild
