// The skins the builder makes: the built-in "Classic" in "main\", and the further skins that get
// a ".skn" record in "Skins\". Each pairs its record with the theme its pictures, sounds and
// music are made in.
#pragma once

#include <string>
#include <vector>

#include "assets/skins/skin_record.h"

namespace databuild {

enum class Theme { Classic, Woodland };

struct SkinPlan {
  assets::SkinRecord record;
  std::string record_file;  // "Skins\x.skn"; empty for the built-in skin, whose record is the game's
  Theme theme;
};

const std::vector<SkinPlan>& skin_plans();

}  // namespace databuild
