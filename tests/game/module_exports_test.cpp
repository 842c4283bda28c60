// The game folder's shared libraries export their one entry and nothing else, so that both can live
// in the launcher's process without their engine copies interposing each other.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/temp_folder.h"

namespace {

std::vector<std::string> exported(const std::string& library) {
  std::string out;
  EXPECT_EQ(testing_support::run_tool("nm -D --defined-only " + library, &out), 0) << out;
  std::vector<std::string> names;
  std::istringstream lines(out);
  std::string address, kind, name;
  while (lines >> address >> kind >> name) names.push_back(name);
  return names;
}

TEST(Modules, EachExportsOnlyItsEntry) {
  EXPECT_EQ(exported(TUMBLIX_GAME_DIR "/libgame.so"), std::vector<std::string>{"PLAY_GAME"});
  EXPECT_EQ(exported(TUMBLIX_GAME_DIR "/libeditor.so"), std::vector<std::string>{"PLAY_EDITOR"});
}

TEST(Modules, PlayGameWithAFlagSetReturnsAtOnce) {
  void* game = dlopen(TUMBLIX_GAME_DIR "/libgame.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(game, nullptr) << dlerror();
  auto play = reinterpret_cast<void (*)(std::uint8_t*)>(dlsym(game, "PLAY_GAME"));
  ASSERT_NE(play, nullptr);
  std::uint8_t flag = 1;
  play(&flag);  // must not start anything: no window, no log
  EXPECT_EQ(flag, 1);
  dlclose(game);
}

}  // namespace
