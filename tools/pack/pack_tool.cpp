// tumblix-pack: packs a file into the system's packed-stream format, or unpacks one. Skin authors
// make their .skn files with it; scripts inspect data files with it.
//   tumblix-pack pack IN OUT     writes the stream as the configuration writer does
//   tumblix-pack unpack IN OUT   writes the unpacked bytes
//   tumblix-pack info IN         describes the stream (header, classes, codes, token counts)
// Inputs are read with a size limit, checked before they are read: what the game unpacks at most
// (32 MiB), and a packed stream of that (36 MiB).
// Exit codes: 0 done, 1 a damaged, empty or oversized input, 64 a usage error, 74 the description
// could not be written, any other value the operating system's error number.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "assets/files/tool_output.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: tumblix-pack pack IN OUT\n"
               "       tumblix-pack unpack IN OUT\n"
               "       tumblix-pack info IN\n");
  return 64;  // usage error; 1 is a damaged input, other codes are the system's error numbers
}

// The largest input: the most the game unpacks, or a packed stream of that (a stream of literals
// takes 9 bits a byte, and its code table a little more).
constexpr std::size_t RAW_LIMIT = assets::DEFAULT_UNPACK_LIMIT;
constexpr std::size_t PACKED_LIMIT = assets::DEFAULT_UNPACK_LIMIT / 8 * 9;

std::string line(const char* format, auto... values) {
  char buffer[256];
  const int n = std::snprintf(buffer, sizeof buffer, format, values...);
  return std::string(buffer, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

int describe(const std::string& in) {
  const auto packed = assets::read_os_file(in, PACKED_LIMIT);
  assets::StreamInfo info;
  const auto data = assets::UnpackBuffer(packed, assets::DEFAULT_UNPACK_LIMIT, &info);
  std::string out = line("packed size: %zu\nunpacked size: %u\ntokens: %u\nclasses: %zu\n", packed.size(),
                         info.unpacked_size, info.token_count, info.heads.size());
  std::size_t literal_runs = 0, literal_bytes = 0, matches = 0;
  for (const auto& t : info.tokens) {
    if (t.match) ++matches;
    else ++literal_runs, literal_bytes += t.length;
  }
  out += line("literal runs: %zu (%zu bytes)\nmatches: %zu\n", literal_runs, literal_bytes, matches);
  for (std::size_t k = 0; k < info.order.size(); ++k) {
    const std::size_t c = info.order[k];
    out += line("code %-12s class %3zu  head %3u distance %2u\n", info.codes[k].empty() ? "(empty)" : info.codes[k].c_str(),
                c, info.heads[c], info.distances[c]);
  }
  return assets::write_tool_output("tumblix-pack", out);
}

int convert(int argc, char** argv);

// Codec errors and oversized inputs are the input's fault: named with the file, exit code 1.
int run(int argc, char** argv) {
  try {
    return convert(argc, argv);
  } catch (const assets::CodecError& e) {
    std::fprintf(stderr, "tumblix-pack: %s: %s\n", argc > 2 ? argv[2] : "", e.what());
    return 1;
  } catch (const assets::FileTooLargeError& e) {
    std::fprintf(stderr, "tumblix-pack: %s: %s\n", e.file.c_str(), e.detail.c_str());
    return 1;
  }
}

int convert(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command == "info" && argc == 3) return describe(argv[2]);
  if (argc != 4 || (command != "pack" && command != "unpack")) return usage();
  const auto input = assets::read_os_file(argv[2], command == "pack" ? RAW_LIMIT : PACKED_LIMIT);
  std::vector<std::uint8_t> output;
  if (command == "pack") {
    if (input.empty()) {
      std::fprintf(stderr, "tumblix-pack: %s is empty; a packed stream holds at least one byte\n", argv[2]);
      return 1;
    }
    // The packer refuses an input the format cannot hold (more than 255 token classes) as soon as
    // its parse shows it, not after the whole input.
    try {
      output = assets::PackBytes(input, assets::TOOL_PACK_LIMITS);
    } catch (const assets::CodecError& e) {
      std::fprintf(stderr, "tumblix-pack: %s cannot be packed: %s\n", argv[2], e.what());
      return 1;
    }
  } else {
    output = assets::UnpackBuffer(input);
  }
  assets::write_os_file_atomic(argv[3], output);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return assets::run_guarded_main(argc, argv, run); }
