// The two text files, compiled from their sources in the project.
#pragma once

#include <filesystem>
#include <string>

namespace databuild {

inline constexpr const char* GAME_TEXT_SOURCE = "tools/databuild/text/game_text.txt";
inline constexpr const char* EDITOR_TEXT_SOURCE = "tools/databuild/text/editor_text.txt";

std::string game_text(const std::filesystem::path& source_dir);
std::string editor_text(const std::filesystem::path& source_dir);
void build_text_files(const std::filesystem::path& source_dir);

}  // namespace databuild
