// Selectors and cursors are drawn by the game with a 75 % blend over what is already there, so
// they are rings and brackets with transparent middles: the text or block they select stays
// readable under them. Their four frames pulse and nudge in a loop.
#include "tools/databuild/pictures/menus.h"

#include <array>
#include <cmath>

#include "tools/databuild/pictures/layout.h"
#include "tools/databuild/pictures/panels.h"
#include "tools/databuild/raster/noise.h"
#include "tools/databuild/raster/shapes.h"

namespace databuild {

namespace L = layout;

namespace {

const Rgb WHITE{1, 1, 1};
constexpr float PULSE[4] = {1.0f, 0.86f, 0.72f, 0.86f};
constexpr float NUDGE[4] = {0.0f, 1.0f, 2.0f, 1.0f};

// A selector ring: a thin band round a box of width w and height h, with arrow heads pointing in
// at both ends that reach `reach` pixels in from them. The lists' texts run from 3 rows below the
// ring's top (an "i"'s dot) to 5 rows above its bottom (a "g"), so the band is 3 pixels wide at
// the ends and under 2.5 rows above and below; the board lists' texts come to 12 pixels from its
// left end and 9 from its right (a right-aligned score), so their heads stay small. The ring
// frames its row without touching a letter.
Frame selector(int w, int frame_h, int h, float reach, Rgb colour, Rgb light, int phase) {
  constexpr float BAND = 3.0f, RIM = 2.4f, RADIUS = 6.0f;
  const float head = std::fmin(6.0f, reach - BAND + 1.0f);
  Canvas c = make_canvas(w, frame_h);
  // Long heads nudge in and out as they pulse; short ones hardly move.
  const float pulse = PULSE[phase & 3], nudge = NUDGE[phase & 3] * std::fmin(1.0f, (reach - BAND) / 13.0f);
  const Vec2 centre{w / 2.0f, h / 2.0f}, half{w / 2.0f, h / 2.0f};
  const Vec2 inner_half{half.x - BAND, half.y - RIM};
  const float mid = h / 2.0f;
  // The heads' bases lie under the band, their tips `reach` in; long heads leave the band.
  const float base = std::fmax(BAND - 0.5f, reach - 8.0f);
  const std::array<Vec2, 3> left = {{{base + nudge, mid - head}, {reach + nudge, mid}, {base + nudge, mid + head}}};
  const std::array<Vec2, 3> right = {{{w - base - nudge, mid - head}, {w - reach - nudge, mid}, {w - base - nudge, mid + head}}};
  paint(c, 3, [&](float x, float y) {
    const Vec2 p{x, y};
    const float outer = sd_round_box(p, centre, half, RADIUS);
    const float inner = sd_round_box(p, centre, inner_half, RADIUS - RIM);
    const float ring = std::fmax(outer, -inner);
    Rgba out{};
    if (ring < 0.5f) {
      // From the outside in: a bright line, the colour, and a darker inner edge.
      Rgb col = -outer < 1.0f ? light : inner > 0.8f ? colour : scale(colour, 0.6f);
      out = opaque(clamp(scale(col, pulse)), coverage(ring));
    }
    const float heads = std::fmin(sd_polygon(p, left), sd_polygon(p, right));
    if (heads < 0.5f) out = over(opaque(clamp(scale(mix(colour, light, 0.5f), pulse)), coverage(heads)), out);
    return out;
  });
  return to_frame(c, 0, 0, 0.5f, scale(colour, 0.4f));
}

// The plate under a list item. Lists stack plates 30 or 34 rows apart, each covering the last
// rows of the one above, and lay 12 or 14 of them as the panel behind a whole page; so a plate is
// one even face whose shading runs only across it, and stacked plates join into one plain panel
// without seams. The option panels draw their texts down to a plate's last two rows, so the face
// reaches that far and only the last row but one and the last are its shaded lower edge.
Frame plate(const Look& look) {
  constexpr float FACE_ROWS = L::PLATE_H - 2;
  Canvas c = make_canvas(L::PLATE_W, L::PLATE_H);
  paint(c, 1, [&](float x, float y) {
    const float across = std::fabs(x - L::PLATE_W / 2.0f) / (L::PLATE_W / 2.0f);
    Rgb col = mix(look.plate_top, look.plate_bottom, 0.35f + 0.4f * across * across);
    col = scale(col, 0.97f + 0.05f * value_noise(x * 0.6f, 0.5f, 101));
    // The sides: a lit left edge and a shaded right one.
    if (x < 1.5f) col = mix(col, look.plate_line, 0.55f);
    else if (x < 3) col = mix(col, look.plate_line, 0.2f);
    if (x > L::PLATE_W - 1.5f) col = scale(col, 0.55f);
    else if (x > L::PLATE_W - 3) col = scale(col, 0.8f);
    // The lower edge, turned away from the light.
    if (y > FACE_ROWS + 1) col = scale(mix(col, look.plate_bottom, 0.5f), 0.5f);
    else if (y > FACE_ROWS) col = scale(mix(col, look.plate_bottom, 0.5f), 0.75f);
    return opaque(col);
  });
  return to_frame(c, L::PLATE_X, 0);
}

}  // namespace

std::vector<Frame> list_plates(const Look& look) {
  std::vector<Frame> f;
  for (int k = 0; k < 4; ++k) f.push_back(selector(L::PLATE_W, L::PLATE_H, L::SELECTOR_H, 6.8f, look.accent, look.accent_light, k));
  f.push_back(plate(look));
  return f;
}

std::vector<Frame> menu_cursor(const Look& look) {
  std::vector<Frame> f;
  for (int k = 0; k < 4; ++k)
    f.push_back(selector(L::MENU_CURSOR_W, L::MENU_CURSOR_H, L::SELECTOR_H, 16.0f, look.accent, look.accent_light, k));
  return f;
}

namespace {

// Focus brackets: the four corners of a box (x0, y0) .. (x1, y1), with arrow heads pointing in at
// half height when `arrows` is set. They mark what the option arrows change without crossing it:
// the text they frame keeps clear of every stroke.
Frame brackets(int w, int h, float x0, float y0, float x1, float y1, Rgb colour, Rgb light, int phase, bool arrows) {
  Canvas c = make_canvas(w, h);
  const float pulse = PULSE[phase & 3], nudge = NUDGE[phase & 3] * 0.5f;
  paint(c, 3, [&](float x, float y) {
    const Vec2 p{x, y}, centre{(x0 + x1) / 2, (y0 + y1) / 2};
    const Vec2 half{(x1 - x0) / 2 - nudge, (y1 - y0) / 2 - nudge * 0.5f};
    const float box = sd_round_box(p, centre, half, 4);
    const float arm = std::fmin(8.0f, half.y * 0.7f);
    const bool corner = std::fabs(x - centre.x) > half.x - arm && std::fabs(y - centre.y) > half.y - arm;
    float d = corner ? std::fmax(box, -2.4f - box) : 1e9f;
    if (arrows) {
      const float mid = centre.y, l = x0 + 5 + nudge, r = x1 - 5 - nudge;
      const std::array<Vec2, 3> left = {{{l, mid - 5}, {l + 6, mid}, {l, mid + 5}}};
      const std::array<Vec2, 3> right = {{{r, mid - 5}, {r - 6, mid}, {r, mid + 5}}};
      d = std::fmin(d, std::fmin(sd_polygon(p, left), sd_polygon(p, right)));
    }
    if (d > 0.8f) return Rgba{};
    const Rgb col = -box < 1.0f ? light : colour;
    return opaque(clamp(scale(col, pulse)), coverage(d, 1.0f));
  });
  return to_frame(c, 0, 0, 0.5f, scale(colour, 0.4f));
}

}  // namespace

// Both option-arrow cursors sit on the panels' plates: the skin panel's plates end 26 rows below
// the middle cursor's top and 33 below the small one's, and so do the volume panel's.
std::vector<Frame> middle_cursor(const Look& look) {
  std::vector<Frame> f;
  for (int k = 0; k < 4; ++k)
    f.push_back(brackets(L::MID_CURSOR_W, L::MID_CURSOR_H, 1, 0.5f, L::MID_CURSOR_W - 1, L::CURSOR_ROWS_ON_PLATE_MID - 1.0f, look.accent,
                         look.accent_light, k, true));
  return f;
}

// The small one frames "Yes" as well, whose letters the Yes/No choice draws from 5 to 50
// pixels right of the cursor: its brackets take the frame's full width.
std::vector<Frame> small_cursor(const Look& look) {
  std::vector<Frame> f;
  for (int k = 0; k < 4; ++k)
    f.push_back(brackets(L::SMALL_CURSOR, L::SMALL_CURSOR, 0.5f, 7, L::SMALL_CURSOR - 0.5f, L::CURSOR_ROWS_ON_PLATE_SMALL, look.accent,
                         look.accent_light, k, false));
  return f;
}

namespace {

// A square reticle: a thin ring with heavy corner brackets, or (holding) a heavy ring with
// notches on its sides.
Frame reticle(int size, float inset, Rgb colour, Rgb light, int phase, float thin, float weight, bool grips) {
  Canvas c = make_canvas(size, size);
  const float pulse = PULSE[phase & 3], nudge = NUDGE[phase & 3] * 0.5f;
  paint(c, 3, [&](float x, float y) {
    const Vec2 p{x, y}, centre{size / 2.0f, size / 2.0f};
    const float half = size / 2.0f - inset - nudge;
    const float box = sd_round_box(p, centre, {half, half}, 6);
    auto band = [box](float w) { return std::fmax(box, -w - box); };
    const bool corner = std::fabs(x - centre.x) > half - 12 && std::fabs(y - centre.y) > half - 12;
    float d = corner ? band(weight) : band(thin);
    if (grips) {
      const float e = inset + nudge + 3;
      const float notch = std::fmin(std::fmin(sd_round_box(p, {centre.x, e}, {5, 3}, 1.5f),
                                              sd_round_box(p, {centre.x, size - e}, {5, 3}, 1.5f)),
                                    std::fmin(sd_round_box(p, {e, centre.y}, {3, 5}, 1.5f),
                                              sd_round_box(p, {size - e, centre.y}, {3, 5}, 1.5f)));
      d = std::fmin(d, notch);
    }
    if (d > 0.8f) return Rgba{};
    const Rgb col = -box < 1.2f ? light : colour;
    return opaque(clamp(scale(col, pulse)), coverage(d, 1.0f));
  });
  return to_frame(c, 0, 0, 0.5f, scale(colour, 0.4f));
}

// The free cursor: a thin ring in the frame's outer 2 pixels with heavy bright brackets at its
// corners, pulsing in place. It also frames the editor's texts: "Yes" in its clear confirmation
// and in its level choice a number of up to three digits, whose letters run from 3 to 52 pixels
// right of the cursor's corner and from row 11 to 28; so the ring is thin at the sides and the
// brackets stay in the rows above and below the letters. On the board the ring lies in the band
// round the cell.
Frame free_ring(int size, Rgb colour, Rgb light, int phase) {
  constexpr float INSET = 0.15f, THIN = 1.75f, HEAVY = 3.5f, ARM = 9.0f;
  Canvas c = make_canvas(size, size);
  const float pulse = PULSE[phase & 3];
  paint(c, 3, [&](float x, float y) {
    const Vec2 p{x, y}, centre{size / 2.0f, size / 2.0f};
    const float half = size / 2.0f - INSET;
    const float box = sd_round_box(p, centre, {half, half}, 6);
    const bool corner = std::fabs(x - centre.x) > half - ARM - 4 && std::fabs(y - centre.y) > half - ARM;
    const float d = std::fmax(box, -(corner ? HEAVY : THIN) - box);
    if (d > 0.8f) return Rgba{};
    const Rgb col = corner || -box < 1.0f ? light : colour;
    return opaque(clamp(scale(col, pulse)), coverage(d, 1.0f));
  });
  return to_frame(c, 0, 0, 0.5f, scale(colour, 0.4f));
}

}  // namespace

std::vector<Frame> board_cursor(const Look& look) {
  std::vector<Frame> f;
  for (int k = 0; k < 4; ++k) f.push_back(free_ring(L::CURSOR, look.accent, look.accent_light, k));
  for (int k = 0; k < 4; ++k) f.push_back(reticle(L::CURSOR, 1.5f, look.hold, look.hold_light, k, 3.5f, 4.5f, true));
  for (int k = 0; k < 4; ++k) f.push_back(f[static_cast<std::size_t>(k)]);
  for (int k = 0; k < 4; ++k) f.push_back(reticle(L::CURSOR, 1.5f, look.hold, look.hold_light, k, 1.8f, 3.5f, false));
  return f;
}

Frame mouse_pointer(const Look& look) {
  Canvas c = make_canvas(L::MOUSE_W, L::MOUSE_H);
  const std::vector<Vec2> arrow = {{1.5f, 1.5f}, {1.5f, 20.5f}, {6.0f, 16.2f}, {9.6f, 24.0f},
                                   {12.6f, 22.6f}, {9.2f, 15.2f}, {15.5f, 15.2f}};
  paint(c, 4, [&](float x, float y) {
    const Vec2 p{x, y};
    const float d = sd_polygon(p, arrow);
    if (d > 1.6f) return Rgba{};
    if (d > 0) return opaque(hex(0x0A0C18), coverage(d - 1.2f));
    const Rgb face = mix(WHITE, mix(WHITE, look.accent_light, 0.5f), clamp01(y / 24.0f));
    return opaque(face, 1.0f);
  });
  return to_frame(c);
}

std::vector<Frame> particles(const Look& look) {
  // Each group cycles through eight frames and loops; a particle picks its group by chance.
  const Rgb colours[4] = {look.accent_light, look.hold_light, WHITE, mix(look.block[7], WHITE, 0.45f)};
  std::vector<Frame> f;
  for (int g = 0; g < 4; ++g) {
    for (int i = 0; i < 8; ++i) {
      const float t = static_cast<float>(i) / 8.0f;
      const float size = 3.5f + 1.1f * std::sin(t * 6.2831853f);
      Canvas c = make_canvas(L::PARTICLE, L::PARTICLE);
      const Vec2 centre{6, 6};
      const auto star = star_points(centre, size + 1.4f, size * 0.35f, 4, t * 0.25f);
      const auto glint = star_points(centre, size + 1.0f, size * 0.3f, 4, 0.125f + t * 0.25f);
      const auto square = regular_polygon(centre, size * 0.85f, 4, t * 0.25f);
      paint(c, 4, [&](float x, float y) {
        const Vec2 p{x, y};
        float d;
        if (g == 0) d = sd_polygon(p, star);
        else if (g == 1) d = std::fabs(sd_circle(p, centre, size * 0.75f)) - 0.8f;
        else if (g == 2) d = sd_polygon(p, glint);
        else d = sd_polygon(p, square);
        const float glow = 1.0f - clamp01(length(p - centre) / (size + 1.5f));
        const Rgb col = mix(colours[g], WHITE, 0.6f * glow);
        return opaque(col, coverage(d, 1.0f));
      });
      f.push_back(to_frame(c));
    }
  }
  return f;
}

}  // namespace databuild
