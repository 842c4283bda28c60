// The fixed lists of pictures the two libraries load: for every image number its container file,
// whether the file's path is fixed or relative to the set's image folder, and which pair of font
// colours recolours it. The game's list follows the current skin; the editor's always reads
// "main\" with colours of its own.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace assets {

struct ImageFile {
  std::string_view file;     // appended to the image folder, or the whole path when `fixed`
  bool fixed = false;        // a path relative to the game folder, whatever the folder
  std::uint8_t font_pair = 0;  // 1..6: recoloured with colours pair and pair + 6; 0: as stored
};

// Image numbers.
inline constexpr std::uint8_t IMAGE_ALL = 255;
inline constexpr std::uint8_t IMAGE_MOUSE = 17;
inline constexpr std::uint8_t FIRST_PREVIEW_IMAGE = 51;
inline constexpr std::string_view PREVIEW_FILE = "skin.gad";

// Game images 1 .. 23, index number − 1.
extern const std::array<ImageFile, 23> GAME_IMAGE_FILES;
// Editor images 1 .. 21, index number − 1.
extern const std::array<ImageFile, 21> EDITOR_IMAGE_FILES;

// The editor's fixed look: its folder and the twelve font colours its pairs are taken from.
inline constexpr std::string_view EDITOR_IMAGE_FOLDER = "main\\";
extern const std::array<std::uint16_t, 12> EDITOR_FONT_COLOURS;

}  // namespace assets
