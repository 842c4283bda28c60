// File output of the builder.
#include "tools/databuild/output.h"

#include <algorithm>
#include <stdexcept>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"

namespace databuild {

namespace {

// Puts the builder's output into the game folder, creating the parent folder before each write.
// Text and packed data are turned into plain bytes and pass through write_file, while containers
// are assembled from frames first and saved by their own function. Bad frame lists throw
// std::logic_error.
void make_parent(std::string_view name) {
  // Either slash separates folders: "main\blocks.gad" gives "main", and a bare file name needs no
  // folder.
  const auto cut = name.find_last_of("\\/");
  if (cut != std::string_view::npos) assets::make_game_folder(name.substr(0, cut));
}

}  // namespace

void write_file(std::string_view name, std::span<const std::uint8_t> bytes) {
  make_parent(name);
  assets::write_game_file(name, bytes);
}

void write_text_file(std::string_view name, std::string_view text) {
  write_file(name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void write_packed(std::string_view name, std::span<const std::uint8_t> unpacked) {
  write_file(name, assets::PackBytes(unpacked, assets::TOOL_PACK_LIMITS));
}

assets::Container to_container(const std::vector<Frame>& frames) {
  // Has to come first, since the size is read from frame 0.
  if (frames.empty()) throw std::logic_error("a container needs at least one frame");
  assets::Container c(static_cast<std::uint16_t>(frames[0].width), static_cast<std::uint16_t>(frames[0].height),
                      static_cast<std::uint16_t>(frames.size()));
  for (std::size_t k = 0; k < frames.size(); ++k) {
    if (frames[k].width != frames[0].width || frames[k].height != frames[0].height)
      throw std::logic_error("the frames of a container differ in size");
    std::copy(frames[k].pixels.begin(), frames[k].pixels.end(), c.frame(k).begin());
  }
  return c;
}

// SaveContainerFile does the writing here, not write_file, so the folder is made separately. It is
// made before the frames are checked, so it can remain after a throw.
void write_container(std::string_view name, const std::vector<Frame>& frames) {
  make_parent(name);
  assets::SaveContainerFile(name, to_container(frames));
}

}  // namespace databuild
