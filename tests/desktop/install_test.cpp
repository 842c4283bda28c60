// `cmake --install` of this build into a fresh prefix: the game folder with the programs, the
// libraries and every file of the data set as the builder made it (nothing a run wrote), the
// link bin/tumblix, the menu entry the desktop accepts, naming the installed program, and its icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/files/game_folder.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string install_into(const fs::path& prefix) {
  std::string out;
  const int code = testing_support::run_tool(std::string("cmake --install '") + TUMBLIX_BUILD_DIR + "' --prefix '" +
                                                 prefix.string() + "'",
                                             &out);
  return code == 0 ? std::string() : out;
}

TEST(Install, PutsTheGameFolderTheLinkTheMenuEntryAndTheIcons) {
  testing_support::TempGameFolder place;
  const fs::path prefix = place.path() / "my prefix";
  ASSERT_EQ(install_into(prefix), "");
  const fs::path game = prefix / "lib" / "tumblix";
  for (const char* file : {"tumblix", "libgame.so", "libeditor.so", "Data/lev.dat", "Data/online.cfg", "res/MAIN.bmp",
                           "docs/readme.html", "main/blocks.gad"})
    EXPECT_TRUE(fs::is_regular_file(game / file)) << file;
  // Exactly the data set: every file the builder made, and nothing else beside the programs.
  std::size_t data_files = 0;
  for (const auto& e : fs::recursive_directory_iterator(TUMBLIX_DATASET_DIR))
    if (e.is_regular_file()) {
      ++data_files;
      EXPECT_TRUE(fs::is_regular_file(game / fs::relative(e.path(), TUMBLIX_DATASET_DIR))) << e.path();
    }
  std::size_t installed = 0;
  for (const auto& e : fs::recursive_directory_iterator(game)) installed += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(installed, data_files + 3);

  EXPECT_TRUE(fs::is_symlink(prefix / "bin" / "tumblix"));
  EXPECT_EQ(fs::canonical(prefix / "bin" / "tumblix"), fs::canonical(game / "tumblix"));
  for (const char* icon : {"32x32", "64x64"})
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "icons" / "hicolor" / icon / "apps" / "tumblix.png")) << icon;

  const fs::path entry = prefix / "share" / "applications" / "tumblix.desktop";
  const auto bytes = assets::read_os_file(entry);
  const std::string text(bytes.begin(), bytes.end());
  // The prefix has a space: the program's path is quoted.
  EXPECT_NE(text.find("Exec=\"" + (prefix / "bin" / "tumblix").string() + "\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Icon=tumblix\n"), std::string::npos);
  std::string out;
  if (testing_support::run_tool("command -v desktop-file-validate", &out) != 0)
    GTEST_SKIP() << "desktop-file-validate is not installed (scripts/deps.sh installs it)";
  EXPECT_EQ(testing_support::run_tool("desktop-file-validate '" + entry.string() + "'", &out), 0) << out;
  EXPECT_EQ(out, "");
}

}  // namespace
