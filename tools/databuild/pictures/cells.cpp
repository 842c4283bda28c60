// Cell painters. Every painter works in units of a 40-pixel cell scaled by k = size / 40, with
// four samples a side per pixel, and lights its bevels from the upper left like the rest of the
// skin.
#include "tools/databuild/pictures/cells.h"

#include <array>
#include <cmath>

#include "tools/databuild/raster/noise.h"

namespace databuild {

namespace {

// Draws the board's cells from formulas. A painter makes a canvas and gives paint() a function
// that turns a sample point into a colour, with the cell painters first dividing the point by k to
// reach cell units. Floor and panel tile are noise textures; the others measure signed distances,
// negative inside, and take both bevel light and edge opacity from them. Block and joker share
// block_body and with_symbol, with the outline built by make_symbol before sampling starts; the
// two machines share machine_deck and arrow_glow. Layers are stacked back to front with over(). No
// state survives a call.
constexpr int SS = 4;  // samples per pixel side
const Rgb WHITE{1, 1, 1};

// The clamp matters for factors above 1, such as the 1.12 at the top of a glass tile, which could
// push a bright channel past 1.
Rgb times(Rgb c, float k) { return clamp(scale(c, k)); }

}  // namespace

// The mask wraps kinds outside 2 .. 9 back into the table: 10 gives Circle again. Sparkle is
// absent because the joker asks for it directly.
Symbol symbol_of_kind(int kind) {
  static constexpr Symbol table[8] = {Symbol::Circle,  Symbol::Triangle, Symbol::Star,     Symbol::Cross,
                                      Symbol::Diamond, Symbol::Square,   Symbol::Crescent, Symbol::Heart};
  return table[(kind - 2) & 7];
}

// Fills the outline for the four polygon symbols and leaves it empty for the rest, which
// symbol_distance measures by formula. The outline is fixed here, so changing centre or radius
// afterwards would move some symbols and not others.
SymbolShape make_symbol(Symbol s, Vec2 c, float r) {
  SymbolShape shape{s, c, r, {}};
  switch (s) {
    case Symbol::Triangle: shape.outline = regular_polygon({c.x, c.y + r * 0.16f}, r * 1.08f, 3); break;
    case Symbol::Star: shape.outline = star_points({c.x, c.y + r * 0.05f}, r * 1.1f, r * 0.46f, 5); break;
    case Symbol::Diamond: shape.outline = regular_polygon(c, r * 1.05f, 4); break;
    case Symbol::Sparkle: shape.outline = star_points(c, r * 1.15f, r * 0.3f, 4); break;
    default: break;
  }
  return shape;
}

// Returns the distance from p to the symbol's edge in the units of the shape's centre and radius.
// The factors on r differ per symbol because each distance function measures its size in its own
// way.
float symbol_distance(const SymbolShape& shape, Vec2 p) {
  const Vec2 c = shape.centre;
  const float r = shape.radius;
  switch (shape.symbol) {
    case Symbol::Circle: return sd_circle(p, c, r * 0.74f);
    // Taking a constant off the distance pushes the edge outwards by that much and rounds the
    // corners; the diamond does the same with 0.04.
    case Symbol::Triangle: return sd_polygon(p, shape.outline) - r * 0.06f;
    case Symbol::Star: return sd_polygon(p, shape.outline);
    case Symbol::Cross: return sd_cross(p, c, r * 0.92f, r * 0.3f);
    case Symbol::Diamond: return sd_polygon(p, shape.outline) - r * 0.04f;
    case Symbol::Square: return sd_round_box(p, c, {r * 0.66f, r * 0.66f}, r * 0.14f);
    case Symbol::Crescent: return sd_crescent(p, {c.x - r * 0.12f, c.y}, r * 0.88f);
    case Symbol::Heart: return sd_heart(p, {c.x, c.y - r * 0.08f}, r * 1.02f);
    case Symbol::Sparkle: return sd_polygon(p, shape.outline);
  }
  // Reached by a value outside the enum: a huge distance counts as far outside, so no symbol is
  // drawn.
  return 1e9f;
}

Rgb floor_matte(const Look& look) { return mix(look.floor, look.floor_light, 0.25f); }

// Takes 2 samples a side instead of SS. The whole canvas is opaque, so there is no silhouette to
// smooth.
Canvas paint_floor(const Look& look, int size) {
  Canvas c = make_canvas(size, size);
  const float k = static_cast<float>(size) / 40.0f;
  const bool planks = look.theme == Theme::Woodland;
  paint(c, 2, [&](float x, float y) {
    const float u = x / k, v = y / k;  // cell units
    Rgb col = look.floor;
    if (planks) {
      // Two planks, grain running along them, dark seams between.
      const float plank = v < 20 ? 0.0f : 1.0f;
      // The noise moves about nine times faster across the plank than along it, which stretches it
      // into grain. Adding plank * 7 reads another stretch of noise, so the two planks don't
      // match.
      const float grain = fractal_noise(u * 0.12f + plank * 7, v * 1.1f, 7, 3, 0);
      col = mix(look.floor_dark, look.floor_light, 0.25f + 0.55f * grain);
      // Distance to the nearest of the lines v = 0, 20 and 40. The outer two are half seams that
      // meet the neighbouring tile's half to make a full one.
      const float seam = std::fmin(std::fabs(v - 20), std::fmin(v, 40 - v));
      col = mix(look.floor_dark, col, smoothstep(0.4f, 1.4f, seam));
      // The planks' butt joints, at 27 in the upper and 11 in the lower, so they are staggered.
      const float end = plank == 0 ? std::fabs(u - 27) : std::fabs(u - 11);
      col = mix(look.floor_dark, col, smoothstep(0.3f, 1.2f, end));
    } else {
      const float n = fractal_noise(u * 0.25f, v * 0.25f, 3, 3, 10);
      col = mix(look.floor, look.floor_light, 0.12f + 0.22f * n);
      // A faint glow in the middle of the tile and a bevelled joint around it.
      const float r = length(Vec2{u - 20, v - 20}) / 28.0f;
      col = mix(col, look.floor_light, 0.18f * (1 - clamp01(r)));
      if (u < 1.2f || v < 1.2f) col = mix(col, look.floor_light, 0.55f);
      // Comes after the light edges on purpose: in the top right and bottom left corners, where
      // both apply, the dark joint wins.
      if (u > 38.8f || v > 38.8f) col = mix(col, look.floor_dark, 0.8f);
    }
    return opaque(col);
  });
  return c;
}

Canvas paint_wall(const Look& look, int size) {
  Canvas c = make_canvas(size, size);
  const float k = static_cast<float>(size) / 40.0f;
  paint(c, SS, [&](float x, float y) {
    const Vec2 p{x / k, y / k};
    if (look.stone_walls) {
      // A rough stone block with moss on its upper edge.
      auto body = [&](Vec2 q) {
        // The noise is part of the distance itself, so gradient() follows the ragged edge and the
        // bevel lights its bumps. Noise between 0 and 1 shifts the edge by up to 1.1 units either
        // way.
        return sd_round_box(q, {20, 20}, {19.6f, 19.6f}, 5) + (fractal_noise(q.x * 0.3f, q.y * 0.3f, 41, 2) - 0.5f) * 2.2f;
      };
      const float d = body(p);
      if (d > 1.5f) return Rgba{};
      const Normal n = bevel_normal(d, gradient(body, p), 5.0f, 0.9f);
      const Lighting l = light(n, 12);
      const float grain = fractal_noise(p.x * 0.35f, p.y * 0.35f, 42, 4);
      Rgb col = mix(look.wall_dark, look.wall, 0.55f + 0.5f * grain);
      col = add(scale(col, 0.45f + 0.7f * l.diffuse), scale(look.wall_light, l.specular * 0.25f));
      // Noise above the threshold makes patches, wider than tall since x is scaled less than y.
      // The second factor thins them from y = 6 and ends them at 16.
      const float moss = smoothstep(0.55f, 0.7f, fractal_noise(p.x * 0.2f, p.y * 0.5f, 43, 3)) * (1 - smoothstep(6, 16, p.y));
      col = mix(col, scale(hex(0x4E8A3A), 0.55f + 0.6f * l.diffuse), moss * 0.9f);
      // d is in cell units and d * k in pixels, so the soft edge stays equally wide in pixels at
      // any size: at size 20 one unit is half a pixel.
      return opaque(clamp(col), coverage(d * k, 1.0f));
    }
    auto body = [](Vec2 q) { return sd_round_box(q, {20, 20}, {19.8f, 19.8f}, 2.5f); };
    const float d = body(p);
    if (d > 1) return Rgba{};
    const Normal n = bevel_normal(d, gradient(body, p), 3.5f, 1.0f);
    const Lighting l = light(n, 20);
    // Brushed steel: streaks along the plate.
    const float streak = value_noise(p.x * 0.25f, p.y * 2.5f, 51);
    Rgb col = mix(look.wall, look.wall_light, 0.08f + 0.12f * streak + 0.18f * (1 - p.y / 40));
    col = add(scale(col, 0.5f + 0.6f * l.diffuse), scale(WHITE, l.specular * 0.35f));
    // An engraved panel line and four rivets.
    const float groove = std::fabs(sd_round_box(p, {20, 20}, {13.5f, 13.5f}, 3));
    if (groove < 0.7f) col = scale(col, 0.7f);
    else if (groove < 1.3f && p.x + p.y > 40) col = mix(col, look.wall_light, 0.25f);
    for (const Vec2 r : {Vec2{6.5f, 6.5f}, Vec2{33.5f, 6.5f}, Vec2{6.5f, 33.5f}, Vec2{33.5f, 33.5f}}) {
      auto rivet = [r](Vec2 q) { return sd_circle(q, r, 2.1f); };
      const float dr = rivet(p);
      if (dr < 0.8f) {
        const Lighting lr = light(bevel_normal(dr, gradient(rivet, p), 2.1f, 1.2f), 30);
        const Rgb rc = add(scale(look.wall, 0.4f + 0.8f * lr.diffuse), scale(WHITE, lr.specular * 0.7f));
        // Unlike the silhouette, the rivet's edge is measured in cell units and softens in
        // proportion to the picture.
        col = mix(col, rc, coverage(dr, 0.8f));
      }
    }
    return opaque(clamp(col), coverage(d * k, 1.0f));
  });
  return c;
}

namespace {

// The body of a block: a glass tile or a cut gem. Returns the lit colour and coverage at p (cell
// units) for a base colour given as a function of p (the joker's rainbow varies over it).
template <class Base>
Rgba block_body(const Look& look, Vec2 p, float k, Base&& base_of) {
  // Both variants return fully transparent beyond one unit outside the body, which with_symbol
  // relies on to skip such samples.
  const Vec2 c{20, 20};
  if (look.gem_blocks) {
    auto body = [c](Vec2 q) { return sd_circle(q, c, 18.6f); };
    const float d = body(p);
    if (d > 1) return {};
    // Eight facets around a flat table; each facet tilts outwards.
    const Vec2 rel = p - c;
    const float r = length(rel);
    Normal n{};
    if (r > 10.5f) {
      const float a = std::atan2(rel.y, rel.x) / (2.0f * 3.14159265f);
      // Snaps the angle, in turns, to the middle of its eighth, so a whole facet shares one
      // direction and is lit flat. For a = 0.3: floor(2.4) + 0.5 = 2.5, and 2.5 / 8 = 0.3125.
      const float sector = (std::floor(a * 8.0f) + 0.5f) / 8.0f;
      const Vec2 dir = rotate({1, 0}, sector);
      // Two rings of facets: gently tilted from 10.5 to 15.5, steeper from there to the rim.
      const float tilt = r > 15.5f ? 0.75f : 0.4f;
      n = {dir.x * tilt, dir.y * tilt, 1.0f};
      // The 1.0 is z squared before normalising. At tilt 0.75 the length is sqrt(0.5625 + 1) =
      // 1.25, which leaves z = 0.8.
      const float len = std::sqrt(n.x * n.x + n.y * n.y + 1.0f);
      n = {n.x / len, n.y / len, n.z / len};
    }
    const Lighting l = light(n, 40);
    Rgb col = base_of(p);
    col = add(scale(col, 0.42f + 0.7f * l.diffuse), scale(WHITE, l.specular * 0.7f));
    // Thin bright edges between facets make the cut visible.
    const float ring = std::fmin(std::fabs(r - 10.5f), std::fabs(r - 15.5f));
    col = mix(col, WHITE, 0.18f * (1 - smoothstep(0.0f, 0.7f, ring)));
    // Darkens the last 1.3 units inside the edge, giving the stone a rim that sets it off from the
    // floor.
    col = mix(col, scale(col, 0.6f), smoothstep(-1.3f, 0.0f, d));
    return opaque(clamp(col), coverage(d * k, 1.0f));
  }
  auto body = [c](Vec2 q) { return sd_round_box(q, c, {18.6f, 18.6f}, 7.0f); };
  const float d = body(p);
  if (d > 1) return {};
  const Normal n = bevel_normal(d, gradient(body, p), 5.0f, 0.9f);
  const Lighting l = light(n, 32);
  const Rgb b = base_of(p);
  // Brighter at the top, darker at the bottom. The tile spans y = 1.4 to 38.6, a little beyond the
  // 2 to 38 of the gradient, hence the clamp.
  Rgb col = mix(times(b, 1.12f), times(b, 0.7f), clamp01((p.y - 2) / 36));
  col = add(scale(col, 0.48f + 0.62f * l.diffuse), scale(WHITE, l.specular * 0.55f));
  // The glass's reflection: a soft band across the upper half.
  const float gloss = coverage(sd_round_box(p, {20, 11.5f}, {13.5f, 6.5f}, 6.0f), 3.0f) *
                      (1.0f - smoothstep(5.0f, 17.0f, p.y));
  col = mix(col, WHITE, 0.32f * gloss);
  col = mix(col, scale(col, 0.62f), smoothstep(-1.4f, 0.0f, d));
  return opaque(clamp(col), coverage(d * k, 1.0f));
}

// Lays a symbol over a block body: light symbols stand raised with a shadow, dark ones are cut in.
// The symbol stands at (20, 20.5) of the cell.
Rgba with_symbol(Rgba body, Vec2 p, const SymbolShape& shape, Rgb base) {
  // Keeps the symbol within the body and avoids dividing by a zero alpha when the colour is
  // unpremultiplied.
  if (body.a <= 0) return body;
  auto sym = [&](Vec2 q) { return symbol_distance(shape, q); };
  const float d = sym(p);
  Rgb col = unpremultiply(body);
  const bool dark = luminance(base) > 0.62f;
  if (!dark) {
    // Measuring at p minus the offset moves the shadow right and down. The second factor removes
    // it beneath the symbol, where it would darken the antialiased edge.
    const float shadow = coverage(sym(p - Vec2{0.9f, 1.1f}), 1.5f) * (1 - coverage(d, 1.0f));
    col = scale(col, 1.0f - 0.38f * shadow);
  }
  if (d < 1.0f) {
    Normal n = bevel_normal(d, gradient(sym, p), 1.8f, 0.9f);
    // Flipping x and y makes the slopes face the other way, so the same light from the upper left
    // shows a hollow instead of a bump.
    if (dark) n = {-n.x, -n.y, n.z};
    const Lighting l = light(n, 24);
    const Rgb face = dark ? times(base, 0.34f) : mix(base, WHITE, 0.84f);
    const Rgb lit = clamp(add(scale(face, 0.62f + 0.45f * l.diffuse), scale(WHITE, l.specular * 0.35f)));
    col = mix(col, lit, coverage(d, 1.0f));
  }
  // The body's alpha is passed on unchanged, so a symbol can't alter the tile's silhouette.
  return opaque(col, body.a);
}

}  // namespace

// kind must be 2 .. 9. symbol_of_kind wraps other values, but the index into look.block is used as
// it stands.
Canvas paint_block(const Look& look, int kind, int size) {
  Canvas c = make_canvas(size, size);
  const float k = static_cast<float>(size) / 40.0f;
  const Rgb base = look.block[static_cast<std::size_t>(kind - 2)];
  // Small tiles carry a larger symbol, so it still reads at 20 pixels.
  const SymbolShape symbol = make_symbol(symbol_of_kind(kind), {20, 20.5f}, size >= 40 ? 8.6f : 10.5f);
  paint(c, SS, [&](float x, float y) {
    const Vec2 p{x / k, y / k};
    const Rgba body = block_body(look, p, k, [&](Vec2) { return base; });
    return with_symbol(body, p, symbol, base);
  });
  return c;
}

Canvas paint_joker(const Look& look, int size, int phase) {
  Canvas c = make_canvas(size, size);
  const float k = static_cast<float>(size) / 40.0f;
  // The sparkle shrinks and grows back, so phase 3 leads into phase 0 without a jump in size.
  static constexpr float pulse[4] = {1.0f, 0.88f, 0.78f, 0.88f};
  const SymbolShape sparkle = make_symbol(Symbol::Sparkle, {20, 20.5f}, (size >= 40 ? 9.0f : 11.0f) * pulse[phase & 3]);
  paint(c, SS, [&](float x, float y) {
    const Vec2 p{x / k, y / k};
    auto rainbow = [&](Vec2 q) {
      // The angle in turns serves as the hue. It runs from -0.5 to 0.5, and the jump on the left
      // side is a whole turn, so hsv must treat hues as cyclic.
      const float a = std::atan2(q.y - 20, q.x - 20) / (2.0f * 3.14159265f);
      return hsv(a + 0.05f * static_cast<float>(phase), 0.62f, 0.95f);
    };
    const Rgba body = block_body(look, p, k, rainbow);
    // A fixed base stands in for the rainbow here. It falls on the raised, light side of
    // with_symbol's luminance test, so the sparkle keeps one style all over instead of switching
    // with the hue beneath it.
    return with_symbol(body, p, sparkle, hex(0x6070A0));
  });
  return c;
}

namespace {

// Top and height are in cell units. Both machines paint this last, over their other parts.
Rgba machine_deck(const Look& look, Vec2 p, float k, float top, float height) {
  auto deck = [=](Vec2 q) { return sd_round_box(q, {20, top + height / 2}, {19.6f, height / 2}, 2.5f); };
  const float d = deck(p);
  if (d > 1) return {};
  const Lighting l = light(bevel_normal(d, gradient(deck, p), 2.5f, 1.0f), 24);
  Rgb col = mix(look.metal_light, look.metal, clamp01((p.y - top) / height));
  // Warning stripes along the front face of the deck.
  if (p.y > top + height * 0.45f && p.y < top + height - 1.5f) {
    // Diagonal stripes, 4 units of each colour. The added 40 is five whole periods and leaves the
    // pattern in place; as the cell is also 40 wide, stripes run on into a neighbouring deck.
    const float s = std::fmod(p.x + p.y + 40.0f, 8.0f);
    col = s < 4.0f ? look.hazard : hex(0x1A1A22);
  }
  // Lighting follows the stripes, so the bevel shades them along with the metal.
  col = add(scale(col, 0.5f + 0.6f * l.diffuse), scale(WHITE, l.specular * 0.45f));
  return opaque(clamp(col), coverage(d * k, 1.0f));
}

Rgba arrow_glow(Rgb colour, float d, float k) {
  if (d > 2.5f) return {};
  const float core = coverage(d * k, 1.0f);
  // The halo is measured in cell units and reaches zero at 2.5, where the early return cuts off,
  // so no step shows. The core's edge is in pixels and stays crisp.
  const float glow = 0.45f * (1 - smoothstep(0.0f, 2.5f, d));
  const Rgb c = mix(colour, WHITE, 0.35f * core);
  return opaque(c, std::fmax(core, glow));
}

}  // namespace

// Stacks chassis, arrows, wheels and deck in that order. Phase turns the wheels and dims the
// arrows in phase 2; a fourth step would bring the spokes back to their start.
Canvas paint_platform(const Look& look, int size, int phase) {
  Canvas c = make_canvas(size, size);
  const float k = static_cast<float>(size) / 40.0f;
  const float spin = static_cast<float>(phase) / 16.0f;  // a quarter turn of the four spokes over 4 phases
  const float blink = phase == 2 ? 0.65f : 1.0f;
  paint(c, SS, [&](float x, float y) {
    const Vec2 p{x / k, y / k};
    Rgba out{};
    // Chassis between the deck and the wheels, with arrows both ways.
    auto chassis = [](Vec2 q) { return sd_round_box(q, {20, 20}, {17.0f, 6.0f}, 2.0f); };
    const float dc = chassis(p);
    if (dc < 1) {
      const Lighting l = light(bevel_normal(dc, gradient(chassis, p), 2.0f, 1.0f), 16);
      const Rgb col = scale(look.metal_dark, 0.7f + 0.6f * l.diffuse);
      out = over(opaque(clamp(col), coverage(dc * k, 1.0f)), out);
      static constexpr std::array<Vec2, 3> left = {{{5.5f, 20}, {11.5f, 16.2f}, {11.5f, 23.8f}}};
      static constexpr std::array<Vec2, 3> right = {{{34.5f, 20}, {28.5f, 16.2f}, {28.5f, 23.8f}}};
      // The smaller distance is the union of both arrows, so one arrow_glow call draws the pair.
      const float da = std::fmin(sd_polygon(p, left), sd_polygon(p, right));
      const Rgba a = arrow_glow(scale(look.accent, blink), da, k);
      // Clips the glow to the chassis: it reaches up to 16.2 - 2.5 = 13.7, past the chassis top at
      // 14. Colours are premultiplied, so all four channels must be scaled together.
      if (a.a > 0) out = over({a.r * coverage(dc, 1.0f), a.g * coverage(dc, 1.0f), a.b * coverage(dc, 1.0f),
                               a.a * coverage(dc, 1.0f)},
                              out);
    }
    // Two wheels with turning spokes.
    for (const float wx : {10.5f, 29.5f}) {
      auto wheel = [wx](Vec2 q) { return sd_circle(q, {wx, 32.5f}, 6.6f); };
      const float dw = wheel(p);
      if (dw < 1) {
        const Lighting l = light(bevel_normal(dw, gradient(wheel, p), 2.4f, 1.0f), 20);
        Rgb col = scale(hex(0x262630), 0.6f + 0.7f * l.diffuse);
        // Turning the sample about the axle turns the spokes, while the tyre's bevel, worked out
        // from the unturned p, keeps its light from the upper left.
        const Vec2 rel = rotate(p - Vec2{wx, 32.5f}, spin);
        const float hub = length(rel);
        if (hub < 3.6f) {
          const bool spoke = std::fabs(rel.x) < 0.8f || std::fabs(rel.y) < 0.8f;
          // Replaces the lit tyre colour, so of the lighting the hub gets just the highlight added
          // below.
          col = spoke ? look.metal_light : mix(look.metal, look.metal_dark, hub / 3.6f);
        }
        col = add(col, scale(WHITE, l.specular * 0.4f));
        out = over(opaque(clamp(col), coverage(dw * k, 1.0f)), out);
      }
    }
    return over(machine_deck(look, p, k, 0.6f, 12.0f), out);
  });
  return c;
}

Canvas paint_lift(const Look& look, int size, int phase) {
  Canvas c = make_canvas(size, size);
  const float k = static_cast<float>(size) / 40.0f;
  const float blink = phase == 2 ? 0.65f : 1.0f;
  paint(c, SS, [&](float x, float y) {
    const Vec2 p{x / k, y / k};
    Rgba out{};
    // Base plate and a scissor frame under the deck.
    auto base = [](Vec2 q) { return sd_round_box(q, {20, 36.4f}, {17.5f, 3.0f}, 1.5f); };
    auto bars = [](Vec2 q) {
      // Taking the minimum fuses the two bars into one shape, so neither passes in front of the
      // other at the crossing.
      return std::fmin(sd_segment(q, {6, 13}, {34, 34}, 1.6f), sd_segment(q, {34, 13}, {6, 34}, 1.6f));
    };
    // Layer 0 is the base plate and layer 1 the bars, which therefore cover the plate where they
    // overlap.
    for (int layer = 0; layer < 2; ++layer) {
      auto f = [&](Vec2 q) { return layer == 0 ? base(q) : bars(q); };
      const float d = f(p);
      if (d < 1) {
        const Lighting l = light(bevel_normal(d, gradient(f, p), 1.6f, 1.0f), 20);
        const Rgb col = add(scale(layer == 0 ? look.metal_dark : look.metal, 0.5f + 0.65f * l.diffuse),
                            scale(WHITE, l.specular * 0.4f));
        out = over(opaque(clamp(col), coverage(d * k, 1.0f)), out);
      }
    }
    // The bars cross halfway between their ends: (6 + 34) / 2 = 20 and (13 + 34) / 2 = 23.5, so
    // the pin must move with them.
    for (const Vec2 j : {Vec2{20, 23.5f}}) {
      auto pin = [j](Vec2 q) { return sd_circle(q, j, 2.4f); };
      const float d = pin(p);
      if (d < 1) out = over(opaque(look.metal_light, coverage(d * k, 1.0f)), out);
    }
    // Arrows up and down beside the frame.
    static constexpr std::array<Vec2, 3> up = {{{4.0f, 16.0f}, {0.8f, 21.5f}, {7.2f, 21.5f}}};
    static constexpr std::array<Vec2, 3> down = {{{36.0f, 31.0f}, {32.8f, 25.5f}, {39.2f, 25.5f}}};
    const float da = std::fmin(sd_polygon(p, up), sd_polygon(p, down));
    const Rgba a = arrow_glow(scale(look.accent, blink), da, k);
    // Not clipped as on the platform: these arrows stand beside the frame, and their glow may fall
    // on the transparent background.
    out = over(a, out);
    return over(machine_deck(look, p, k, 0.6f, 11.0f), out);
  });
  return c;
}

// period_y must be above 0, since rows are taken modulo it. The texture repeats downwards, not
// sideways.
Canvas paint_panel_tile(const Look& look, int width, int height, int period_y, float shade) {
  Canvas c = make_canvas(width, height);
  paint(c, 1, [&](float x, float y) {
    const int yy = static_cast<int>(y) % period_y;
    const float n = fractal_noise(x * 0.5f, static_cast<float>(yy) * 0.5f, 61, 3, 0);
    // Lattice wrap: the noise's integer lattice repeats after the period (in noise units).
    const float wrapped = fractal_noise(x * 0.5f, static_cast<float>(yy - period_y) * 0.5f, 61, 3, 0);
    const float t = static_cast<float>(yy) / static_cast<float>(period_y);
    // Fades from the noise at row yy to the noise one period earlier, so the last row runs into
    // the first. With a period of 8, row 7 takes 7/8 from row -1, the row just before row 0, which
    // is pure n.
    const float grain = n * (1 - t) + wrapped * t;
    return opaque(scale(mix(look.panel_dark, look.panel, 0.55f + 0.3f * grain), shade));
  });
  return c;
}

}  // namespace databuild
