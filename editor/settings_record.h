// The editor's settings record: the six bytes of "Data\con_ed.dat" (the window mode and the two
// volume settings), read and written field by field. Reading lays a file's bytes over a record:
// a short file fills only its part, a longer one has only the record's bytes read, and volumes
// beyond 99 are brought back into range so that no attenuation goes past silence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace editor {

inline constexpr std::size_t EDITOR_SETTINGS_SIZE = 6;
inline constexpr std::uint16_t EDITOR_MAX_VOLUME = 99;

struct EditorSettings {
  std::uint8_t windowed = 0;  // 1 windowed, 0 full screen
  std::uint8_t reserved = 0;
  std::uint16_t effects_volume = EDITOR_MAX_VOLUME;  // 0 … 99, 99 loudest
  std::uint16_t music_volume = EDITOR_MAX_VOLUME;
  bool operator==(const EditorSettings&) const = default;
};

std::array<std::uint8_t, EDITOR_SETTINGS_SIZE> EncodeEditorSettings(const EditorSettings& settings);

// Lays the first bytes of `bytes` (at most six) over `settings`; returns false when a volume had
// to be brought into range.
bool OverlayEditorSettings(EditorSettings& settings, std::span<const std::uint8_t> bytes);

}  // namespace editor
