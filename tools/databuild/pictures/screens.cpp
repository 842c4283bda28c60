// Screen pictures. The background carries everything that never changes; the pictures the game
// draws over it are made to sit exactly at their coordinates, and every picture the game uses to
// erase something is cut from the composed screen itself, so an erased place looks as it did
// before anything was drawn there.
#include "tools/databuild/pictures/screens.h"

#include <array>
#include <cmath>
#include <vector>

#include "tools/databuild/pictures/cells.h"
#include "tools/databuild/pictures/layout.h"
#include "tools/databuild/pictures/logo.h"
#include "tools/databuild/pictures/panels.h"
#include "tools/databuild/raster/noise.h"
#include "tools/databuild/raster/shapes.h"

namespace databuild {

namespace L = layout;

namespace {

const Rgb WHITE{1, 1, 1};

// The board's frame: a raised metal ring outside an 8-pixel sloped wall down into the board.
constexpr float RING = 6;
constexpr float BX0 = L::BOARD_X, BY0 = L::BOARD_Y, BX1 = L::BOARD_X + L::BOARD_W, BY1 = L::BOARD_Y + L::BOARD_H;

// The level caption "Level - N" is drawn at y 553 centred on x 532: its capitals stand on rows
// 555 .. 571, and its longest form (level 200) spans x 467 .. 598.
struct Rect {
  float x0, y0, x1, y1;
};
constexpr Rect CAPTION_PLATE{440, 546, 624, 580};

// Woodland's fireflies: scattered over the whole backdrop, more of them low down.
const std::vector<Vec2>& fireflies() {
  static const std::vector<Vec2> points = [] {
    std::vector<Vec2> v;
    Random r(97);
    for (int i = 0; i < 70; ++i) {
      const float y = 600.0f * std::sqrt(r.uniform());
      v.push_back({r.range(0.0f, 800.0f), y});
    }
    return v;
  }();
  return points;
}

// Classic's backdrop is the machine's blueprint: a drafting grid with chalk sketches of blocks
// tumbling down dashed fall lines, where the menus and the game leave the backdrop in view.
struct Sketch {
  Vec2 centre;
  float turn;   // of the block, in turns
  float drop;   // length of its fall line
  int symbol;   // the kind whose symbol it carries
};
const Sketch SKETCHES[] = {{{62, 44}, 0.04f, 46, 2},  {{236, 62}, -0.06f, 34, 5}, {{84, 270}, 0.09f, 40, 4},
                           {{232, 292}, -0.03f, 24, 9}, {{772, 96}, 0.07f, 60, 3}, {{772, 330}, -0.05f, 70, 7},
                           {{300, 590}, 0.0f, 0, 6}};

float sketch_distance(const Sketch& k, Vec2 p) {
  const Vec2 q = rotate(p - k.centre, -k.turn);
  float d = std::fabs(sd_round_box(q, {0, 0}, {15, 15}, 4)) - 0.6f;
  // The symbol, drawn as an outline too.
  const SymbolShape symbol = make_symbol(symbol_of_kind(k.symbol), {0, 0.5f}, 7.0f);
  d = std::fmin(d, std::fabs(symbol_distance(symbol, q)) - 0.5f);
  if (k.drop > 0) {
    // The dashed fall line below it and its arrow head.
    const float top = k.centre.y + 22, bottom = top + k.drop;
    if (p.y > top && p.y < bottom && std::fmod(p.y - top, 7.0f) < 4.0f) d = std::fmin(d, std::fabs(p.x - k.centre.x) - 0.5f);
    const std::array<Vec2, 3> head = {{{k.centre.x - 4, bottom - 5}, {k.centre.x + 4, bottom - 5}, {k.centre.x, bottom + 1}}};
    d = std::fmin(d, sd_polygon(p, head));
  }
  return d;
}

Rgb backdrop_at(const Look& look, float x, float y) {
  Rgb c = mix(look.backdrop_top, look.backdrop_bottom, y / 600.0f);
  if (look.theme == Theme::Classic) {
    const float glow = 1.0f - clamp01(length(Vec2{x - 150, y - 80}) / 650.0f);
    c = mix(c, look.backdrop_pattern, 0.35f * glow * glow);
    // The drafting grid: fine lines every 16 pixels, stronger ones every 80.
    const float fx = std::fmod(x, 16.0f), fy = std::fmod(y, 16.0f);
    if (fx < 1.0f || fy < 1.0f) c = mix(c, look.backdrop_pattern, 0.45f);
    if (std::fmod(x, 80.0f) < 1.0f || std::fmod(y, 80.0f) < 1.0f) c = mix(c, scale(look.backdrop_pattern, 1.4f), 0.5f);
    const Rgb chalk = hex(0xA8BCEA);
    for (const Sketch& k : SKETCHES) {
      if (std::fabs(x - k.centre.x) > 24 || y < k.centre.y - 24 || y > k.centre.y + 30 + k.drop) continue;
      c = mix(c, chalk, 0.42f * coverage(sketch_distance(k, {x, y}), 1.0f));
    }
  } else {
    // Dappled light through leaves, and fireflies in the dark between the trees.
    const float n = fractal_noise(x / 38.0f, y / 38.0f, 91, 4);
    c = mix(c, look.backdrop_pattern, smoothstep(0.45f, 0.75f, n) * 0.8f);
    const float leaf = fractal_noise(x / 9.0f, y / 14.0f, 92, 2);
    if (leaf > 0.72f) c = mix(c, scale(look.backdrop_pattern, 1.3f), 0.4f);
    for (const Vec2& f : fireflies()) {
      const float d2 = (x - f.x) * (x - f.x) + (y - f.y) * (y - f.y);
      if (d2 > 100) continue;
      const float glow = std::exp(-d2 / 9.0f) * 0.9f + std::exp(-d2 / 1.2f) * 0.6f;
      c = add(c, scale(hex(0xD8F070), glow));
    }
  }
  return c;
}

Rgb board_frame_at(const Look& look, Vec2 p, Rgb below) {
  const Vec2 c{(BX0 + BX1) / 2, (BY0 + BY1) / 2};
  const Vec2 board_half{(BX1 - BX0) / 2, (BY1 - BY0) / 2};
  auto ring_sdf = [&](Vec2 q) {
    return sd_round_box(q, c, {board_half.x + L::BAND + RING, board_half.y + L::BAND + RING}, 7);
  };
  const float dring = ring_sdf(p);
  if (dring > 1.0f) return below;
  const float dboard = sd_round_box(p, c, board_half, 0);
  Rgb col;
  if (dboard > L::BAND) {
    // The raised ring, lit from the upper left.
    const Normal n = bevel_normal(dring, gradient(ring_sdf, p), RING, 1.0f);
    const Lighting l = light(n, 20);
    col = mix(look.metal_light, look.metal, 0.45f + 0.3f * (p.y / 600.0f));
    col = add(scale(col, 0.45f + 0.65f * l.diffuse), scale(WHITE, l.specular * 0.4f));
    if (dboard < L::BAND + 1.0f) col = scale(col, 0.75f);  // the ring's inner lip
  } else if (dboard > 0) {
    // The wall, facing the board: lit on the far sides, in shadow on the near ones. Its shading
    // depends only on the side and the depth, so every stretch of a side looks the same (the
    // editor's frame tiles repeat it).
    const Vec2 g = gradient([&](Vec2 q) { return sd_round_box(q, c, board_half, 0); }, p, 0.1f);
    Normal n{-g.x * 0.8f, -g.y * 0.8f, 0.6f};
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = {n.x / len, n.y / len, n.z / len};
    const Lighting l = light(n, 10);
    const float depth = 1.0f - dboard / L::BAND;  // 1 at the board's edge
    col = scale(mix(look.metal, look.metal_dark, 0.35f + 0.45f * depth), 0.35f + 0.9f * l.diffuse);
  } else {
    // The board itself, seen in the menus: a deep well, darker towards its walls.
    const float edge = std::fmin(std::fmin(p.x - BX0, BX1 - p.x), std::fmin(p.y - BY0, BY1 - p.y));
    col = mix(look.well_top, look.well_bottom, (p.y - BY0) / (BY1 - BY0));
    col = scale(col, 0.7f + 0.3f * smoothstep(0.0f, 14.0f, edge));
  }
  return mix(below, col, coverage(dring, 1.0f));
}

Canvas paint_background(const Look& look) {
  Canvas c = make_canvas(800, 600);
  auto shade = [&](float x, float y) {
    const Vec2 p{x, y};
    Rgb col = backdrop_at(look, x, y);
    col = board_frame_at(look, p, col);
    // The name plate under the board, riveted over the frame's lower rim: a recessed window for
    // the level caption, which reads as an unlit display on the screens that show none.
    const Rgba plate = bevelled_rect(p, CAPTION_PLATE.x0, CAPTION_PLATE.y0, CAPTION_PLATE.x1, CAPTION_PLATE.y1,
                                     {scale(look.caption, 1.08f), scale(look.caption, 0.86f), 6, 3, false, 0.0f, 0.4f});
    if (plate.a > 0) col = mix(col, unpremultiply(plate), plate.a);
    const Rgba window = bevelled_rect(p, CAPTION_PLATE.x0 + 11, CAPTION_PLATE.y0 + 5, CAPTION_PLATE.x1 - 11, CAPTION_PLATE.y1 - 5,
                                      {scale(look.caption, 0.8f), scale(look.caption, 0.92f), 4, 2, true, 0.0f, 0.2f});
    if (window.a > 0) col = mix(col, unpremultiply(window), window.a);
    for (const float sx : {CAPTION_PLATE.x0 + 5.5f, CAPTION_PLATE.x1 - 5.5f}) {
      const Vec2 centre{sx, (CAPTION_PLATE.y0 + CAPTION_PLATE.y1) / 2};
      const float ds = sd_circle(p, centre, 2.6f);
      if (ds < 1) {
        const Lighting l = light(bevel_normal(ds, gradient([&](Vec2 q) { return sd_circle(q, centre, 2.6f); }, p), 2.6f), 24);
        col = mix(col, add(scale(look.metal, 0.5f + 0.6f * l.diffuse), scale(WHITE, l.specular * 0.5f)), coverage(ds));
      }
    }
    return opaque(clamp(col));
  };
  // One sample a pixel over the smooth backdrop and board; the edges of the frame, its wall and
  // the caption plate again with four.
  paint(c, 1, shade);
  const int x0 = static_cast<int>(BX0) - L::BAND - static_cast<int>(RING) - 1, y0 = static_cast<int>(BY0) - L::BAND - static_cast<int>(RING) - 1;
  const int x1 = static_cast<int>(BX1) + L::BAND + static_cast<int>(RING) + 1, y1 = static_cast<int>(BY1) + L::BAND + static_cast<int>(RING) + 1;
  const int band = L::BAND + static_cast<int>(RING) + 3;
  paint(c, x0, y0, x1 - x0, band, 2, shade);
  paint(c, x0, y1 - band, x1 - x0, band, 2, shade);
  paint(c, x0, y0, band, y1 - y0, 2, shade);
  paint(c, x1 - band, y0, band, y1 - y0, 2, shade);
  paint(c, static_cast<int>(CAPTION_PLATE.x0) - 2, static_cast<int>(CAPTION_PLATE.y0) - 2,
        static_cast<int>(CAPTION_PLATE.x1 - CAPTION_PLATE.x0) + 4, static_cast<int>(CAPTION_PLATE.y1 - CAPTION_PLATE.y0) + 4, 2, shade);
  return c;
}

Canvas paint_mainbar(const Look& look) {
  Canvas c = make_canvas(L::MAINBAR_W, L::MAINBAR_H);
  paint(c, 2, [&](float x, float y) {
    const Vec2 p{x, y};
    // The bar: brushed metal, darker at its lower edge, where it meets the board's frame.
    Rgb col = mix(look.metal_light, look.metal, clamp01(y / 40.0f));
    col = scale(col, 0.92f + 0.1f * value_noise(x * 0.15f, y * 3.0f, 81));
    if (y < 1.5f) col = mix(col, WHITE, 0.35f);
    if (y > L::MAINBAR_H - 2.5f) col = scale(look.metal_dark, 0.9f);
    // The title slot: sunken, carrying the screen titles, the total score and the bonus text.
    const Rgba slot = bevelled_rect(p, 56, 9, 400, 44,
                                    {scale(look.slot, 0.94f), scale(look.slot, 1.04f), 6, 2.5f, true, 0.0f, 0.2f});
    if (slot.a > 0) col = mix(col, unpremultiply(slot), slot.a);
    // Rivets at the bar's ends.
    for (const Vec2 r : {Vec2{16, 14}, Vec2{16, 32}, Vec2{40, 23}, Vec2{L::MAINBAR_W - 16.0f, 14},
                         Vec2{L::MAINBAR_W - 16.0f, 32}, Vec2{L::MAINBAR_W - 40.0f, 23}}) {
      auto rivet = [r](Vec2 q) { return sd_circle(q, r, 3.0f); };
      const float d = rivet(p);
      if (d < 1) {
        const Lighting l = light(bevel_normal(d, gradient(rivet, p), 3.0f, 1.2f), 28);
        col = mix(col, add(scale(look.metal, 0.45f + 0.7f * l.diffuse), scale(WHITE, l.specular * 0.6f)), coverage(d));
      }
    }
    return opaque(clamp(col));
  });
  return c;
}

// The left column's panels are folders: each body carries its label's tab on its top edge as
// one lit piece, so a tab that shows no label (the editor's) still looks like part of its panel.
// The score and clock tabs are drawn after their panels, from the same shading, so they join them
// without a seam. Screen coordinates.
const Folder SCORE_FOLDER{32, 138, 284, 226, 32, 128, 125};
const Folder TIME_FOLDER{32, 242, 284, 330, 32, 128, 229};
const Folder LOWER_FOLDER{17, 344, 319, 578, 28, 128, 331};
// The part of a tab frame that the tab needs; the rest of it stays transparent.
constexpr float TAB_FRAME_RIGHT = 134, TAB_BODY_ROWS = 8;

Bevel panel_bevel(const Look& look) {
  return {scale(look.panel, 1.12f), scale(look.panel, 0.86f), 7, 4, false, look.theme == Theme::Woodland ? 0.16f : 0.05f,
          0.35f};
}

Rgba folder_at(const Look& look, const Folder& f, Vec2 p) {
  Rgba out = bevelled_shape(p, [&](Vec2 q) { return f.distance(q); }, f.ty0, f.y1, panel_bevel(look));
  if (look.theme == Theme::Woodland && out.a > 0) {
    // Wood grain across the boards of the panel.
    const float g = fractal_noise(p.x * 0.03f, p.y * 0.6f, 95, 3);
    out = opaque(clamp(scale(unpremultiply(out), 0.85f + 0.3f * g)), out.a);
  }
  return out;
}

Canvas paint_little(const Look& look, int frame) {
  Canvas c = make_canvas(L::LITTLE_W, L::LITTLE_H);
  const float ox = L::LITTLE_X, oy = frame == 0 ? L::PANEL_Y : frame == 1 ? L::SCORE_TAB_Y : L::TIME_TAB_Y;
  const Folder& f = frame == 0 ? LOWER_FOLDER : frame == 1 ? SCORE_FOLDER : TIME_FOLDER;
  const int w = frame == 0 ? L::LITTLE_W : static_cast<int>(TAB_FRAME_RIGHT - ox);
  const int h = frame == 0 ? L::LITTLE_H : static_cast<int>(f.y0 - oy + TAB_BODY_ROWS);
  paint(c, 0, 0, w, h, 2,
        [&](float x, float y) { return folder_at(look, f, {x + ox, y + oy}); });
  return c;
}

// The digit window of a score or clock panel, in screen coordinates.
Rgba digit_window(const Look& look, Vec2 p, float y0) {
  const float x0 = L::WINDOW_X, x1 = x0 + L::WINDOW_W;
  y0 += L::WINDOW_TOP;
  const float y1 = y0 + L::WINDOW_H;
  Rgba w = bevelled_rect(p, x0, y0, x1, y1, {look.window_top, look.window_bottom, 4, 2, true, 0, 0.15f});
  if (w.a > 0 && static_cast<int>(p.y) % 2 == 1) w = {w.r * 0.9f, w.g * 0.9f, w.b * 0.9f, w.a};  // scan lines
  return w;
}

Canvas paint_scoretim(const Look& look, int frame) {
  Canvas c = make_canvas(L::SCORETIM_W, L::SCORETIM_H);
  const float ox = frame == 0 ? L::SCORE_PANEL_X : L::TIME_PANEL_X, oy = frame == 0 ? L::SCORE_PANEL_Y : L::TIME_PANEL_Y;
  const Folder& f = frame == 0 ? SCORE_FOLDER : TIME_FOLDER;
  paint(c, 2, [&](float x, float y) {
    const Vec2 p{x + ox, y + oy};
    Rgba out = folder_at(look, f, p);
    out = over(digit_window(look, p, oy), out);
    if (frame == 1) {
      // A small stopwatch in the clock's window, right of the digits.
      const Vec2 w{L::WINDOW_X + L::WINDOW_W - 25.0f, oy + 43};
      const float ring = std::fabs(sd_circle(p, w, 10.5f)) - 1.3f;
      const float hand = std::fmin(sd_segment(p, w, {w.x, w.y - 7}, 1.1f), sd_segment(p, w, {w.x + 5, w.y + 2}, 1.1f));
      const float crown = sd_round_box(p, {w.x, w.y - 14}, {2.5f, 2.0f}, 0.8f);
      const float d = std::fmin(ring, std::fmin(hand, crown));
      const Rgb dim = mix(look.window_bottom, look.accent, 0.45f);
      if (d < 1) out = over(opaque(dim, coverage(d)), out);
    }
    return out;
  });
  return c;
}

// The editor's frame tiles: the 8-pixel band beside the board cut from the background, the rest
// of each tile transparent so that titles and captions under it survive its drawing.
std::vector<Frame> corner_tiles(const Frame& background) {
  struct Tile {
    int x, y, bx, by, bw, bh;  // tile position; band part inside the tile
  };
  const int b = L::BAND, s = L::CELL, x0 = L::FRAME_X, y0 = L::FRAME_Y, x11 = x0 + 11 * s, y13 = y0 + 13 * s;
  const Tile tiles[8] = {
      {x0, y0, s - b, s - b, b, b},      {x0 + s, y0, 0, s - b, s, b},  {x11, y0, 0, s - b, b, b},
      {x0, y0 + s, s - b, 0, b, s},      {x11, y0 + s, 0, 0, b, s},     {x0, y13, s - b, 0, b, b},
      {x0 + s, y13, 0, 0, s, b},         {x11, y13, 0, 0, b, b},
  };
  std::vector<Frame> out;
  for (const Tile& t : tiles) {
    Frame f = make_frame(s, s);
    for (int y = t.by; y < t.by + t.bh; ++y)
      for (int x = t.bx; x < t.bx + t.bw; ++x) f.at(x, y) = background.at(t.x + x, t.y + y);
    out.push_back(f);
  }
  return out;
}

}  // namespace

Frame compose_game_screen(const ScreenSet& s) {
  Frame screen = s.mainpod;
  put_keyed(screen, s.logo, L::LOGO_X, L::LOGO_GAME_Y);
  put_keyed(screen, s.scoretim[0], L::SCORE_PANEL_X, L::SCORE_PANEL_Y);
  put_keyed(screen, s.little[1], L::LITTLE_X, L::SCORE_TAB_Y);
  put_keyed(screen, s.scoretim[1], L::TIME_PANEL_X, L::TIME_PANEL_Y);
  put_keyed(screen, s.little[2], L::LITTLE_X, L::TIME_TAB_Y);
  put_keyed(screen, s.little[0], L::LITTLE_X, L::PANEL_Y);
  put_keyed(screen, s.mainbar, L::MAINBAR_X, 0);
  return screen;
}

ScreenSet make_screen_set(const Look& look, const TrueTypeFont& bold) {
  ScreenSet s;
  s.mainpod = to_frame(paint_background(look));
  s.mainbar = to_frame(paint_mainbar(look), L::MAINBAR_X, 0);
  for (int k = 0; k < 3; ++k) {
    const int y = k == 0 ? L::PANEL_Y : k == 1 ? L::SCORE_TAB_Y : L::TIME_TAB_Y;
    s.little.push_back(to_frame(paint_little(look, k), L::LITTLE_X, y));
  }
  s.scoretim.push_back(to_frame(paint_scoretim(look, 0), L::SCORE_PANEL_X, L::SCORE_PANEL_Y));
  s.scoretim.push_back(to_frame(paint_scoretim(look, 1), L::TIME_PANEL_X, L::TIME_PANEL_Y));
  s.logo = paint_logo(look, bold);
  const Frame screen = compose_game_screen(s);
  s.timeer.push_back(crop(screen, L::SCORE_ERASE_X, L::SCORE_ERASE_Y, L::TIMEER_W, L::TIMEER_H));
  s.timeer.push_back(crop(screen, L::CLOCK_ERASE_X, L::CLOCK_ERASE_Y, L::TIMEER_W, L::TIMEER_H));
  s.bonus = crop(screen, L::BONUS_X, L::BONUS_Y, L::BONUS_W, L::BONUS_H);
  s.menuer = crop(screen, L::MENUER_X, L::MENUER_Y, L::MENUER_W, L::MENUER_H);
  s.corners = corner_tiles(s.mainpod);
  return s;
}

}  // namespace databuild
