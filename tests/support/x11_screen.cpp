// Screen captures through Xlib.
#include "tests/support/x11_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11_screen {

namespace {

// A channel's value scaled to 8 bits.
std::uint8_t channel(unsigned long value, unsigned long mask) {
  // A zero mask has no set bit to end the search below, and would leave a divisor of 0.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long max = mask >> shift;
  // Adding max / 2 rounds to the nearest value: with mask 0xF800 a field of 16 gives (16 * 255 +
  // 15) / 31 = 132, and 31 gives 255.
  return static_cast<std::uint8_t>((((value & mask) >> shift) * 255 + max / 2) / max);
}

}  // namespace

std::optional<dxsystem::host::RgbImage> capture() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  // The display is open by now, so this way out has to close it too.
  if (image == nullptr) {
    XCloseDisplay(display);
    return std::nullopt;
  }
  dxsystem::host::RgbImage out;
  out.width = attributes.width;
  out.height = attributes.height;
  out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
  std::size_t at = 0;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // XGetPixel gives the raw pixel value; the image's own masks say where each channel lies in
      // it.
      const unsigned long p = XGetPixel(image, x, y);
      out.rgb[at++] = channel(p, image->red_mask);
      out.rgb[at++] = channel(p, image->green_mask);
      out.rgb[at++] = channel(p, image->blue_mask);
    }
  XDestroyImage(image);
  XCloseDisplay(display);
  return out;
}

// (x, y) must lie within the picture: (2, 1) in one 800 wide starts at byte (800 + 2) * 3 = 2406.
std::uint32_t pixel_at(const dxsystem::host::RgbImage& screen, std::int32_t x, std::int32_t y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) + static_cast<std::size_t>(x)) * 3;
  return std::uint32_t{screen.rgb[at]} << 16 | std::uint32_t{screen.rgb[at + 1]} << 8 | screen.rgb[at + 2];
}

}  // namespace x11_screen
