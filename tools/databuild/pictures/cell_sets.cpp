// The three cell containers. Frame numbers follow the game: "blocks.gad" by image frame of the
// cell records (wall 0, floor 1, kinds 2 .. 9, platform 10, lift 11, the joker's shimmer 13 .. 16,
// the machines' spare animation 34 .. 41), "p_blocks.gad" and "blocks_d.gad" by the editor's
// frame of each cell code (joker 13, and 12 for the joker in the game's preview).
#include "tools/databuild/pictures/cells.h"
#include "tools/databuild/pictures/containers.h"
#include "tools/databuild/pictures/layout.h"

namespace databuild {

namespace {

Frame cell_frame(const Canvas& c, const Look& look) { return to_frame(c, 0, 0, 0.5f, floor_matte(look)); }

}  // namespace

CellCanvases paint_cells(const Look& look) {
  const int s = layout::CELL;
  CellCanvases c{paint_wall(look, s), paint_floor(look, s), paint_joker(look, s, 0), paint_platform(look, s, 0),
                 paint_lift(look, s, 0), {}};
  for (int kind = 2; kind <= 9; ++kind) c.blocks.push_back(paint_block(look, kind, s));
  return c;
}

std::vector<Frame> board_cells(const Look& look, const CellCanvases& cells) {
  const int s = layout::CELL;
  std::vector<Frame> f(42);
  const Frame floor = cell_frame(cells.floor, look);
  for (auto& x : f) x = floor;
  f[0] = cell_frame(cells.wall, look);
  for (int kind = 2; kind <= 9; ++kind) f[static_cast<std::size_t>(kind)] = cell_frame(cells.blocks[static_cast<std::size_t>(kind - 2)], look);
  f[10] = cell_frame(cells.platform, look);
  f[11] = cell_frame(cells.lift, look);
  // The test play's counter panel lays this tile every 34 rows.
  f[12] = to_frame(paint_panel_tile(look, s, s, layout::COUNTER_TILE_STEP_Y, 0.8f), 0, 0);
  f[13] = cell_frame(cells.joker, look);
  f[34] = f[10];
  f[38] = f[11];
  for (int p = 1; p < 4; ++p) {
    f[static_cast<std::size_t>(13 + p)] = cell_frame(paint_joker(look, s, p), look);
    f[static_cast<std::size_t>(34 + p)] = cell_frame(paint_platform(look, s, p), look);
    f[static_cast<std::size_t>(38 + p)] = cell_frame(paint_lift(look, s, p), look);
  }
  return f;
}

std::vector<Frame> preview_cells(const Look& look) {
  const int s = layout::SMALL_CELL;
  std::vector<Frame> f(14);
  f[0] = cell_frame(paint_wall(look, s), look);
  f[1] = cell_frame(paint_floor(look, s), look);
  for (int kind = 2; kind <= 9; ++kind) f[static_cast<std::size_t>(kind)] = cell_frame(paint_block(look, kind, s), look);
  f[10] = cell_frame(paint_platform(look, s, 0), look);
  f[11] = cell_frame(paint_lift(look, s, 0), look);
  f[12] = f[13] = cell_frame(paint_joker(look, s, 0), look);
  return f;
}

std::vector<Frame> palette_cells(const Look& look, const CellCanvases& cells) {
  const int s = layout::CELL;
  // The tray under the tools, as the editor lays it: 6 x 6 tiles at 40 x 30 steps.
  const Canvas tile = paint_panel_tile(look, s, s, layout::PALETTE_STEP_Y, 0.7f);
  Canvas tray = make_canvas(6 * 40, 5 * 30 + 40);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) composite(tray, tile, 40 * i, 30 * j);
  std::vector<Frame> f(14);
  f[12] = to_frame(tile);
  // Each tool has one place in the palette; its frame is the tool laid on the tray there, with a
  // shadow, so it needs no soft edge against an unknown background.
  for (int code = 0; code < 12; ++code) {
    const int frame = code == 1 ? 13 : code;
    const Canvas& pic = code == 0    ? cells.wall
                        : code == 1  ? cells.joker
                        : code == 10 ? cells.platform
                        : code == 11 ? cells.lift
                                     : cells.blocks[static_cast<std::size_t>(code - 2)];
    const int tx = 69 + 55 * (code % 4) - layout::PALETTE_X, ty = 390 + 56 * (code / 4) - layout::PALETTE_Y;
    Canvas spot = crop(tray, tx, ty, s, s);
    Canvas shadow = make_canvas(s, s);
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x)
        if (x >= 2 && y >= 2) shadow.at(x, y) = Rgba{0, 0, 0, pic.at(x - 2, y - 2).a * 0.5f};
    composite(spot, shadow, 0, 0);
    composite(spot, pic, 0, 0);
    f[static_cast<std::size_t>(frame)] = to_frame(spot, layout::PALETTE_X + tx, layout::PALETTE_Y + ty);
  }
  f[1] = to_frame(cells.floor);
  return f;
}

}  // namespace databuild
