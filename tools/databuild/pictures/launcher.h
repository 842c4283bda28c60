// The launcher's pictures: the start window's background "MAIN" with its four buttons, the two
// sliding panels "MAIN_R" and "COMMUN_R", and the icons "TSC" (launcher) and "TUMBLIX" (the
// game's tray icon). Every button lies exactly on its hot area of the start window.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/databuild/pictures/look.h"
#include "tools/databuild/raster/canvas.h"
#include "tools/databuild/raster/truetype.h"

namespace databuild {

// A hot area of the start window, inclusive edges, in window coordinates.
struct HotArea {
  int left, top, right, bottom;
  const char* label;
  int panel;  // 0 any, 1 main, 2 community
};
const std::vector<HotArea>& launcher_hot_areas();

struct LauncherPictures {
  Canvas main, main_panel, community_panel, tsc, tumblix;
};
LauncherPictures make_launcher_pictures(const Look& look, const TrueTypeFont& bold, const TrueTypeFont& regular);

// Windows bitmaps: 24-bit for the pictures, 32-bit with alpha for the icons.
std::vector<std::uint8_t> bmp24(const Canvas& c);
std::vector<std::uint8_t> bmp32(const Canvas& c);

}  // namespace databuild
