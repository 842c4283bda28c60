// Starts the game as a program starts it: loads the game library by name from the program's own
// folder (the game folder), finds PLAY_GAME and calls it with a zero flag byte. The desktop test
// copies this program into a game folder of its own and runs it there.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

int main() {
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  void* library = dlopen((folder / "libgame.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load the game library: %s\n", dlerror());
    return 2;
  }
  auto play_game = reinterpret_cast<void (*)(std::uint8_t*)>(dlsym(library, "PLAY_GAME"));
  if (play_game == nullptr) {
    std::fprintf(stderr, "the game library has no PLAY_GAME\n");
    return 2;
  }
  std::uint8_t flag = 0;
  play_game(&flag);
  dlclose(library);
  return 0;
}
