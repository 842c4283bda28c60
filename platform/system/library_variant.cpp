// The library variant, a module variable set once by the entry.
#include "platform/system/library_variant.h"

namespace dxsystem {

namespace {
LibraryVariant variant = LibraryVariant::game;
}

void set_library_variant(LibraryVariant v) { variant = v; }
LibraryVariant library_variant() { return variant; }
const char* window_class_name() { return variant == LibraryVariant::editor ? "Editor" : "Tumblix"; }

}  // namespace dxsystem
