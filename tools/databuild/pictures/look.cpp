// The two looks. Classic: night-blue steel and glass, amber light. Woodland: forest greens,
// carved wood, stone and polished gems, golden light. Block colours stand apart in lightness as
// well as hue, so that they stay apart in greyscale and for red-green colour blindness: from
// dark to light purple, red, green, blue, orange, pink, cyan, yellow, with red and blue, green
// and pink, orange and cyan, purple and blue at least 11 steps of lightness (CIE L*) apart.
// Every kind also has its own symbol.
#include "tools/databuild/pictures/look.h"

namespace databuild {

namespace {

Look classic() {
  Look l{};
  l.theme = Theme::Classic;
  l.block = {hex(0xC8242E), hex(0xF28C1E), hex(0xFFE94A), hex(0x2E9A3C),
             hex(0x6FF0F0), hex(0x4A9BFF), hex(0x6B2CB8), hex(0xFF9AD2)};
  l.floor = hex(0x1B2247), l.floor_dark = hex(0x0E1330), l.floor_light = hex(0x2C3668);
  l.wall = hex(0x56698F), l.wall_light = hex(0xB4C3E0), l.wall_dark = hex(0x222B45);
  l.metal = hex(0x6A7CA3), l.metal_light = hex(0xC3D0EA), l.metal_dark = hex(0x222A44);
  l.backdrop_top = hex(0x18214C), l.backdrop_bottom = hex(0x0A0F2A), l.backdrop_pattern = hex(0x26316A);
  l.well_top = hex(0x10173A), l.well_bottom = hex(0x0A0F28);
  l.panel = hex(0x2A365E), l.panel_light = hex(0x5F719C), l.panel_dark = hex(0x121933);
  l.tab = hex(0x1B2447);
  l.window_top = hex(0x0A1424), l.window_bottom = hex(0x0F2032);
  l.plate_top = hex(0x2B3C6C), l.plate_bottom = hex(0x1C2850), l.plate_line = hex(0x6C86C4);
  l.slot = hex(0xB9C6DE);
  l.caption = hex(0xB4C1DA);
  l.accent = hex(0xFFB23A), l.accent_light = hex(0xFFE7A8);
  l.hold = hex(0x42E0FF), l.hold_light = hex(0xD2F8FF);
  l.hazard = hex(0xF7C21E);
  l.gem_blocks = false;
  l.stone_walls = false;
  return l;
}

Look woodland() {
  Look l{};
  l.theme = Theme::Woodland;
  l.block = {hex(0xC23036), hex(0xEE8A2A), hex(0xF7DC50), hex(0x3E9A3A),
             hex(0x7CF2E2), hex(0x4F92F0), hex(0x7438B8), hex(0xE886BA)};
  l.floor = hex(0x2E2418), l.floor_dark = hex(0x1A140C), l.floor_light = hex(0x4A3A26);
  l.wall = hex(0x7C7668), l.wall_light = hex(0xCFC6AE), l.wall_dark = hex(0x34302A);
  l.metal = hex(0xA97A3E), l.metal_light = hex(0xF0CD8A), l.metal_dark = hex(0x4A3012);
  l.backdrop_top = hex(0x1C3420), l.backdrop_bottom = hex(0x0C1A10), l.backdrop_pattern = hex(0x2C4A2C);
  l.well_top = hex(0x1A2616), l.well_bottom = hex(0x10180E);
  l.panel = hex(0x5A3C22), l.panel_light = hex(0x9A7044), l.panel_dark = hex(0x2A1A0C);
  l.tab = hex(0x3E2814);
  l.window_top = hex(0x1A120A), l.window_bottom = hex(0x261A0E);
  l.plate_top = hex(0x4A3420), l.plate_bottom = hex(0x35240F), l.plate_line = hex(0xC49A5A);
  l.slot = hex(0x3A2612);
  l.caption = hex(0x3E2A16);
  l.accent = hex(0xFFD24A), l.accent_light = hex(0xFFF3C0);
  l.hold = hex(0x9CF06A), l.hold_light = hex(0xE6FFD0);
  l.hazard = hex(0xE8B040);
  l.gem_blocks = true;
  l.stone_walls = true;
  return l;
}

}  // namespace

const Look& look_of(Theme theme) {
  static const Look c = classic(), w = woodland();
  return theme == Theme::Classic ? c : w;
}

}  // namespace databuild
