// Fuzz target for the bitmap reader (the launcher's pictures, the windows' icons): any bytes are
// refused or decoded, and a decoded picture has exactly its width times height pixels.
#include <cstdint>
#include <cstdlib>

#include "assets/files/io_error.h"
#include "platform/host/bitmap_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const dxsystem::host::Bitmap b = dxsystem::host::decode_bitmap(std::span(data, size), "fuzz.bmp");
    if (b.width <= 0 || b.height <= 0 || b.width > dxsystem::host::BITMAP_MAX_SIDE ||
        b.height > dxsystem::host::BITMAP_MAX_SIDE ||
        b.pixels.size() != static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height))
      std::abort();
  } catch (const assets::CorruptDataError&) {
  }
  return 0;
}
