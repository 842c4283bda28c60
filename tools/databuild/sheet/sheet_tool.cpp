// tumblix-sheet: draws a data file as a PNG picture to look at.
//   tumblix-sheet FILE.gad OUT.png [--scale N] [--columns N] [--key]
//       every frame of a graphics container on a grid, numbered; transparent pixels shown as a
//       checkerboard (or, with --key, in magenta)
//   tumblix-sheet FILE.wav OUT.png
//       an effect's waveform over its spectrogram, to check levels, edges and clicks by eye
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "assets/images/container.h"
#include "platform/sound/wav.h"

#include "tools/databuild/raster/png.h"

namespace {

// Paints one data file into an RGB picture in memory and writes it as a PNG. The command line is
// parsed first, and the input's suffix chooses between a waveform sheet and a grid of container
// frames. Both paths read the whole input, size the picture, paint through the same clipped pixel
// setter and save as their last step, so a failure while reading leaves the output untouched. The
// exit code is 0 on success, 1 for unusable input and 64 for a wrong command line.
struct Picture {
  int width, height;
  std::vector<std::uint8_t> rgb;
  // Pixels outside are dropped, so callers may draw over the edges without checking. Colours are
  // 0xRRGGBB.
  void set(int x, int y, std::uint32_t c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    auto* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    p[0] = static_cast<std::uint8_t>(c >> 16), p[1] = static_cast<std::uint8_t>(c >> 8), p[2] = static_cast<std::uint8_t>(c);
  }
};

Picture make_picture(int w, int h, std::uint32_t fill) {
  Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.set(x, y, fill);
  return p;
}

// Digits of a 3 x 5 font for the frame numbers.
constexpr std::uint16_t DIGITS[10] = {0x7B6F, 0x2492, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
// Bit 14 of a pattern is the top left pixel, and the rest follow row by row. Digits stand 4 pixels
// apart, leaving a gap of one. n must not be negative, as a minus sign has no entry in DIGITS.
void draw_number(Picture& p, int x, int y, int n, std::uint32_t c) {
  const std::string s = std::to_string(n);
  for (std::size_t k = 0; k < s.size(); ++k) {
    const std::uint16_t g = DIGITS[s[k] - '0'];
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 3; ++i)
        if (g & (1 << (14 - (j * 3 + i)))) p.set(x + static_cast<int>(k) * 4 + i, y + j, c);
  }
}

// Adding half the divisor rounds to nearest, and full channels reach 255: red 16 becomes 4095 / 31
// = 132.
std::uint32_t rgb_of_565(std::uint16_t v) {
  const std::uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
  return ((r * 255 + 15) / 31) << 16 | ((g * 255 + 31) / 63) << 8 | ((b * 255 + 15) / 31);
}

void save(const Picture& p, const std::string& out) {
  assets::write_os_file_atomic(out, databuild::png_bytes(p.width, p.height, p.rgb));
}

int container_sheet(const std::string& in, const std::string& out, int scale, int columns, bool key) {
  const auto block = assets::UnpackBuffer(assets::read_os_file(in), assets::CONTAINER_UNPACK_LIMIT);
  const assets::Container c = assets::ReadContainer(block, in);
  const int w = c.header.width, h = c.header.height, n = c.header.frame_count;
  // Without a given count, the columns are chosen to make the sheet roughly square: 20 square
  // frames give ceil(4.47) = 5 columns and 4 rows, while frames twice as high as wide give 7
  // columns.
  if (columns <= 0) columns = std::clamp(static_cast<int>(std::ceil(std::sqrt(n * static_cast<double>(h) / w))), 1, n);
  const int rows = (n + columns - 1) / columns;
  // The 12 extra rows hold the 5-pixel number with 2 below it, hence the offset of 7 when
  // painting, and 5 to the next cell.
  const int cell_w = w * scale + 6, cell_h = h * scale + 12;
  Picture p = make_picture(columns * cell_w + 4, rows * cell_h + 4, 0x303030);
  for (int k = 0; k < n; ++k) {
    const int ox = 4 + (k % columns) * cell_w, oy = 4 + (k / columns) * cell_h;
    draw_number(p, ox, oy, k, 0xFFFF80);
    for (int y = 0; y < h * scale; ++y) {
      for (int x = 0; x < w * scale; ++x) {
        const std::uint16_t v = c.at(static_cast<std::size_t>(k), static_cast<std::size_t>(x / scale),
                                     static_cast<std::size_t>(y / scale));
        // A pixel value of 0 means transparent. The checkerboard counts output pixels, so its
        // squares stay 4 wide at any scale.
        std::uint32_t col;
        if (v != 0) col = rgb_of_565(v);
        else if (key) col = 0xFF00FF;
        else col = (((x / 4) + (y / 4)) & 1) ? 0x9A9A9A : 0x6A6A6A;
        p.set(ox + x, oy + 7 + y, col);
      }
    }
  }
  std::printf("%s: %d frames of %d x %d\n", in.c_str(), n, w, h);
  save(p, out);
  return 0;
}

// An in-place radix-2 transform (the size a power of two).
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the elements in bit-reversed order, j being i with its bits mirrored. For n = 8, i = 1
  // swaps with 4; the test i < j keeps i = 4 from swapping them back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each round joins pairs of half-length transforms into one of length len. The result is not
  // normalised; wave_sheet does the scaling.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * 3.14159265358979 / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

int wave_sheet(const std::string& in, const std::string& out) {
  const auto bytes = assets::read_os_file(in);
  const auto header = dxsystem::read_wav_header(bytes);
  if (!header || (header->bits != 8 && header->bits != 16)) {
    std::fprintf(stderr, "tumblix-sheet: %s is not a PCM WAV file the game plays\n", in.c_str());
    return 1;
  }
  const unsigned rate = header->rate, bits = header->bits;
  const auto data = dxsystem::wav_data(bytes, *header);
  std::vector<float> s;
  // Both widths become floats from -1 to just under 1. 16-bit samples are signed with the low byte
  // first, and a stray last byte is ignored; 8-bit ones are unsigned with silence at 128.
  if (bits == 16)
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
      s.push_back(static_cast<float>(static_cast<std::int16_t>(data[i] | data[i + 1] << 8)) / 32768.0f);
  else
    for (const std::uint8_t b : data) s.push_back((static_cast<float>(b) - 128.0f) / 128.0f);
  const int width = 1000, wave_h = 200, spec_h = 256;
  Picture p = make_picture(width, wave_h + spec_h + 10, 0x101018);
  // Waveform: the minimum and maximum of each column, with lines at full scale and half scale.
  for (int x = 0; x < width; ++x) {
    p.set(x, 0, 0x604040), p.set(x, wave_h / 4, 0x303040), p.set(x, wave_h / 2, 0x404060),
        p.set(x, 3 * wave_h / 4, 0x303040), p.set(x, wave_h - 1, 0x604040);
    // Each column covers at least one sample, so an effect shorter than the picture is stretched:
    // with 500 samples, columns 0 and 1 both show sample 0.
    const std::size_t a = s.size() * x / width, b = std::max(a + 1, s.size() * (x + 1) / width);
    // Starting at 0 ties every bar to the centre line, even where the samples all lie on one side.
    float lo = 0, hi = 0;
    for (std::size_t i = a; i < b && i < s.size(); ++i) lo = std::min(lo, s[i]), hi = std::max(hi, s[i]);
    for (int y = static_cast<int>((1 - hi) * wave_h / 2); y <= static_cast<int>((1 - lo) * wave_h / 2); ++y)
      p.set(x, y, 0x80E0A0);
  }
  // Spectrogram: 512-point windows, magnitude in decibels from -90 to 0.
  const int N = 512;
  std::vector<std::complex<double>> bins(N);
  for (int x = 0; x < width; ++x) {
    const std::size_t centre = s.size() * x / width;
    for (int n = 0; n < N; ++n) {
      // Signed, because the window reaches 256 samples before the centre. Positions outside the
      // effect count as silence.
      const long at = static_cast<long>(centre) - N / 2 + n;
      // A Hann window fades both ends of the cut, which would otherwise smear energy over all the
      // bins.
      const double w = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * n / N);
      bins[static_cast<std::size_t>(n)] = (at < 0 || at >= static_cast<long>(s.size())) ? 0.0 : w * s[static_cast<std::size_t>(at)];
    }
    fft(bins);
    for (int k = 0; k < N / 2; ++k) {
      // A full-scale sine centred on a bin comes out of the window and transform as N / 4, which
      // is thus 0 dB. The tiny addend keeps silence away from log10(0).
      const double db = 20 * std::log10(std::abs(bins[static_cast<std::size_t>(k)]) / (N / 4) + 1e-9);
      const double t = std::clamp((db + 90) / 90, 0.0, 1.0);
      const auto v = static_cast<std::uint32_t>(t * 255);
      // Bin 0 lies on the bottom row. Colours run from dark blue through red to yellow, as green
      // rises with the square of v.
      p.set(x, wave_h + 10 + (N / 2 - 1 - k), (v << 16) | ((v * v / 255) << 8) | (255 - v) / 3);
    }
  }
  float pk = 0;
  for (float v : s) pk = std::max(pk, std::fabs(v));
  // First and last samples far from zero mean a jump at that end. An empty effect prints zeros,
  // having no front or back.
  std::printf("%s: %u Hz, %u bits, %zu samples (%.3f s), peak %.3f, first %.4f, last %.4f\n", in.c_str(), rate, bits,
              s.size(), static_cast<double>(s.size()) / rate, pk, s.empty() ? 0.0 : s.front(), s.empty() ? 0.0 : s.back());
  save(p, out);
  return 0;
}

int run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tumblix-sheet FILE.gad OUT.png [--scale N] [--columns N] [--key]\n"
                         "       tumblix-sheet FILE.wav OUT.png\n");
    return 64;
  }
  const std::string in = argv[1], out = argv[2];
  int scale = 1, columns = 0;
  bool key = false;
  // An option that lacks its value matches no branch and ends with 64. atoi turns a non-number
  // into 0, which becomes scale 1 or the automatic column count.
  for (int i = 3; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) scale = std::clamp(std::atoi(argv[++i]), 1, 16);
    else if (!std::strcmp(argv[i], "--columns") && i + 1 < argc) columns = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--key")) key = true;
    else return 64;
  }
  const bool wave = in.size() > 4 && (in.substr(in.size() - 4) == ".wav" || in.substr(in.size() - 4) == ".WAV");
  try {
    // Only codec errors are reported here; other exceptions pass on to run_guarded_main.
    return wave ? wave_sheet(in, out) : container_sheet(in, out, scale, columns, key);
  } catch (const assets::CodecError& e) {
    std::fprintf(stderr, "tumblix-sheet: %s: %s\n", in.c_str(), e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) { return assets::run_guarded_main(argc, argv, run); }
