// tumblix-sim as a level designer runs it: demos and event lists replayed on pack levels and text
// boards, the facts it prints, and its errors.
#include <gtest/gtest.h>

#include <memory>

#include "assets/codec/codec.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace puzzle;
using testing_support::run_tool;
using testing_support::TempGameFolder;

// Runs the built tumblix-sim through a shell and checks its exit code and the text it prints.
// Before each test the fixture writes a three-level pack and a key event list into a fresh
// temporary folder. Then sim() puts the program path before the arguments and leaves the output in
// out, which the next run replaces. The expected frames and scores follow from the boards stored
// in SetUp, so changing a board there changes what the tests that replay it must expect.
const std::string TOOL = std::string(TUMBLIX_TOOLS_DIR) + "/tumblix-sim";

// Gives 12 lines of 11 characters, newline included, so row r, column c (both from 1, walls
// counted) is at index 11 * (r - 1) + c - 1. The argument must have exactly 8 characters to keep
// that width.
std::string walled(const std::string& row11) {
  std::string t = "##########\n";
  for (int i = 0; i < 9; ++i) t += "#........#\n";
  return t + "#" + row11 + "#\n##########\n";
}

// Eight times down to row 11, grab, then Left twice: the 2 is pushed next to the other one.
std::string shift_events() {
  std::string e = "# frame key up\n";
  for (int i = 0; i < 8; ++i) e += std::to_string(2 * i) + " 40 0\n" + std::to_string(2 * i + 1) + " 40 1\n";
  // Key 32 goes down at frame 16 and is not released, so both Left presses happen during the grab.
  // No sideways key comes before it, so the block to push must stand in the cursor's starting
  // column.
  return e + "16 32 0\n17 37 0\n18 37 1   # one shift per press\n19 37 0\n20 37 1\n";
}

class SimTool : public ::testing::Test {
 protected:
  void SetUp() override {
    PackRecord p;
    // The demo test records this pack id with level 3; the two must agree, or the tool refuses the
    // demo.
    p.pack_id = 7;
    p.name.assign("Tests", '\0');
    p.level_count = 3;
    p.cells.fill(CODE_EMPTY);
    ASSERT_TRUE(StoreLevelText(*ParseBoardText(walled("3J4.....")), p, 1));
    std::string falling = walled("22......");
    // Index 18 is row 2, column 8, so the 5 has nine rows to fall before it rests on row 11.
    falling[11 + 7] = '5';
    ASSERT_TRUE(StoreLevelText(*ParseBoardText(falling), p, 2));
    ASSERT_TRUE(StoreLevelText(*ParseBoardText(walled("2..2....")), p, 3));
    f.write("pack.dat", assets::PackBytes(WritePackRecord(p)));
    f.write("shift.txt", shift_events());
    dir = f.path().string() + "/";
  }
  int sim(const std::string& args) { return run_tool(TOOL + " " + args, &out); }

  TempGameFolder f;
  std::string dir, out;
};

TEST_F(SimTool, ReplaysEventsAndPrintsTheFacts) {
  f.write("none.txt", "");
  ASSERT_EQ(sim("--pack " + dir + "pack.dat --level 1 --events " + dir + "none.txt"), 0) << out;
  EXPECT_EQ(out, "level done: yes\nlevel score: 450\nframes: 2\nremoval: frame 1 count 3 points 450\n");
  // The 2s already touch, yet they go only at frame 369, because the 5 is still falling. The lone
  // 5 then keeps the level unfinished, so the replay runs to its default limit of 24000 frames. A
  // limit of 100 ends before the removal and leaves the score at 0.
  ASSERT_EQ(sim("--pack " + dir + "pack.dat --level 2 --events " + dir + "none.txt"), 0) << out;
  EXPECT_EQ(out, "level done: no\nlevel score: 200\nframes: 24000\nremoval: frame 369 count 2 points 200\n");
  ASSERT_EQ(sim("--pack " + dir + "pack.dat --level 2 --events " + dir + "none.txt --frames 100"), 0) << out;
  EXPECT_EQ(out, "level done: no\nlevel score: 0\nframes: 100\n");
  ASSERT_EQ(sim("--pack " + dir + "pack.dat --level 3 --events " + dir + "shift.txt"), 0) << out;
  EXPECT_NE(out.find("level done: yes\nlevel score: 200\n"), std::string::npos) << out;
  EXPECT_NE(out.find("count 2 points 200\n"), std::string::npos) << out;
}

TEST_F(SimTool, ADemoFileGivesTheSameGameAsItsEvents) {
  ASSERT_EQ(sim("--pack " + dir + "pack.dat --level 3 --events " + dir + "shift.txt"), 0) << out;
  // Copied because the demo run below overwrites out.
  const std::string from_events = out;
  auto r = std::make_unique<DemoRecord>();
  r->level = 3;
  r->pack_id = 7;
  std::uint32_t n = 0;
  for (int i = 0; i < 8; ++i) {
    r->events[n++] = {static_cast<std::uint32_t>(2 * i), 40, 0};
    r->events[n++] = {static_cast<std::uint32_t>(2 * i + 1), 40, 1};
  }
  r->events[n++] = {16, 32, 0};
  // The third field is 1 for a release: frames 17 and 19 press Left, 18 and 20 release it, as in
  // shift_events().
  for (std::uint32_t frame = 17; frame <= 20; ++frame) r->events[n++] = {frame, 37, static_cast<std::uint8_t>(frame % 2 == 0)};
  r->event_count = n;
  f.write("d7_3.log", EncodeDemoFile(*r));
  ASSERT_EQ(sim("--pack " + dir + "pack.dat --level 3 --demo " + dir + "d7_3.log"), 0) << out;
  EXPECT_EQ(out, from_events);
  // The same demo on another level, or for another pack, is refused.
  EXPECT_EQ(sim("--pack " + dir + "pack.dat --level 2 --demo " + dir + "d7_3.log"), 1);
  EXPECT_NE(out.find("the demo is for level 3 of pack 7"), std::string::npos) << out;
}

TEST_F(SimTool, PlaysTextBoardsAndDumpsTheBoard) {
  f.write("board.txt", "; a quick one\n" + walled("3J4....."));
  f.write("none.txt", "");
  ASSERT_EQ(sim("--board " + dir + "board.txt --events " + dir + "none.txt --dump 0"), 0) << out;
  EXPECT_EQ(out, "board at frame 0:\n" + walled("3J4.....") + "level done: yes\nlevel score: 450\nframes: 2\n" +
                     "removal: frame 1 count 3 points 450\n");
  // The removal happens in frame 1, so a dump at frame 0 still shows 3J4 and this one shows row 11
  // empty.
  ASSERT_EQ(sim("--board " + dir + "board.txt --events " + dir + "none.txt --dump 1"), 0) << out;
  EXPECT_EQ(out.substr(0, 30), "board at frame 1:\n##########\n#");
  EXPECT_NE(out.find("#........#\n##########\nlevel done"), std::string::npos) << out;
}

TEST_F(SimTool, BadInputIsNamedWithItsReason) {
  f.write("none.txt", "");
  f.write("junk.dat", "not packed");
  f.write("bad.log", std::string(60, 'x'));
  f.write("bad_board.txt", walled("3J4...x."));
  f.write("bad_events.txt", "0 37 0\n5 37\n");
  f.write("backwards.txt", "9 37 0\n5 37 1\n");
  f.write("long.log", std::string(DEMO_FILE_LIMIT + 1, '0'));
  struct Case {
    std::string args;
    int code;
    std::string message;
  };
  // Code 64 is for a faulty command line, 2 for a file that cannot be opened, 1 for unusable
  // contents. Level 0 gives 64 although no file x exists, so options are checked before files are
  // opened; level 4 gives 1, as only the pack tells how many levels it has.
  const Case cases[] = {
      {"--pack " + dir + "pack.dat --level 1", 64, "give one of --demo and --events"},
      {"--level 1 --events " + dir + "none.txt", 64, "give --pack and --level (or --board)"},
      {"--pack " + dir + "pack.dat --level 0 --events x", 64, "--level takes a level 1"},
      {"--pack " + dir + "pack.dat --level 1 --events " + dir + "none.txt --speed 2", 64, "unknown option --speed"},
      {"--pack " + dir + "missing.dat --level 1 --events " + dir + "none.txt", 2, "missing.dat\" failed"},
      {"--pack " + dir + "junk.dat --level 1 --events " + dir + "none.txt", 1, "junk.dat: not a level pack"},
      {"--pack " + dir + "pack.dat --level 4 --events " + dir + "none.txt", 1, "level 4 is beyond the pack's 3 levels"},
      {"--pack " + dir + "pack.dat --level 1 --demo " + dir + "bad.log", 1, "bad.log: not a demo: the file sum"},
      {"--board " + dir + "bad_board.txt --events " + dir + "none.txt", 1,
       "bad_board.txt: line 11, column 8: 'x' is not a cell character"},
      {"--pack " + dir + "pack.dat --level 1 --events " + dir + "bad_events.txt", 1,
       "bad_events.txt: line 2: expected FRAME KEY UP"},
      {"--pack " + dir + "pack.dat --level 1 --events " + dir + "backwards.txt", 1,
       "line 2: frame 5 comes after frame 9"},
      // Every input has its size limit, checked before it is read; a device without an end is
      // read no further than the limit.
      {"--pack " + dir + "pack.dat --level 1 --demo " + dir + "long.log", 1,
       "long.log: not a demo: longer than 102400 characters"},
      {"--pack " + dir + "pack.dat --level 1 --events /dev/zero", 1,
       "/dev/zero: more than 1048576 bytes, too large for a list of 10001 events"},
      {"--board /dev/zero --events " + dir + "none.txt", 1,
       "/dev/zero: more than 65536 bytes, too large for a text board"},
      {"--pack /dev/zero --level 1 --events " + dir + "none.txt", 1,
       "/dev/zero: more than 1048576 bytes, too large for a level pack"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sim(c.args), c.code) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
  }
}

// The order of the redirections matters: 2>&1 must come first, or standard error would follow
// standard output to /dev/full and the message would be lost.
TEST_F(SimTool, AnOutputThatCannotBeWrittenIsAFailure) {
  f.write("none.txt", "");
  // Standard error stays on the pipe, standard output goes to a full device.
  EXPECT_EQ(run_tool("{ " + TOOL + " --pack " + dir + "pack.dat --level 1 --events " + dir + "none.txt 2>&1 >/dev/full; }",
                     &out),
            74);
  EXPECT_EQ(out, "tumblix-sim: cannot write the output: No space left on device\n");
}

}  // namespace
