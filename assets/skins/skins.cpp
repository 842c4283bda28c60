// The skin table and its start-up search (see skins.h).
#include "assets/skins/skins.h"

#include <string>

#include "assets/files/game_folder.h"
#include "platform/bootlog/boot_log.h"

namespace assets {

// Only entry 0 is filled at start; the others are empty records until LoadSkins reaches them,
// which is why readers must respect skin_count.
std::array<SkinRecord, MAX_SKINS> skins{ClassicSkin()};
std::uint16_t skin_count = 1;
std::uint16_t current_skin = 0;

void LoadSkins() {
  skin_count = 1;
  skins[0] = ClassicSkin();
  const std::vector<std::string> found = find_files(SKIN_SEARCH);
  for (const std::string& file : found) {
    if (skin_count == MAX_SKINS) {
      // One table entry belongs to the built-in skin, so 103 files found log 3.
      dxsystem::log_value("skins beyond the table, not loaded - ",
                          static_cast<std::int64_t>(found.size()) - (MAX_SKINS - 1));
      break;
    }
    // The count rises only after the load returns, so a throwing file never counts as a valid
    // record.
    skins[skin_count] = LoadSkinFile("Skins\\" + file);
    ++skin_count;
  }
  if (current_skin >= skin_count) {
    dxsystem::log_value("stored skin not found, using Classic - ", current_skin);
    current_skin = 0;
  }
}

const SkinRecord& CurrentSkin() {
  return current_skin < skin_count ? skins[current_skin] : skins[0];
}

}  // namespace assets
