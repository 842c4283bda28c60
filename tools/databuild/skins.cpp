// The skin plans. The built-in skin's colours and delay are the game's own (its record is built
// into the game); the builder draws its pictures to suit them.
#include "tools/databuild/skins.h"

namespace databuild {

const std::vector<SkinPlan>& skin_plans() {
  static const std::vector<SkinPlan> plans = {
      {"Classic", "main\\", "Main\\", "", SoundStyle::Classic,
       {0x03E0, 0xDF1B, 0x18C3, 0x7B23, 0x1B23, 0x526E, 0x67EC, 0x9180, 0xFFF2, 0xFE46, 0x3646, 0xFCAC}, 806},
      {"Woodland", "Skins\\Woodland\\", "Skins\\Woodland\\", "Skins\\woodland.skn", SoundStyle::Woodland,
       {0xFFDA, 0xFFFB, 0xFF9A, 0xFEE0, 0xCFF5, 0xFFFF, 0x2983, 0x4980, 0x6102, 0x8200, 0x1A45, 0x7800}, 806},
  };
  return plans;
}

}  // namespace databuild
