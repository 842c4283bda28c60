// Test play on the headless host: the ring of a level plays as walls while the game keeps its
// blocks; a level solved with scripted keys ends in the main menu when the last particle has gone,
// with nothing stored; Esc, R, M and S; the play keys are never recorded.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/editor_settings.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/screens.h"
#include "editor/test_play.h"
#include "editor/user_pack.h"
#include "frontend/menu_keys.h"
#include "frontend/screen.h"
#include "game/board_screen/particles.h"
#include "game/puzzle/board.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/pack_list.h"
#include "game/puzzle/rules.h"
#include "platform/host/audio_mixer.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "tests/editor/editor_fixture.h"

namespace {

using namespace frontend;
using Sounds = std::set<std::string>;

// Level 1: the cursor starts on the left 2; holding it and pushing it right finishes the level.
// Level 2: blocks in the outer ring (a 3 on the left edge, a 4 in the bottom row).
const std::vector<std::string> LEVELS = {
    "##########\n#........#\n#...2.2..#\n##########\n#........#\n#........#\n"
    "#........#\n#........#\n#........#\n#........#\n#........#\n##########\n",
    "##########\n#........#\n#...2.2..#\n##########\n3........#\n#........#\n"
    "#........#\n#........#\n#........#\n#........#\n#........#\n###4######\n",
};

class TestPlay : public editor_testing::Editor {
 protected:
  void SetUp() override {
    Editor::SetUp();
    make_folder();
    write_user_pack(LEVELS);
    start();
  }
  // Test level, the level chosen with Right taps, Enter.
  void test_level(int level) {
    tap_all({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    for (int l = 1; l < level; ++l) tap(KEY_RIGHT);
    tap(KEY_ENTER);
    ASSERT_EQ(dxsystem::KeyHandler, editor::TestPlayKey);
    frames(5);
  }
  static bool in_main_menu() { return screen_state == editor::MAIN_MENU_STATE && dxsystem::KeyHandler == editor::ListMenuKey; }
  static std::int32_t volume_of(dxsystem::host::SoundBuffer b) {
    std::int32_t v = 0;
    dxsystem::host::get_sound_volume(b, &v);
    return v;
  }
};

TEST_F(TestPlay, TheOuterRingTestsAsWallsButThePackKeepsItsBlocksForTheGame) {
  test_level(2);
  using puzzle::board;
  EXPECT_EQ(board.at(1, 5).kind, puzzle::KIND_WALL);
  EXPECT_EQ(board.at(1, 5).state, puzzle::STATE_REST);
  EXPECT_EQ(board.at(4, 12).kind, puzzle::KIND_WALL);
  EXPECT_EQ(board.block_counts[3], 1);  // still counted, and still drawn as a block
  EXPECT_EQ(board.block_counts[4], 1);

  editor::SaveUserPack();
  puzzle::BuildPackList();
  ASSERT_TRUE(puzzle::LoadLevel(2, puzzle::USER_PACK_ID));
  EXPECT_EQ(board.at(1, 5).kind, 3);
  EXPECT_EQ(board.at(4, 12).kind, 4);
}

TEST_F(TestPlay, ASolvedLevelEndsInTheMainMenuWhenTheLastParticleHasGoneAndStoresNothing) {
  const std::uint32_t demos_before = static_cast<std::uint32_t>(puzzle::demo_list.size());
  test_level(1);
  EXPECT_EQ(editor::selector.frame, 0);
  press(puzzle::KEY_CTRL);
  frames(2);
  press(puzzle::KEY_RIGHT);
  ASSERT_TRUE(frames_until([] { return puzzle::play.removal_phase; }, 400));
  release(puzzle::KEY_RIGHT);
  release(puzzle::KEY_CTRL);
  int phase_frames = 0;
  ASSERT_TRUE(frames_until([&] {
    if (dxsystem::FrameHandler == editor::TestPlayFrame) {
      ++phase_frames;
      return false;
    }
    return true;
  }, 5000));
  EXPECT_TRUE(in_main_menu());
  EXPECT_EQ(editor::main_selection, 0);  // opened afresh, not on "Test level"
  EXPECT_TRUE(puzzle::play.level_done);
  EXPECT_EQ(board_screen::particle_count, 0);
  EXPECT_GT(phase_frames, 20);  // the particles flew
  EXPECT_EQ(puzzle::recording_demo.event_count, 0u);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "demo"));
  EXPECT_EQ(puzzle::demo_list.size(), demos_before);
  EXPECT_EQ(volume_of(dxsystem::stream_buffer()), dxsystem::attenuation(dxsystem::SILENT_VOLUME));
}

TEST_F(TestPlay, EscLeavesAtOnceAndRStartsTheLevelAgain) {
  test_level(1);
  const puzzle::Board fresh = puzzle::board;
  press(puzzle::KEY_CTRL);
  frames(2);
  press(puzzle::KEY_RIGHT);
  frames(10);
  release(puzzle::KEY_RIGHT);
  release(puzzle::KEY_CTRL);
  EXPECT_NE(puzzle::TextOfBoard(), puzzle::TextOfBoard(fresh));
  hush();
  tap('R');
  EXPECT_EQ(sounded(), (Sounds{"ready", "youlost"}));
  EXPECT_EQ(puzzle::frame_counter, 1u);
  EXPECT_EQ(puzzle::TextOfBoard(), puzzle::TextOfBoard(fresh));
  EXPECT_EQ(puzzle::play.cx, puzzle::CURSOR_START_X);
  EXPECT_EQ(puzzle::play.cy, puzzle::CURSOR_START_Y);

  hush();
  tap(KEY_ESC);
  EXPECT_TRUE(in_main_menu());
  EXPECT_EQ(sounded(), Sounds{});
  test_level(1);
  tap(JOY_BUTTON_2);
  EXPECT_TRUE(in_main_menu());
}

TEST_F(TestPlay, MAndSSwitchMusicAndEffectsBetweenSilenceAndTheSettings) {
  test_level(1);
  const dxsystem::host::SoundBuffer effect = dxsystem::effect_buffer(dxsystem::sfx_ready);
  const std::int32_t full = dxsystem::attenuation(dxsystem::SILENT_VOLUME - editor::settings.effects_volume);
  const std::int32_t silent = dxsystem::attenuation(dxsystem::SILENT_VOLUME);
  EXPECT_EQ(volume_of(effect), full);
  tap('S');
  EXPECT_EQ(volume_of(effect), silent);
  EXPECT_FALSE(editor::effects_on);
  tap('S');
  EXPECT_EQ(volume_of(effect), full);
  tap('M');
  EXPECT_EQ(volume_of(dxsystem::stream_buffer()), silent);
  tap('M');
  EXPECT_EQ(volume_of(dxsystem::stream_buffer()), dxsystem::attenuation(dxsystem::SILENT_VOLUME - editor::settings.music_volume));
  EXPECT_EQ(dxsystem::KeyHandler, editor::TestPlayKey);  // none of them leaves
}

}  // namespace
