// The pictures of the board's cells, at any size (40 for the board, 20 for the level previews):
// floor, wall, the eight block colours with their symbols, the joker, the two machines, and the
// plain tiles panels are laid from.
#pragma once

#include <vector>

#include "tools/databuild/pictures/look.h"
#include "tools/databuild/raster/canvas.h"
#include "tools/databuild/raster/shapes.h"

namespace databuild {

// The symbol each block kind carries, so that colour is never the only difference between kinds.
enum class Symbol { Circle, Triangle, Star, Cross, Diamond, Square, Crescent, Heart, Sparkle };
Symbol symbol_of_kind(int kind);  // kinds 2 .. 9

// A symbol placed at a centre and size, its outline worked out once for the many samples that
// measure it.
struct SymbolShape {
  Symbol symbol;
  Vec2 centre;
  float radius;
  std::vector<Vec2> outline;  // the polygon symbols
};
SymbolShape make_symbol(Symbol s, Vec2 centre, float radius);
float symbol_distance(const SymbolShape& shape, Vec2 p);

Canvas paint_floor(const Look& look, int size);
Canvas paint_wall(const Look& look, int size);
Canvas paint_block(const Look& look, int kind, int size);
Canvas paint_joker(const Look& look, int size, int phase);  // phase 0 .. 3 of its shimmer
Canvas paint_platform(const Look& look, int size, int phase);
Canvas paint_lift(const Look& look, int size, int phase);
// A plain surface tile of the lower-left panel whose texture repeats every `period_y` rows, so
// tiles laid at that step join without a seam.
Canvas paint_panel_tile(const Look& look, int width, int height, int period_y, float shade);

// The colour the cells stand on, for the soft edges of pictures with transparent corners.
Rgb floor_matte(const Look& look);

}  // namespace databuild
