// The whole data set, step by step, into the current game folder.
#pragma once

#include <filesystem>

namespace databuild {

struct BuildOptions {
  std::filesystem::path source_dir;                                    // the project tree
  std::filesystem::path font_dir = "/usr/share/fonts/truetype/dejavu";  // fonts-dejavu-core
  std::filesystem::path review_dir;  // when set, composed screens of every skin as PNG pictures
};

// The user's manual, copied into "docs\readme.html".
inline constexpr const char* README_SOURCE = "tools/databuild/text/readme.html";

void build_data_set(const BuildOptions& options);

}  // namespace databuild
