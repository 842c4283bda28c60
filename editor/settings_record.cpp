// The settings record's layout (see settings_record.h).
#include "editor/settings_record.h"

#include <algorithm>

#include "assets/files/byte_order.h"

namespace editor {

// Turns the settings into six bytes and back, with the window mode at 0, a reserved byte at 1 and
// the volumes at 2 and 4. Reading reuses the encoder to supply bytes the input lacks.
std::array<std::uint8_t, EDITOR_SETTINGS_SIZE> EncodeEditorSettings(const EditorSettings& s) {
  std::array<std::uint8_t, EDITOR_SETTINGS_SIZE> b{};
  b[0] = s.windowed;
  b[1] = s.reserved;
  assets::put_u16(b, 2, s.effects_volume);
  assets::put_u16(b, 4, s.music_volume);
  return b;
}

bool OverlayEditorSettings(EditorSettings& s, std::span<const std::uint8_t> bytes) {
  // Starting from the current values means a 4-byte input leaves the music volume unchanged.
  std::array<std::uint8_t, EDITOR_SETTINGS_SIZE> b = EncodeEditorSettings(s);
  std::copy_n(bytes.begin(), std::min(bytes.size(), b.size()), b.begin());
  s.windowed = b[0];
  s.reserved = b[1];
  s.effects_volume = assets::get_u16(b, 2);
  s.music_volume = assets::get_u16(b, 4);
  // Judged before the clamping, which would hide the excess: 150 becomes 99 and the result is
  // false.
  const bool in_range = s.effects_volume <= EDITOR_MAX_VOLUME && s.music_volume <= EDITOR_MAX_VOLUME;
  s.effects_volume = std::min(s.effects_volume, EDITOR_MAX_VOLUME);
  s.music_volume = std::min(s.music_volume, EDITOR_MAX_VOLUME);
  return in_range;
}

}  // namespace editor
