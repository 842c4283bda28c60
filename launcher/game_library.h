// The game library as the launcher loads it: by its file name from the program's own folder (the
// game folder), never through the loader's search path, so the launcher always starts the game
// that sits beside it.
#pragma once

#include <cstdint>
#include <string_view>

namespace launcher {

inline constexpr std::string_view GAME_LIBRARY_FILE = "libgame.so";

using PlayGameProc = void (*)(std::uint8_t* flag);

struct GameLibrary {
  void* handle = nullptr;  // the loader's handle; none when the library could not be loaded
  // The handle as the log shows it: the number of the module handle, 0 when not loaded.
  std::uint64_t number() const { return reinterpret_cast<std::uintptr_t>(handle); }
};

// Loads the game folder's game library (its reason for failing goes to standard error).
GameLibrary LoadGameLibrary();
// PLAY_GAME of a loaded library; nullptr when it has none (or nothing was loaded).
PlayGameProc FindPlayGame(const GameLibrary& library);
void FreeGameLibrary(GameLibrary& library);

}  // namespace launcher
