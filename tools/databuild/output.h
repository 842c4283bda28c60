// Where the builder's files go: the staged game folder, named the way the game names them
// ("main\blocks.gad"), written atomically, packed where the game reads packed streams.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/images/container.h"
#include "tools/databuild/raster/canvas.h"

namespace databuild {

// Writes a file of the game folder, creating its folders.
void write_file(std::string_view name, std::span<const std::uint8_t> bytes);
void write_text_file(std::string_view name, std::string_view text);
// Packs the bytes with the codec and writes the stream.
void write_packed(std::string_view name, std::span<const std::uint8_t> unpacked);
// A graphics container: all frames share the first frame's size.
void write_container(std::string_view name, const std::vector<Frame>& frames);

// The container the frames make.
assets::Container to_container(const std::vector<Frame>& frames);

}  // namespace databuild
