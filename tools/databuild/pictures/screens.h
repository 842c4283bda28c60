// The pictures the screens are built from: the background with the board's frame, the top bar,
// the left column's panels and tabs, the logo, and the pictures cut from the finished screen that
// the game uses as erasers (digit windows, the title strip, the menu column, the editor's frame
// tiles).
#pragma once

#include <vector>

#include "tools/databuild/pictures/look.h"
#include "tools/databuild/raster/canvas.h"
#include "tools/databuild/raster/truetype.h"

namespace databuild {

struct ScreenSet {
  Frame mainpod;                 // "mainpod.gad" 800 x 600
  Frame mainbar;                 // "mainbar.gad"
  std::vector<Frame> little;     // "little.gad": panel, score tab, clock tab
  std::vector<Frame> scoretim;   // "scoretim.gad": score panel, clock panel
  Frame logo;                    // "tumblix.gad"
  std::vector<Frame> timeer;     // "timeer.gad"
  Frame bonus;                   // "bonus.gad"
  Frame menuer;                  // "menuer.gad"
  std::vector<Frame> corners;    // "corners.gad"
};

ScreenSet make_screen_set(const Look& look, const TrueTypeFont& bold);

// The game screen's fixed panels drawn as the game draws them in live play (without texts).
Frame compose_game_screen(const ScreenSet& s);

}  // namespace databuild
