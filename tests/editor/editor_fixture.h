// The whole editor on the headless host: a game folder holding the staged data set (pictures,
// effects, the editor's text pages) with a Data folder of its own, the editor started as
// PLAY_EDITOR starts it, the main loop stepped pass by pass on the virtual clock, keys typed as the
// keyboard sends them, and the effects that sounded read back from the sound buffers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/puzzle/pack_record.h"
#include "tests/support/scripted_loop.h"
#include "tests/support/temp_folder.h"

namespace editor_testing {

class Editor : public ::testing::Test, public testing_support::ScriptedLoop<dxsystem::EDITOR_MAIN_LOOP> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Links the staged data set into the folder; `depth` is the virtual desktop's.
  void make_folder(std::uint32_t depth = 16);
  // A user pack written before the editor starts: its levels as text boards (one line per row).
  void write_user_pack(const std::vector<std::string>& levels);

  // PLAY_EDITOR's start-up and RunEditor's set-up, up to the main menu.
  void start();
  // RunEditor's end and the shutdown (also run by TearDown when a test stops early).
  void stop();

  static void tap_all(std::initializer_list<std::uint32_t> keys);

  // Effects: every effect stopped; the names ("curgame", …) of those sounding since.
  static void hush();
  static std::set<std::string> sounded();

  // The user pack file as the game would read it.
  puzzle::PackRecord saved_pack() const;

  testing_support::TempGameFolder folder;
  bool started = false;
};

// Level L of a pack as a text board (game/puzzle/board_text.h).
std::string LevelText(const puzzle::PackRecord& pack, int level);

}  // namespace editor_testing
