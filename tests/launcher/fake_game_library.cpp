// A game library for the launcher's tests: its PLAY_GAME writes "Data/played.txt" in the folder it
// was loaded from, with the flag it got and the launcher's log as it stood at the call.
#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

extern "C" __attribute__((visibility("default"))) void PLAY_GAME(std::uint8_t* flag) {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&PLAY_GAME), &info);
  const std::filesystem::path data = std::filesystem::path(info.dli_fname).parent_path() / "Data";
  std::ifstream log(data / "bootlog_sc.txt", std::ios::binary);
  std::stringstream lines;
  lines << log.rdbuf();
  std::ofstream out(data / "played.txt", std::ios::binary);
  out << "flag " << int{*flag} << "\n" << lines.str();
}
