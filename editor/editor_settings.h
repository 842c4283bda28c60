// The editor's settings in memory and their file "Data\con_ed.dat": read at start-up (twice, as
// the start-up order has it), written at once when missing and at the end of every run, replaced
// atomically. The editor has no screen for the volumes; only the window mode changes, through
// the platform's full-screen toggle.
#pragma once

#include <string_view>

#include "editor/settings_record.h"

namespace editor {

inline constexpr std::string_view EDITOR_SETTINGS_FILE = "Data\\con_ed.dat";
inline constexpr std::string_view EDITOR_SETTINGS_BAD_FILE = "Data\\con_ed.dat.bad";

extern EditorSettings settings;

// Reads the file into `settings`, over the defaults. A missing file gives the defaults, written at
// once; one that does not unpack is kept as "Data\con_ed.dat.bad" (the user is told) and the
// defaults are written in its place.
void LoadEditorSettings();

// The window mode is the platform's at this moment; the record is packed into the file.
void SaveEditorSettings();

}  // namespace editor
