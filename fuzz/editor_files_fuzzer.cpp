// Fuzz target for the editor's own files as it reads them: the settings record and the user pack
// record laid over their defaults from unpacked bytes. The first byte chooses the form of the
// rest: a packed stream (as the files are stored) or the unpacked bytes themselves. Volumes must
// come out in range, and the pack must read back as it writes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/codec/codec.h"
#include "editor/settings_record.h"
#include "editor/user_pack_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  std::vector<std::uint8_t> bytes;
  if (data[0] & 1) {
    bytes.assign(rest.begin(), rest.end());
  } else {
    try {
      bytes = assets::UnpackBuffer(rest, 1u << 20);
    } catch (const assets::CodecError&) {
      return 0;
    }
  }
  editor::EditorSettings settings;
  editor::OverlayEditorSettings(settings, bytes);
  if (settings.effects_volume > editor::EDITOR_MAX_VOLUME || settings.music_volume > editor::EDITOR_MAX_VOLUME) std::abort();
  const auto encoded = editor::EncodeEditorSettings(settings);
  editor::EditorSettings again;
  if (!editor::OverlayEditorSettings(again, encoded) || !(again == settings)) std::abort();

  const puzzle::PackRecord pack = editor::UserPackFromBytes(bytes);
  if (!(editor::UserPackFromBytes(puzzle::WritePackRecord(pack)) == pack)) std::abort();
  // A file too short to reach the last cell leaves it as a new pack has it.
  if (bytes.size() < puzzle::PACK_CELLS_OFFSET + pack.cells.size() && pack.cells.back() != puzzle::CODE_EMPTY) std::abort();
  return 0;
}
