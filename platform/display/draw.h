// The drawing operations on the back buffer: a frame of an image sheet copied with its colour
// key, or blended at 75 % over what is there. Both record the rectangle they drew and do nothing
// while drawing_enabled is false.
#pragma once

#include <cstdint>

namespace dxsystem {

// Copies the frame with its top-left corner at (x, y); a frame that does not lie wholly inside
// the back buffer is refused (nothing drawn, nothing recorded).
void put_frame_keyed(std::uint32_t slot, std::uint32_t frame, std::int32_t x, std::int32_t y);

using PutFrameProc = void (*)(std::uint32_t slot, std::uint32_t frame, std::int32_t x, std::int32_t y);
// The 75 % blend of the current screen depth, installed by reload_procedures. Source pixels of 0
// leave the destination; the part of the frame outside the back buffer is cut off.
extern PutFrameProc put_frame_blend;
void put_frame_blend16(std::uint32_t slot, std::uint32_t frame, std::int32_t x, std::int32_t y);
void put_frame_blend24(std::uint32_t slot, std::uint32_t frame, std::int32_t x, std::int32_t y);
void put_frame_blend32(std::uint32_t slot, std::uint32_t frame, std::int32_t x, std::int32_t y);

// Installs the blend of that depth (16, 24 or 32); any other depth keeps the current one.
void reload_procedures(std::uint32_t bits);

}  // namespace dxsystem
