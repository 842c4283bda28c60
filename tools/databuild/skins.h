// The skins the builder makes: the built-in "Classic" in "main\", and the further skins that get
// a ".skn" record in "Skins\". Each names its folders and the style its pictures and sounds take.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/sound/effects.h"

namespace databuild {

struct SkinPlan {
  std::string name;          // at most 10 characters
  std::string image_folder;  // ends in a backslash
  std::string music_folder;
  std::string record_file;   // "Skins\x.skn", empty for the built-in skin
  SoundStyle sound;
  std::array<std::uint16_t, 12> font_colours;  // bright 1-6, dark 7-12
  std::uint16_t celebration_delay;
};

const std::vector<SkinPlan>& skin_plans();

}  // namespace databuild
