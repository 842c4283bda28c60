// The pictures of a library: the handle (surface slot) of every image number, the glyph width
// table number of every font image, and their loading, reloading and release. The game's set
// reads the current skin's folder and colours and includes one preview per skin; the editor's set
// reads "main\" with its own colours. Both go through one loader.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "assets/images/image_table.h"
#include "assets/skins/skins.h"

namespace assets {

struct ImageSet {
  std::span<const ImageFile> files;  // numbers 1 .. files.size()
  bool with_previews = false;        // numbers 51 .. 50 + skin count: the skin previews
  std::string_view (*folder)();      // the image folder the files are read from
  std::uint16_t (*font_colour)(int colour);  // colours 1..12 of the font pairs

  std::array<std::uint32_t, 256> handle{};       // slot of image n, 0 = none
  std::array<std::uint16_t, 256> glyph_table{};  // glyph width table number of image n
  std::array<std::uint32_t, MAX_SKINS + 1> preview{};  // entry s + 1: preview of skin s
};

extern ImageSet game_images;
extern ImageSet editor_images;

// Loads one image of the set, or with 255 the whole set (1 upwards, then the previews); other
// numbers do nothing. Whatever the number held before is released first, so a reload or a skin
// change never leaves surfaces behind; the whole set keeps the mouse pointer's surface, which
// the same file in every skin would only replace. A container that cannot be read ends the
// program (IoError); one that the platform cannot make a surface of leaves the handle 0.
void LoadImageOf(ImageSet& set, std::uint32_t number);
// Releases every image and preview of the set and clears their handles.
void FreeAllImagesOf(ImageSet& set);
// The slot of an image number of the set (images and previews), 0 when none.
std::uint32_t ImageSlotOf(const ImageSet& set, std::uint32_t number);

// The game's set, with the names the game uses; LoadImage is what the platform's
// image_reload_handler calls.
void LoadImage(std::uint32_t number);
void FreeAllImages();
// Stores LoadImage in image_reload_handler.
void RegisterImageReload();

// The editor's set.
void LoadEditorImage(std::uint32_t number);
void FreeAllEditorImages();
void RegisterEditorImageReload();

}  // namespace assets
