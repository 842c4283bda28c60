// The graphics containers of one skin, each written into the skin's image folder.
#pragma once

#include <vector>

#include "tools/databuild/raster/canvas.h"
#include "tools/databuild/pictures/look.h"
#include "tools/databuild/skins.h"

namespace databuild {

// The board-sized paintings the board and the palette share, made once.
struct CellCanvases {
  Canvas wall, floor, joker, platform, lift;
  std::vector<Canvas> blocks;  // kinds 2 .. 9
};
CellCanvases paint_cells(const Look& look);

// "blocks.gad", "p_blocks.gad" and "blocks_d.gad": the cells at board, preview and palette size.
std::vector<Frame> board_cells(const Look& look, const CellCanvases& cells);
std::vector<Frame> preview_cells(const Look& look);
std::vector<Frame> palette_cells(const Look& look, const CellCanvases& cells);

}  // namespace databuild
