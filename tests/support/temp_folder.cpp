// The per-test game folder and the tool runner.
#include "tests/support/temp_folder.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

#include "assets/files/game_folder.h"

namespace testing_support {

// Gives a test its own folder on disk and runs tools through the shell. The constructor creates a
// uniquely named folder and makes it the game folder; write and read_text take paths relative to
// it, and the destructor deletes the whole tree but sets no other game folder.
TempGameFolder::TempGameFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tumblix-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  assets::set_game_folder(path_);
}

TempGameFolder::~TempGameFolder() {
  // With an error code, remove_all reports file system errors there instead of throwing them out
  // of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempGameFolder::write(const std::string& relative, std::span<const std::uint8_t> bytes) const {
  const auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempGameFolder::write(const std::string& relative, const std::string& text) const {
  write(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string TempGameFolder::read_text(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int run_tool(const std::string& command_line, std::string* output) {
  FILE* pipe = ::popen((command_line + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 4096> chunk;
  std::string text;
  // Reads to the end of the pipe before pclose, so a tool with much output is not left blocked or
  // cut off.
  std::size_t got;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) text.append(chunk.data(), got);
  const int status = ::pclose(pipe);
  if (output) *output = text;
  // A tool ended by a signal has no exit code and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
