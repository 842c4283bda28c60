// The hit test of the hot areas.
#include "launcher/hot_areas.h"

namespace launcher {

int HotAreaAt(std::int32_t x, std::int32_t y, std::uint8_t panel) {
  int found = 0;
  for (std::size_t i = 0; i < HOT_AREAS.size(); ++i) {
    const HotArea& a = HOT_AREAS[i];
    if ((a.panel == ANY_PANEL || a.panel == panel) && x >= a.left && x <= a.right && y >= a.top && y <= a.bottom)
      found = static_cast<int>(i) + 1;
  }
  return found;
}

}  // namespace launcher
