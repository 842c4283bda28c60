// A fresh game folder for one test: created empty under the system's temporary folder, made the
// game folder, removed afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

class TempGameFolder {
 public:
  TempGameFolder();
  ~TempGameFolder();
  TempGameFolder(const TempGameFolder&) = delete;
  TempGameFolder& operator=(const TempGameFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file at a real path below the folder (creating its folders).
  void write(const std::string& relative, std::span<const std::uint8_t> bytes) const;
  void write(const std::string& relative, const std::string& text) const;
  std::string read_text(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

// Runs a tool of build/bin with arguments; returns its exit code and fills its output.
int run_tool(const std::string& command_line, std::string* output = nullptr);

}  // namespace testing_support
