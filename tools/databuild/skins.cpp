// The skin plans. The built-in skin's record is the game's own; the builder draws its pictures to
// suit its colours. Woodland brings warm wood and leaf colours, with fonts that stay bright on
// its darker panels.
#include "tools/databuild/skins.h"

namespace databuild {

namespace {

assets::SkinRecord woodland_record() {
  assets::SkinRecord r;
  r.name = "Woodland";
  r.image_folder = "Skins\\Woodland\\";
  r.music_folder = "Skins\\Woodland\\";
  // Bright faces 1-6, then their darker edges 7-12: info (leaf green), menu (cream), captions
  // (honey), score (amber), clock (moss) and titles (ivory).
  r.font_colours = {0xAFEC, 0xFFBA, 0xFEA8, 0xFE20, 0xCF8E, 0xFFDC,
                    0x1A02, 0x3920, 0x5180, 0x6920, 0x1A43, 0x4100};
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
