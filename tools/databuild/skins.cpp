// The skin plans. The built-in skin's record is the game's own; the builder draws its pictures to
// suit its colours. Woodland brings warm wood and leaf colours, with fonts that stay bright on
// its darker panels.
#include "tools/databuild/skins.h"

#include "tools/databuild/raster/colour.h"

namespace databuild {

namespace {

assets::SkinRecord woodland_record() {
  assets::SkinRecord r;
  r.name = "Woodland";
  r.image_folder = "Skins\\Woodland\\";
  r.music_folder = "Skins\\Woodland\\";
  // Bright faces 1-6, then their darker edges 7-12: info (leaf green), menu (cream), captions
  // (honey), score (amber), clock (moss) and titles (ivory), each edged in a dark wood or leaf.
  const std::uint32_t faces[6] = {0xB8F07A, 0xFFF2D6, 0xFFD060, 0xFFB030, 0xD0F0A0, 0xFFF8E8};
  const std::uint32_t edges[6] = {0x1E3A10, 0x3A2410, 0x4A2A00, 0x502000, 0x203810, 0x5A3010};
  for (int i = 0; i < 6; ++i) {
    r.font_colours[static_cast<std::size_t>(i)] = to_rgb565(hex(faces[i]));
    r.font_colours[static_cast<std::size_t>(i + 6)] = to_rgb565(hex(edges[i]));
  }
  r.celebration_delay = 806;
  return r;
}

}  // namespace

const std::vector<SkinPlan>& skin_plans() {
  static const std::vector<SkinPlan> plans = {
      {assets::ClassicSkin(), "", Theme::Classic},
      {woodland_record(), "Skins\\woodland.skn", Theme::Woodland},
  };
  return plans;
}

}  // namespace databuild
