// The game's run, entered as the game library enters it.
#include <gtest/gtest.h>

#include "game/session/play_game.h"
#include "platform/system/dx_state.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(PlayGame, AFlagThatIsNotZeroReturnsAtOnceAndStartsNothing) {
  testing_support::TempGameFolder folder;
  for (std::uint8_t flag : {1, 255}) {
    session::PlayGame(&flag);
    EXPECT_EQ(dxsystem::app_window, 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "nothing written, not even the boot log";
  }
}

}  // namespace
