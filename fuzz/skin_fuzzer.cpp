// Fuzz target for the skin reader: any bytes as a packed ".skn" file and as its content. A record
// is refused or read, and a record read writes back to a record that reads the same.
#include <cstdint>
#include <cstdlib>

#include "assets/codec/codec.h"
#include "assets/files/io_error.h"
#include "assets/skins/skin_record.h"

namespace {

void check(std::span<const std::uint8_t> content) {
  try {
    const assets::SkinRecord s = assets::ReadSkinRecord(content, "fuzz.skn");
    if (s.name.size() > assets::SKIN_NAME_MAX || s.image_folder.size() > assets::SKIN_FOLDER_MAX ||
        s.music_folder.size() > assets::SKIN_FOLDER_MAX)
      std::abort();
    if (!(assets::ReadSkinRecord(assets::WriteSkinRecord(s), "again.skn") == s)) std::abort();
  } catch (const assets::CorruptDataError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  check(input);
  try {
    check(assets::UnpackBuffer(input, 1u << 16));
  } catch (const assets::CodecError&) {
  }
  return 0;
}
