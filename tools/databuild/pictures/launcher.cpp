// Launcher pictures. Buttons are bevelled plates drawn over their hot areas' exact rectangles
// (inclusive edges), so the hand cursor appears exactly over what looks clickable.
#include "tools/databuild/pictures/launcher.h"

#include <cmath>

#include "tools/databuild/bytes.h"
#include "tools/databuild/pictures/cells.h"
#include "tools/databuild/pictures/labels.h"
#include "tools/databuild/pictures/layout.h"
#include "tools/databuild/pictures/logo.h"
#include "tools/databuild/pictures/panels.h"

namespace databuild {

namespace L = layout;

const std::vector<HotArea>& launcher_hot_areas() {
  static const std::vector<HotArea> areas = {
      {26, 36, 202, 65, "Play", 0},           {13, 112, 212, 141, "Community", 0},
      {50, 183, 181, 214, "Read me", 0},      {49, 331, 181, 361, "Exit", 0},
      {235, 158, 334, 248, "Play", 1},        {372, 264, 459, 358, "Editor", 1},
      {273, 143, 446, 174, "Message board", 2}, {262, 183, 457, 214, "World hiscores", 2},
      {270, 225, 446, 256, "Best demos", 2},  {261, 267, 456, 298, "Skins", 2},
      {269, 309, 446, 330, "Boards", 2},      {262, 350, 455, 382, "Updates", 2},
  };
  return areas;
}

namespace {

const Rgb WHITE{1, 1, 1};

// A button over the inclusive rectangle (l, t, r, b) of a canvas whose origin is (ox, oy) in
// window coordinates.
void button(Canvas& c, const Look& look, const TrueTypeFont& bold, const HotArea& a, int ox, int oy, float em) {
  const float x0 = static_cast<float>(a.left - ox), y0 = static_cast<float>(a.top - oy);
  const float x1 = static_cast<float>(a.right - ox + 1), y1 = static_cast<float>(a.bottom - oy + 1);
  const Bevel bevel{mix(look.plate_top, look.plate_line, 0.35f), look.plate_bottom, 6, 3, false, 0.0f, 0.5f};
  paint(c, static_cast<int>(x0) - 1, static_cast<int>(y0) - 1, static_cast<int>(x1 - x0) + 2,
        static_cast<int>(y1 - y0) + 2, 3, [&](float x, float y) {
          Rgba b = bevelled_rect({x, y}, x0, y0, x1, y1, bevel);
          // A thin bright rim, so the button's edge is exactly its hot area's edge.
          const float d = sd_round_box({x, y}, {(x0 + x1) / 2, (y0 + y1) / 2}, {(x1 - x0) / 2, (y1 - y0) / 2}, 6);
          if (d > -1.0f && d < 0.5f) b = over(opaque(mix(look.accent, WHITE, 0.2f), 0.8f * coverage(d)), b);
          return b;
        });
  const float h = y1 - y0;
  draw_label(c, bold, a.label, em, (x0 + x1) / 2, y0 + h / 2 + em * 0.36f, hex(0xF4F6FF), hex(0x000000));
}

Rgb window_backdrop(const Look& look, float x, float y) {
  Rgb c = mix(look.backdrop_top, look.backdrop_bottom, y / 400.0f);
  if (std::fmod(x + y, 7.0f) < 1.0f) c = mix(c, look.backdrop_pattern, 0.35f);
  const float glow = 1.0f - clamp01(length(Vec2{x - 360, y - 60}) / 420.0f);
  return mix(c, look.backdrop_pattern, 0.5f * glow * glow);
}

Canvas main_picture(const Look& look, const TrueTypeFont& bold, const TrueTypeFont& regular) {
  Canvas c = make_canvas(L::LAUNCHER_W, L::LAUNCHER_H);
  paint(c, 1, [&](float x, float y) {
    Rgb col = window_backdrop(look, x, y);
    // The button column, a raised panel down the left side.
    const Rgba column = bevelled_rect({x, y}, 4, 4, 219, 396, {look.panel, scale(look.panel, 0.8f), 8, 4, false, 0, 0.3f});
    col = mix(col, unpremultiply(column), column.a);
    // A two-line frame round the borderless window.
    if (x < 1 || y < 1 || x > L::LAUNCHER_W - 1 || y > L::LAUNCHER_H - 1) col = look.metal_dark;
    else if (x < 2 || y < 2 || x > L::LAUNCHER_W - 2 || y > L::LAUNCHER_H - 2) col = look.metal_light;
    return opaque(clamp(col));
  });
  for (const HotArea& a : launcher_hot_areas())
    if (a.panel == 0) button(c, look, bold, a, 0, 0, 17);
  draw_label(c, regular, "Play, or build boards", 11.5f, 112, 86, hex(0xC8D0E8), hex(0x000000));
  // One line, as under the other buttons: a second would crowd the "Read me" button below.
  draw_label(c, regular, "Demos, scores and more online", 11.5f, 112, 162, hex(0xC8D0E8), hex(0x000000));
  draw_label(c, regular, "How to play", 11.5f, 115, 232, hex(0xC8D0E8), hex(0x000000));
  // A few blocks resting above the exit button.
  const int kinds[5] = {2, 4, 7, 5, 9};
  for (int i = 0; i < 5; ++i) composite(c, paint_block(look, kinds[i], 24), 50 + 27 * i, 290 - (i == 2 ? 26 : 0));
  composite(c, paint_joker(look, 24, 0), 50 + 27 * 2, 290);
  // The name above where the panels slide in.
  const std::vector<float> turns = {-0.012f, 0.018f, -0.01f, 0.022f, -0.02f, 0.0f, 0.03f};
  const std::vector<float> lifts = {0, 3, 1, 4, 0, 2, 5};
  const float em = 56, width = text_advance(bold, "Tumblix", em, 0.9f);
  const Lettering word = tumbling_text(bold, "Tumblix", em, L::LAUNCHER_W, 130, 361 - width / 2, 82, turns, lifts, 0.9f);
  Canvas name = make_canvas(L::LAUNCHER_W, 130);
  paint(name, 2, [&](float x, float y) {
    return lettering_surface(word, {x, y}, look.accent_light, look.accent, hex(0xD2561C), hex(0x0C1026), 2.2f, 2, 3);
  });
  composite(c, name, 0, 0);
  draw_label(c, regular, "Start Center", 13, 361, 118, hex(0xDDE4F6), hex(0x000000));
  return c;
}

Canvas panel_base(const Look& look) {
  Canvas c = make_canvas(L::LAUNCHER_PANEL_W, L::LAUNCHER_PANEL_H);
  paint(c, 1, [&](float x, float y) {
    Rgb col = mix(scale(look.panel, 1.15f), scale(look.panel, 0.75f), y / L::LAUNCHER_PANEL_H);
    // Bright top and left edges, dark right. The panel rests on the window's right and bottom
    // edges, so it carries on the window's two-line frame there; its bottom row (repeated by the
    // launcher as the panel slides) is one plain colour.
    const float right = L::LAUNCHER_PANEL_W - x, bottom = L::LAUNCHER_PANEL_H - y;
    if (y < 2) col = look.panel_light;
    else if (x < 2) col = mix(col, look.panel_light, 0.6f);
    else if (right < 5) col = look.panel_dark;
    if (right < 1 || bottom < 1) col = look.metal_dark;
    else if ((right < 2 && y >= 2) || bottom < 2) col = look.metal_light;
    return opaque(clamp(col));
  });
  return c;
}

void text_lines(Canvas& c, const TrueTypeFont& font, std::initializer_list<const char*> lines, float cx, float y) {
  for (const char* l : lines) {
    draw_label(c, font, l, 12, cx, y, hex(0xD8DEF0), hex(0x000000));
    y += 16;
  }
}

Canvas main_panel(const Look& look, const TrueTypeFont& bold, const TrueTypeFont& regular) {
  Canvas c = panel_base(look);
  const int ox = L::LAUNCHER_PANEL_X, oy = L::LAUNCHER_PANEL_Y;
  for (const HotArea& a : launcher_hot_areas())
    if (a.panel == 1) button(c, look, bold, a, ox, oy, 19);
  // Pictures on the two buttons, above their labels and inside their rims: a little pile of three
  // blocks on Play, a wall and a block on Editor.
  constexpr int pile = 14;
  const int play_mid = (235 + 334) / 2 - ox, play_top = 158 - oy + 7;
  composite(c, paint_block(look, 2, pile), play_mid - pile, play_top + pile);
  composite(c, paint_block(look, 7, pile), play_mid, play_top + pile);
  composite(c, paint_block(look, 4, pile), play_mid - pile / 2, play_top);
  composite(c, paint_wall(look, 18), 372 - ox + 25, 264 - oy + 12);
  composite(c, paint_block(look, 5, 18), 372 - ox + 43, 264 - oy + 12);
  text_lines(c, regular, {"Clear the boards,", "beat the clock and", "your best scores."}, 192, 48);
  text_lines(c, regular, {"Build boards of", "your own, test them", "and share them."}, 72, 160);
  return c;
}

Canvas community_panel(const Look& look, const TrueTypeFont& bold) {
  Canvas c = panel_base(look);
  for (const HotArea& a : launcher_hot_areas())
    if (a.panel == 2) button(c, look, bold, a, L::LAUNCHER_PANEL_X, L::LAUNCHER_PANEL_Y, 15);
  return c;
}

Canvas icon(const Look& look, bool launcher) {
  Canvas c = make_canvas(32, 32);
  if (launcher) {
    composite(c, paint_block(look, 2, 15), 1, 16);
    composite(c, paint_block(look, 7, 15), 16, 16);
    composite(c, paint_block(look, 4, 15), 9, 1);
  } else {
    composite(c, paint_joker(look, 30, 0), 1, 1);
  }
  return c;
}

}  // namespace

LauncherPictures make_launcher_pictures(const Look& look, const TrueTypeFont& bold, const TrueTypeFont& regular) {
  return {main_picture(look, bold, regular), main_panel(look, bold, regular), community_panel(look, bold), icon(look, true),
          icon(look, false)};
}

namespace {

void bmp_header(Bytes& b, const Canvas& c, int bits, std::uint32_t data_size, std::uint32_t header_size) {
  b.text("BM");
  b.u32(14 + header_size + data_size);
  b.u32(0);
  b.u32(14 + header_size);
  b.u32(header_size);
  b.i32(c.width);
  b.i32(c.height);  // bottom-up rows
  b.u16(1);
  b.u16(static_cast<std::uint32_t>(bits));
  b.u32(bits == 32 ? 3 : 0);  // BI_BITFIELDS for the icons, BI_RGB otherwise
  b.u32(data_size);
  b.u32(2835), b.u32(2835);  // 72 dots per inch
  b.u32(0), b.u32(0);
}

std::uint8_t byte_of(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); }

}  // namespace

std::vector<std::uint8_t> bmp24(const Canvas& c) {
  const int stride = (c.width * 3 + 3) & ~3;
  Bytes b;
  bmp_header(b, c, 24, static_cast<std::uint32_t>(stride * c.height), 40);
  for (int y = c.height - 1; y >= 0; --y) {
    for (int x = 0; x < c.width; ++x) {
      const Rgb p = unpremultiply(c.at(x, y));
      b.u8(byte_of(p.b)), b.u8(byte_of(p.g)), b.u8(byte_of(p.r));
    }
    b.zeros(static_cast<std::size_t>(stride - c.width * 3));
  }
  return std::move(b.data);
}

std::vector<std::uint8_t> bmp32(const Canvas& c) {
  Bytes b;
  // A BITMAPV4HEADER: the masks name the alpha channel, which plain BI_RGB cannot.
  bmp_header(b, c, 32, static_cast<std::uint32_t>(c.width * c.height * 4), 108);
  b.u32(0x00FF0000), b.u32(0x0000FF00), b.u32(0x000000FF), b.u32(0xFF000000);
  b.text("BGRs");
  b.zeros(36 + 12);  // colour space end points and gamma
  for (int y = c.height - 1; y >= 0; --y)
    for (int x = 0; x < c.width; ++x) {
      const Rgba p = c.at(x, y);
      const Rgb s = unpremultiply(p);
      b.u8(byte_of(s.b)), b.u8(byte_of(s.g)), b.u8(byte_of(s.r)), b.u8(byte_of(p.a));
    }
  return std::move(b.data);
}

}  // namespace databuild
