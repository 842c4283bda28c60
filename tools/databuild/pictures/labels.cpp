// Labels.
#include "tools/databuild/pictures/labels.h"

#include <cmath>

namespace databuild {

void draw_label(Canvas& canvas, const TrueTypeFont& font, std::string_view text, float em, float cx, float baseline,
                Rgb colour, Rgb shadow, float shadow_alpha) {
  const float width = text_advance(font, text, em);
  // Only the box round the text is worked on.
  const int left = static_cast<int>(cx - width / 2) - 4, top = static_cast<int>(baseline - em) - 4;
  const int w = static_cast<int>(width) + 10, h = static_cast<int>(em * 1.5f) + 8;
  CoverageMap map = make_coverage(w, h);
  draw_text_coverage(map, font, text, em, cx - width / 2 - static_cast<float>(left), baseline - static_cast<float>(top));
  Canvas shadow_layer = make_canvas(w, h), text_layer = shadow_layer;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The shadow is the text moved one pixel and a half down and right, blurred a little.
      float s = 0;
      for (int dy = 0; dy <= 2; ++dy)
        for (int dx = 0; dx <= 2; ++dx) s += map.at(x - dx, y - dy) * ((dx == 1 && dy == 1) ? 0.28f : 0.09f);
      shadow_layer.at(x, y) = opaque(shadow, std::fmin(1.0f, s) * shadow_alpha);
      text_layer.at(x, y) = opaque(colour, map.at(x, y));
    }
  composite(canvas, shadow_layer, left, top);
  composite(canvas, text_layer, left, top);
}

}  // namespace databuild
