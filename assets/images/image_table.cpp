// The image lists (see image_table.h).
#include "assets/images/image_table.h"

#include "assets/skins/skin_record.h"

namespace assets {

constinit const std::array<ImageFile, 23> GAME_IMAGE_FILES{{
    {"blocks.gad"},         // 1
    {"cursor.gad"},         // 2
    {"mainpod.gad"},        // 3
    {"puzfont.gad", false, 1},  // 4
    {"puzstar.gad"},        // 5
    {"little.gad"},         // 6
    {"mainbar.gad"},        // 7
    {"puzfont.gad", false, 2},  // 8
    {"tumblix.gad"},        // 9
    {"scoretim.gad"},       // 10
    {"mmenucur.gad"},       // 11
    {"bmenucur.gad"},       // 12
    {"p_blocks.gad"},       // 13
    {"puzfont.gad", false, 3},  // 14
    {"puzfont.gad", false, 4},  // 15
    {"puzfont.gad", false, 5},  // 16
    {"main\\mouse.gad", true},  // 17: the pointer is the same in every skin
    {"puzfont.gad", false, 6},  // 18
    {"bonus.gad"},          // 19
    {"menuer.gad"},         // 20
    {"timeer.gad"},         // 21
    {"midcur.gad"},         // 22
    {"smalcur.gad"},        // 23
}};

namespace {
// The editor shows the game's pictures 1 to 19 from "main\" (its folder, so the pointer's fixed
// path names the same file), then two of its own.
constexpr std::array<ImageFile, 21> editor_files(const std::array<ImageFile, 23>& game) {
  std::array<ImageFile, 21> files{};
  for (std::size_t i = 0; i < 19; ++i) files[i] = game[i];
  files[19] = {"blocks_d.gad"};  // 20: the tool palette
  files[20] = {"corners.gad"};   // 21: the board frame
  return files;
}
}  // namespace

const std::array<ImageFile, 21> EDITOR_IMAGE_FILES = editor_files(GAME_IMAGE_FILES);

// Bright colours of images 4, 8, 14, 15, 16, 18, then their dark colours.
const std::array<std::uint16_t, 12> EDITOR_FONT_COLOURS{
    0x03E0, PercentColour(90, 90, 90), PercentColour(10, 10, 10), 0x7B23, 0x1B23, 0x526E,
    0x67EC, 0x9180, 0xFFF2, 0xFE46, 0x3646, 0xFCAC};

}  // namespace assets
