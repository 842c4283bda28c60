// Where the programs' files go when the game folder cannot be written: the user's data folder as
// the desktop names it, laid over the game folder (reads there first, writes there, listings of
// both), and the decision itself on a game folder that is really read-only.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "tests/support/read_only.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using assets::WriteLayer;

// Sets an environment variable for the test's length (unset when the value is none).
class Environment {
 public:
  Environment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~Environment() { set(old_); }

 private:
  void set(const std::optional<std::string>& v) { v ? ::setenv(name_, v->c_str(), 1) : ::unsetenv(name_); }
  const char* name_;
  std::optional<std::string> old_;
};

void write_text(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UserDataFolder, IsWhereTheDesktopKeepsAUsersData) {
  struct Case {
    std::optional<std::string> data_home, home;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"/x/data", "/home/ann", "/x/data/tumblix"},
      {"/x/data/", "/home/ann", "/x/data/tumblix"},
      {std::nullopt, "/home/ann", "/home/ann/.local/share/tumblix"},
      {"", "/home/ann", "/home/ann/.local/share/tumblix"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/tumblix"},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    Environment data_home("XDG_DATA_HOME", c.data_home), home("HOME", c.home);
    const auto folder = assets::user_data_folder();
    ASSERT_EQ(folder.has_value(), c.folder.has_value());
    if (!folder) continue;
    EXPECT_EQ(folder->lexically_normal(), fs::path(*c.folder));
  }
}

TEST(UserDataFolder, IsTheFolderSdlNamesForTheGame) {
  testing_support::TempGameFolder place;
  for (const std::optional<std::string>& data_home : {std::optional<std::string>((place.path() / "xdg").string()),
                                                      std::optional<std::string>()}) {
    Environment xdg("XDG_DATA_HOME", data_home), home("HOME", (place.path() / "home").string());
    char* sdl = SDL_GetPrefPath("", "tumblix");  // makes the folder, as the game's first write would
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    EXPECT_EQ(fs::path(sdl).lexically_normal(), (*assets::user_data_folder() / "").lexically_normal());
    SDL_free(sdl);
  }
}

class UserLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    game.write("Data/lev.dat", "game's pack");
    game.write("Data/online.cfg", "server=game.example\n");
    game.write("Skins/Woodland.skn", "woodland");
    assets::force_write_layer(WriteLayer::user_data);
  }
  void TearDown() override { assets::force_write_layer(std::nullopt); }
  std::string users(const std::string& relative) const {
    return fs::exists(mine / relative) ? read_text(mine / relative) : "<none>";
  }

  testing_support::TempGameFolder user_place;  // made first: the game folder below is the current one
  testing_support::TempGameFolder game;
  fs::path mine = user_place.path() / "tumblix";
  Environment xdg{"XDG_DATA_HOME", user_place.path().string()};
};

TEST_F(UserLayer, ReadsLookInTheUsersFolderFirstAndWritesGoThere) {
  EXPECT_EQ(assets::write_folder(), mine);
  // The user's folders are named as the game folder names its own, whatever the name says.
  EXPECT_EQ(assets::resolve_name_for_writing("DATA\\bootlog_sc.txt"), mine / "Data" / "bootlog_sc.txt");
  EXPECT_EQ(assets::resolve_name_for_writing("SKINS/Mine/x.gad"), mine / "Skins" / "Mine" / "x.gad");
  const std::string pack = "game's pack";
  EXPECT_EQ(assets::read_game_file("data\\LEV.DAT"), std::vector<std::uint8_t>(pack.begin(), pack.end()));
  // Writes make the user's folders as they need them and leave the game folder alone.
  assets::make_game_folder("Data");
  const std::string config = "config";
  assets::write_game_file("Data\\config.dat", std::span(reinterpret_cast<const std::uint8_t*>(config.data()), config.size()));
  assets::write_game_file("demo/d1_1.log", std::span(reinterpret_cast<const std::uint8_t*>(config.data()), 3));
  EXPECT_EQ(users("Data/config.dat"), "config");
  EXPECT_EQ(users("demo/d1_1.log"), "con");
  EXPECT_FALSE(fs::exists(game.path() / "Data" / "config.dat"));
  EXPECT_TRUE(assets::file_exists("DATA\\Config.dat"));
  EXPECT_EQ(assets::resolve_name_for_writing("DATA\\bootlog_sc.txt"), mine / "Data" / "bootlog_sc.txt");

  // The user's own copy of a file the game folder has wins, whatever the case of its name.
  game.write("Data/config.dat", "the game folder's");
  write_text(mine / "Data" / "ONLINE.CFG", "server=mine.example\n");
  EXPECT_EQ(assets::resolve_name("data\\online.cfg"), mine / "Data" / "ONLINE.CFG");
  EXPECT_EQ(assets::resolve_name("Data\\config.dat"), mine / "Data" / "config.dat");
  EXPECT_EQ(assets::resolve_name("Data\\lev.dat"), game.path() / "Data" / "lev.dat");
}

TEST_F(UserLayer, ListingsJoinBothFoldersWithTheUsersTwinOnce) {
  write_text(mine / "Skins" / "mine.skn", "x");
  write_text(mine / "Skins" / "WOODLAND.skn", "x");
  game.write("Skins/Alpha.skn", "x");
  EXPECT_EQ(assets::find_files("Skins\\*.skn"), (std::vector<std::string>{"Alpha.skn", "mine.skn", "WOODLAND.skn"}));
  EXPECT_EQ(assets::find_files("demo\\d*.log"), std::vector<std::string>{});
}

TEST_F(UserLayer, WithoutAUsersFolderEverythingStaysInTheGameFolder) {
  Environment no_xdg("XDG_DATA_HOME", std::nullopt), no_home("HOME", std::nullopt);
  EXPECT_EQ(assets::write_folder(), game.path());
  EXPECT_EQ(assets::resolve_name_for_writing("Data\\config.dat"), game.path() / "Data" / "config.dat");
}

// The decision on a real read-only game folder, in a child process of its own (root's read-only
// mount stays there).
TEST(WriteLayer, AReadOnlyGameFolderSendsWritesToTheUsersFolder) {
  testing_support::TempGameFolder user_place;
  testing_support::TempGameFolder game;
  game.write("Data/lev.dat", "pack");
  Environment xdg("XDG_DATA_HOME", user_place.path().string());
  EXPECT_EQ(assets::write_layer(), WriteLayer::game_folder);
  const pid_t child = ::fork();
  if (child == 0) {
    if (!testing_support::make_read_only(game.path())) ::_exit(77);
    assets::set_game_folder(game.path());
    if (assets::write_layer() != WriteLayer::user_data) ::_exit(1);
    try {
      assets::make_game_folder("Data");
      assets::write_game_file("Data\\config.dat", std::span<const std::uint8_t>());
    } catch (const assets::IoError&) {
      ::_exit(2);
    }
    ::_exit(fs::exists(user_place.path() / "tumblix" / "Data" / "config.dat") ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no read-only folder can be made here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not decided, 2: write failed, 3: written elsewhere";
  if (::geteuid() != 0) std::system(("chmod -R u+w '" + game.path().string() + "'").c_str());
}

}  // namespace
