// The look of a skin: its palette and the few style choices its painters make. One look per
// theme keeps every picture of a skin in one family (the same light, the same materials).
#pragma once

#include <array>

#include "tools/databuild/raster/colour.h"
#include "tools/databuild/skins.h"

namespace databuild {

struct Look {
  Theme theme;
  std::array<Rgb, 8> block;  // kinds 2 .. 9
  Rgb floor, floor_dark, floor_light;
  Rgb wall, wall_light, wall_dark;
  Rgb metal, metal_light, metal_dark;  // frames, rims, machines
  Rgb backdrop_top, backdrop_bottom, backdrop_pattern;
  Rgb well_top, well_bottom;           // the board area when text pages stand on it
  Rgb panel, panel_light, panel_dark;  // panel bodies of the left column
  Rgb tab;
  Rgb window_top, window_bottom;       // digit windows
  Rgb plate_top, plate_bottom, plate_line;
  Rgb slot;                            // the title strip of the top bar
  Rgb caption;                         // the plate under the level caption
  Rgb accent, accent_light;            // free cursors and selectors
  Rgb hold, hold_light;                // the cursor holding a block
  Rgb hazard;                          // the stripes of the machines
  bool gem_blocks;                     // round gems instead of glass tiles
  bool stone_walls;                    // stone bricks instead of steel plates
};

const Look& look_of(Theme theme);

}  // namespace databuild
