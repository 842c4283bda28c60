// Plates, selectors, cursors, the mouse pointer and the particles.
#pragma once

#include <vector>

#include "tools/databuild/pictures/look.h"
#include "tools/databuild/raster/canvas.h"

namespace databuild {

std::vector<Frame> list_plates(const Look& look);    // "bmenucur.gad": selector 0-3, plate 4
std::vector<Frame> menu_cursor(const Look& look);    // "mmenucur.gad"
std::vector<Frame> middle_cursor(const Look& look);  // "midcur.gad"
std::vector<Frame> small_cursor(const Look& look);   // "smalcur.gad"
std::vector<Frame> board_cursor(const Look& look);   // "cursor.gad": free 0-3, holding 4-7, 8-11, marker 12-15
Frame mouse_pointer(const Look& look);               // "mouse.gad"
std::vector<Frame> particles(const Look& look);      // "puzstar.gad": four groups of eight

}  // namespace databuild
