// Bevelled rectangles.
#include "tools/databuild/pictures/panels.h"

#include "tools/databuild/raster/noise.h"

namespace databuild {

Rgba bevel_surface(Vec2 p, float d, Vec2 g, float y0, float y1, const Bevel& b) {
  Normal n = bevel_normal(d, g, b.width, 1.0f);
  if (b.sunken) n = {-n.x, -n.y, n.z};
  const Lighting l = light(n, 18);
  Rgb face = mix(b.top, b.bottom, clamp01((p.y - y0) / std::fmax(1.0f, y1 - y0)));
  if (b.texture > 0) face = scale(face, 1.0f + b.texture * (value_noise(p.x * 0.7f, p.y * 0.7f, 77) - 0.5f));
  // Flat faces keep their own colour; slopes brighten or darken with the light.
  const float flat = light(Normal{}, 18).diffuse;
  const Rgb col = add(scale(face, 1.0f + 0.9f * (l.diffuse - flat)), scale(Rgb{1, 1, 1}, l.specular * b.shine * (1 - n.z) * 3));
  return opaque(clamp(col), coverage(d, 1.0f));
}

Rgba bevelled_rect(Vec2 p, float x0, float y0, float x1, float y1, const Bevel& b) {
  const Vec2 c{(x0 + x1) / 2, (y0 + y1) / 2}, half{(x1 - x0) / 2, (y1 - y0) / 2};
  return bevelled_shape(p, [&](Vec2 q) { return sd_round_box(q, c, half, b.radius); }, y0, y1, b);
}

float Folder::distance(Vec2 p) const {
  const float body = sd_round_box(p, {(x0 + x1) / 2, (y0 + y1) / 2}, {(x1 - x0) / 2, (y1 - y0) / 2}, 7);
  // The tab reaches well into the body, so only its top corners and the fillets show.
  const float bottom = y0 + 12;
  const float tab = sd_round_box(p, {(tx0 + tx1) / 2, (ty0 + bottom) / 2}, {(tx1 - tx0) / 2, (bottom - ty0) / 2}, 6);
  constexpr float k = 5;  // the fillet's reach
  const float h = clamp01(0.5f + 0.5f * (tab - body) / k);
  return lerp(tab, body, h) - k * h * (1 - h);
}

}  // namespace databuild
