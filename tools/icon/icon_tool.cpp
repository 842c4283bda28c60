// tumblix-icon IN.bmp OUT.png [--scale N]: a Windows bitmap with alpha (the data set's icons) as a
// PNG picture with alpha, each pixel made an N x N square, for the desktop's icon folders.
// Exit codes: 0 done, 1 a damaged input, 64 a usage error, else the system's error number.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "platform/host/bitmap_resource.h"
#include "platform/host/png_capture.h"

namespace {

int run(int argc, char** argv) {
  int scale = 1;
  if (argc == 5 && std::string(argv[3]) == "--scale") scale = std::atoi(argv[4]);
  if ((argc != 3 && argc != 5) || scale < 1 || scale > 16) {
    std::fprintf(stderr, "usage: tumblix-icon IN.bmp OUT.png [--scale N]\n");
    return 64;
  }
  try {
    const dxsystem::host::Bitmap icon =
        dxsystem::host::decode_bitmap(assets::read_os_file(argv[1], dxsystem::host::BITMAP_FILE_LIMIT), argv[1]);
    dxsystem::host::RgbImage png;
    png.width = icon.width * scale;
    png.height = icon.height * scale;
    png.alpha = true;
    png.rgb.reserve(static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height) * 4);
    for (int y = 0; y < png.height; ++y)
      for (int x = 0; x < png.width; ++x) {
        const std::uint32_t p = icon.at(x / scale, y / scale);
        for (int shift : {16, 8, 0, 24}) png.rgb.push_back(static_cast<std::uint8_t>(p >> shift));
      }
    dxsystem::host::write_png(argv[2], png);
  } catch (const assets::CorruptDataError& e) {
    std::fprintf(stderr, "tumblix-icon: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return assets::run_guarded_main(argc, argv, run); }
