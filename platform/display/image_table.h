// The image table: 500 slots, each an image sheet holding every frame of one picture in the
// screen's format, laid out in a near-square grid. Slot 0 stands for no image. Sheets are rebuilt
// through image_reload_handler after their surfaces were lost or the screen depth changed.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/display/blit.h"
#include "platform/host/surface.h"

namespace dxsystem {

inline constexpr std::uint8_t IMG_SYSMEM = 1;
inline constexpr std::uint8_t IMG_COLORKEY = 4;
inline constexpr std::uint32_t IMAGE_SLOTS = 500;
// Images numbered from here on are never rebuilt by check_image_list.
inline constexpr std::uint32_t FIRST_UNRELOADED_IMAGE = 4005;

struct ImageSlot {
  std::uint32_t number = 0;  // the caller's number; 0: slot free
  std::uint16_t width = 0;   // frame size
  std::uint16_t height = 0;
  std::uint16_t columns = 0;
  std::uint16_t rows = 0;
  std::uint16_t frames = 0;
  host::Surface* sheet = nullptr;
  std::uint8_t flags = 0;
  std::uint8_t* pixels = nullptr;  // the sheet's first pixel, from its lock at creation
  std::uint32_t pitch = 0;
  KeyedRuns runs;  // keyed sheets: the opaque runs of every frame
};

// Slots 1..500; element 0 is never used.
extern std::array<ImageSlot, IMAGE_SLOTS + 1> image_table;

// The pixel depth changed: check_image_list rebuilds every image.
extern bool dd_release;

struct SheetLayout {
  std::uint16_t columns = 0;
  std::uint16_t rows = 0;
};
SheetLayout sheet_layout(std::uint32_t frames);

// Turns an unpacked graphics container (frame width, height and count, 16-bit each, then the
// frames' RGB565 pixels) into a sheet in the screen's format. Returns the slot, or 0 when no
// sheet was made (no free slot, a surface failure, an unusable screen depth, a block shorter than
// its header says); the slot then stays free.
std::uint32_t create_image(std::span<const std::uint8_t> block, std::uint8_t flags, std::uint32_t key,
                           std::uint32_t number);
// Releases the slot's sheet and frees the slot; nothing for slot 0 or a free slot.
void free_image(std::uint32_t slot);
// Releases every sheet and empties the table (shutdown).
void free_all_images();
// The slot when it holds a sheet, else nullptr.
const ImageSlot* image_slot(std::uint32_t slot);

// After a restore: rebuilds lost sheets, or every sheet when dd_release is set (images numbered
// 4005 and up excepted), through image_reload_handler.
void check_image_list();

}  // namespace dxsystem
