// The settings file (see editor_settings.h).
#include "editor/editor_settings.h"

#include "assets/files/game_folder.h"
#include "editor/kept_file.h"
#include "platform/bootlog/boot_log.h"
#include "platform/system/dx_state.h"

namespace editor {

// Keeps the settings in one global record and moves it to and from its packed file. A load that
// returns has filled the record, either from the file or with defaults that were written out as
// well.
EditorSettings settings;

namespace {

constexpr std::size_t MAX_PACKED_SETTINGS = 4096;
constexpr std::size_t MAX_UNPACKED_SETTINGS = 4096;

void save_defaults() {
  settings = EditorSettings{};
  SaveEditorSettings();
}

}  // namespace

void LoadEditorSettings() {
  if (!assets::file_exists(EDITOR_SETTINGS_FILE)) save_defaults();
  const std::optional<std::vector<std::uint8_t>> unpacked =
      ReadOwnPackedFile(EDITOR_SETTINGS_FILE, EDITOR_SETTINGS_BAD_FILE, MAX_PACKED_SETTINGS, MAX_UNPACKED_SETTINGS);
  if (!unpacked) {
    // The unusable file has been moved aside by now, so the defaults do not overwrite it.
    save_defaults();
    return;
  }
  EditorSettings read;
  // A volume out of range is only logged; the record is still taken over below.
  if (!OverlayEditorSettings(read, *unpacked)) dxsystem::log_line("editor settings: volume out of range");
  settings = read;
}

void SaveEditorSettings() {
  // Every save passes here, so a value put into settings.windowed by hand, or by the defaults, is
  // replaced before it is written.
  settings.windowed = dxsystem::win_fs ? 1 : 0;
  assets::make_game_folder("Data");
  const auto record = EncodeEditorSettings(settings);
  assets::write_game_file(EDITOR_SETTINGS_FILE, PackForWriting(record, 2));
}

}  // namespace editor
