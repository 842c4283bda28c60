// Which library this copy of the platform layer serves. The game and the editor link the same
// layer; the editor's copy names its window "Editor", leaves out the system-metric and outer-size
// lines of the window set-up, and makes no cooperative-level reset in the DirectDraw set-up.
// The editor's entry chooses its variant before init_dxsystem; it is kept for the whole run.
#pragma once

#include <cstdint>

namespace dxsystem {

enum class LibraryVariant : std::uint8_t { game, editor };

void set_library_variant(LibraryVariant variant);
LibraryVariant library_variant();
// The window's class and title: "Tumblix" for the game, "Editor" for the editor.
const char* window_class_name();

}  // namespace dxsystem
