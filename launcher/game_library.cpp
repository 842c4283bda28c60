// Run-time loading of the game library.
#include "launcher/game_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "assets/files/game_folder.h"

namespace launcher {

GameLibrary LoadGameLibrary() {
  // An absolute path: the loader then takes this file and searches nowhere else.
  const std::filesystem::path file = std::filesystem::absolute(assets::game_folder() / GAME_LIBRARY_FILE);
  GameLibrary library;
  library.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library.handle == nullptr) std::fprintf(stderr, "Tumblix: cannot load the game library: %s\n", dlerror());
  return library;
}

PlayGameProc FindPlayGame(const GameLibrary& library) {
  if (library.handle == nullptr) return nullptr;
  return reinterpret_cast<PlayGameProc>(dlsym(library.handle, "PLAY_GAME"));
}

void FreeGameLibrary(GameLibrary& library) {
  if (library.handle != nullptr) dlclose(library.handle);
  library.handle = nullptr;
}

}  // namespace launcher
