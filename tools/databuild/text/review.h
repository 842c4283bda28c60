// Pictures of every text page drawn on its screen, for the builder's --review option.
#pragma once

#include <filesystem>
#include <string>

#include "tools/databuild/pictures/mock.h"

namespace databuild {

void review_text_pages(const SkinPictures& p, const std::string& game_text, const std::string& editor_text,
                       const std::filesystem::path& dir);

}  // namespace databuild
