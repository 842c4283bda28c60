// File output of the builder.
#include "tools/databuild/output.h"

#include <stdexcept>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "tools/databuild/bytes.h"

namespace databuild {

namespace {

void make_parent(std::string_view name) {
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

std::vector<std::uint8_t> container_bytes(const std::vector<Frame>& frames) {
  if (frames.empty()) throw std::logic_error("a container needs at least one frame");
  Bytes b;
  b.u16(static_cast<std::uint32_t>(frames[0].width));
  b.u16(static_cast<std::uint32_t>(frames[0].height));
  b.u16(static_cast<std::uint32_t>(frames.size()));
  for (const Frame& f : frames) {
    if (f.width != frames[0].width || f.height != frames[0].height)
      throw std::logic_error("the frames of a container differ in size");
    for (std::uint16_t p : f.pixels) b.u16(p);
  }
  return std::move(b.data);
}

void write_container(std::string_view name, const std::vector<Frame>& frames) {
  write_packed(name, container_bytes(frames));
}

}  // namespace databuild
