// Image loading (see images.h).
#include "assets/images/images.h"

#include <string>
#include <vector>

#include "assets/images/container.h"
#include "assets/images/font_recolour.h"
#include "assets/text/glyph_widths.h"
#include "platform/display/image_table.h"
#include "platform/system/dx_state.h"

namespace assets {
namespace {

constexpr std::uint8_t IMAGE_FLAGS = dxsystem::IMG_SYSMEM | dxsystem::IMG_COLORKEY;

std::string_view skin_folder() { return CurrentSkin().image_folder; }
std::uint16_t skin_colour(int colour) { return CurrentSkin().font_colours[static_cast<std::size_t>(colour - 1)]; }

std::string_view editor_folder() { return EDITOR_IMAGE_FOLDER; }
std::uint16_t editor_colour(int colour) { return EDITOR_FONT_COLOURS[static_cast<std::size_t>(colour - 1)]; }

// The slot when it still holds image `number`: a handle is only released while its slot is the
// image's own, never after the platform has given the slot to another picture.
bool holds(std::uint32_t slot, std::uint32_t number) {
  const dxsystem::ImageSlot* s = dxsystem::image_slot(slot);
  return s != nullptr && s->number == number;
}

void release(std::uint32_t& slot, std::uint32_t number) {
  if (holds(slot, number)) dxsystem::free_image(slot);
  slot = 0;
}

// Reads a container and makes its surface; `pair` recolours it as a font first.
std::uint32_t make_image(const std::string& path, std::uint8_t pair, const ImageSet& set, std::uint32_t number) {
  const std::vector<std::uint8_t> block = LoadContainerBlock(path);
  if (pair == 0) return dxsystem::create_image(block, IMAGE_FLAGS, TRANSPARENT_PIXEL, number);
  const std::vector<std::uint8_t> font = RecolourFont(block, set.font_colour(pair), set.font_colour(pair + 6));
  return dxsystem::create_image(font, IMAGE_FLAGS, TRANSPARENT_PIXEL, number);
}

void load_file_image(ImageSet& set, std::uint32_t n) {
  const ImageFile& f = set.files[n - 1];
  release(set.handle[n], n);
  const std::string path = f.fixed ? std::string(f.file) : std::string(set.folder()) + std::string(f.file);
  set.handle[n] = make_image(path, f.font_pair, set, n);
  if (f.font_pair != 0) set.glyph_table[n] = GLYPH_WIDTH_TABLE_1;
}

void load_preview(ImageSet& set, std::uint32_t n) {
  const std::size_t s = n - FIRST_PREVIEW_IMAGE;
  release(set.preview[s + 1], n);
  set.preview[s + 1] = make_image(skins[s].image_folder + std::string(PREVIEW_FILE), 0, set, n);
}

// One past the last preview number of the skins found.
std::uint32_t previews_end() { return std::uint32_t{FIRST_PREVIEW_IMAGE} + skin_count; }

bool is_preview(const ImageSet& set, std::uint32_t n) {
  return set.with_previews && n >= FIRST_PREVIEW_IMAGE && n < previews_end();
}

}  // namespace

ImageSet game_images{GAME_IMAGE_FILES, true, skin_folder, skin_colour};
ImageSet editor_images{EDITOR_IMAGE_FILES, false, editor_folder, editor_colour};

void LoadImageOf(ImageSet& set, std::uint32_t number) {
  if (number >= 1 && number <= set.files.size()) {
    load_file_image(set, number);
  } else if (number == IMAGE_ALL) {
    for (std::uint32_t n = 1; n <= set.files.size(); ++n) {
      // The pointer's file is the same in every skin, and the platform's pointer keeps the slot
      // it was given at start-up: a loaded pointer stays.
      if (n == IMAGE_MOUSE && holds(set.handle[n], n)) continue;
      load_file_image(set, n);
    }
    if (set.with_previews)
      for (std::uint32_t n = FIRST_PREVIEW_IMAGE; n < previews_end(); ++n) load_preview(set, n);
  } else if (is_preview(set, number)) {
    load_preview(set, number);
  }
}

void FreeAllImagesOf(ImageSet& set) {
  for (std::uint32_t n = 1; n <= set.files.size(); ++n) release(set.handle[n], n);
  for (std::size_t s = 1; s < set.preview.size(); ++s)
    release(set.preview[s], static_cast<std::uint32_t>(FIRST_PREVIEW_IMAGE + s - 1));
}

std::uint32_t ImageSlotOf(const ImageSet& set, std::uint32_t number) {
  if (is_preview(set, number)) return set.preview[number - FIRST_PREVIEW_IMAGE + 1];
  return number < set.handle.size() ? set.handle[number] : 0;
}

void LoadImage(std::uint32_t number) { LoadImageOf(game_images, number); }
void FreeAllImages() { FreeAllImagesOf(game_images); }
void RegisterImageReload() { dxsystem::image_reload_handler = LoadImage; }

void LoadEditorImage(std::uint32_t number) { LoadImageOf(editor_images, number); }
void FreeAllEditorImages() { FreeAllImagesOf(editor_images); }
void RegisterEditorImageReload() { dxsystem::image_reload_handler = LoadEditorImage; }

}  // namespace assets
