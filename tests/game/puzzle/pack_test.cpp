// The pack record, the pack list and the level loader.
#include <gtest/gtest.h>

#include "assets/codec/codec.h"
#include "assets/files/io_error.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/pack_list.h"
#include "tests/support/samples.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace puzzle;
using testing_support::TempGameFolder;

// Builds an in-memory pack whose levels 1 to `levels` are empty but for one marker cell at column
// 5, row 5. A test tells which pack or level was loaded by reading that cell: `fill` 5 comes back
// as kind 5. Levels above the count hold no marker.
PackRecord make_pack(std::uint32_t id, const std::string& name, int levels, std::uint8_t fill = CODE_WALL) {
  PackRecord p;
  p.pack_id = id;
  p.name.assign(name, '\0');
  p.level_count = static_cast<std::uint16_t>(levels);
  p.cells.fill(CODE_EMPTY);
  for (int l = 1; l <= levels; ++l) p.set_code(5, 5, l, fill);
  return p;
}

// Stores the record in the packed form that the list and the loader read, so these tests go
// through the codec as well. Tests that need an unreadable file call `f.write` directly instead.
void write_pack(const TempGameFolder& f, const std::string& file, const PackRecord& p) {
  f.write(file, assets::PackBytes(WritePackRecord(p), assets::TOOL_PACK_LIMITS));
}

TEST(PackRecord, ReadsAndWritesFieldByField) {
  const auto bytes = samples::level_pack();
  const PackRecord r = ReadPackRecord(bytes);
  EXPECT_EQ(r.pack_id, 1u);
  EXPECT_EQ(r.name.text(), "Standart boards");
  EXPECT_EQ(r.level_count, 60);
  EXPECT_EQ(r.code(1, 1, 1), bytes[28]);
  // The cells start after 28 bytes: 4 of id, 1 of name length, 21 of name, 2 of level count. The
  // level runs fastest, then the row, then the column, so a column takes 12 * 200 = 2400 bytes.
  // The last cell is byte 28 + 21600 + 2200 + 199 = 24027.
  EXPECT_EQ(r.code(10, 12, 200), bytes[28 + 9 * 2400 + 11 * 200 + 199]);
  EXPECT_EQ(WritePackRecord(r), bytes);
  // The authors follow the cells at 24028, each a length byte and 16 characters; index 1 therefore
  // starts 17 bytes further on.
  EXPECT_EQ(r.authors[1].text(), std::string(reinterpret_cast<const char*>(&bytes[24028 + 17 + 1]), bytes[24028 + 17]));
}

TEST(PackRecord, OnlyTheRecordIsReadFromLongerOrShorterData) {
  auto bytes = samples::level_pack();
  auto longer = bytes;
  longer.resize(40000, 0xEE);
  EXPECT_EQ(ReadPackRecord(longer), ReadPackRecord(bytes));
  // Thirty bytes hold the header and the first cell's codes for levels 1 and 2, so level 3 is the
  // first code that is missing.
  const std::vector<std::uint8_t> shorter(bytes.begin(), bytes.begin() + 30);
  const PackRecord r = ReadPackRecord(shorter);
  EXPECT_EQ(r.pack_id, 1u);
  EXPECT_EQ(r.code(1, 1, 3), 0);  // missing bytes read as zero
  EXPECT_EQ(r.authors[199].length, 0);
  // A name whose length byte exceeds its room reads as the room.
  bytes[4] = 200;
  EXPECT_EQ(ReadPackRecord(bytes).name.text().size(), 21u);
}

// The board packs are written in reverse order, so the list cannot owe its order to their
// creation. The text file shares their prefix but must not be opened as a pack: its content would
// fail to unpack.
TEST(PackList, StandardUserAndBoardPacksInSortedOrder) {
  TempGameFolder f;
  write_pack(f, "data/userpack.dat", make_pack(2, "", 3));
  write_pack(f, "data/board_b.dat", make_pack(7, "Bees", 5));
  write_pack(f, "data/Board_A.dat", make_pack(9, "Ants", 5));
  f.write("data/boards.txt", "not a pack");
  BuildPackList();
  ASSERT_EQ(pack_list.count, 4);
  const PackEntry expected[] = {{"Standart boards", "data\\lev.dat", 1}, {"User boards", "data\\userpack.dat", 2},
                                {"Ants", "data\\Board_A.dat", 9}, {"Bees", "data\\board_b.dat", 7}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pack_list.entries[i].name, expected[i].name);
    EXPECT_EQ(pack_list.entries[i].path, expected[i].path);
    EXPECT_EQ(pack_list.entries[i].pack_id, expected[i].pack_id);
  }
  EXPECT_EQ(loaded_pack.name.text(), "Bees");  // the last pack read
}

TEST(PackList, WithoutAUserPackTheFirstBoardPackIsEntryTwo) {
  TempGameFolder f;
  write_pack(f, "data/board1.dat", make_pack(5, "Five", 5));
  BuildPackList();
  ASSERT_EQ(pack_list.count, 2);
  EXPECT_EQ(pack_list.entries[1].pack_id, 5u);
  EXPECT_EQ(pack_list.entries[1].name, "Five");
}

// The standard and user packs take two of the ten places, leaving eight for boards a to h. The
// last one kept has i = 7, hence id 20 + 7 = 27; boards i to l are dropped.
TEST(PackList, KeepsTheFirstTenEntries) {
  TempGameFolder f;
  write_pack(f, "data/userpack.dat", make_pack(2, "", 1));
  for (int i = 0; i < 12; ++i)
    write_pack(f, "data/board" + std::string(1, static_cast<char>('a' + i)) + ".dat",
               make_pack(static_cast<std::uint32_t>(20 + i), "P" + std::to_string(i), 1));
  BuildPackList();
  ASSERT_EQ(pack_list.count, MAX_PACKS);
  EXPECT_EQ(pack_list.entries[9].path, "data\\boardh.dat");
  EXPECT_EQ(pack_list.entries[9].pack_id, 27u);
}

// Board packs are opened while the list is built, so a bad one fails here and not at the first
// level start.
TEST(PackList, AnUnreadableBoardPackIsARunTimeError) {
  TempGameFolder f;
  f.write("data/board1.dat", "garbage");
  EXPECT_THROW(BuildPackList(), assets::CorruptDataError);
}

TEST(LoadLevel, BuildsTheBoardFromTheFileEveryTime) {
  TempGameFolder f;
  PackRecord p = make_pack(1, "Standart boards", 3);
  const auto text = ParseBoardText(
      "##########\n#2345678 #\n#9J<v....#\n#........#\n#........#\n#........#\n"
      "#........#\n#........#\n#........#\n#........#\n#22......#\n##########\n");
  ASSERT_FALSE(text);  // a space is no cell
  auto level = ParseBoardText(
      "##########\n#23456789#\n#9J<v....#\n#........#\n#........#\n#........#\n"
      "#........#\n#........#\n#........#\n#........#\n#22......#\n##########\n");
  ASSERT_TRUE(level);
  // Only level 2 gets this board; levels 1 and 3 keep their marker, so loading the wrong level
  // would show.
  ASSERT_TRUE(StoreLevelText(*level, p, 2));
  write_pack(f, "data/lev.dat", p);
  BuildPackList();
  ASSERT_TRUE(LoadLevel(2, 1));
  EXPECT_EQ(TextOfBoard(), *level);
  // One 2 stands in row 2 and two in row 11; the 9s are in rows 2 and 3.
  EXPECT_EQ(board.block_counts[2], 3);
  EXPECT_EQ(board.block_counts[9], 2);
  EXPECT_EQ(board.block_counts[KIND_JOKER], 1);
  Cell joker = BLOCK_CELL;
  joker.kind = KIND_JOKER;
  joker.image_frame = joker.first_frame = 13;
  joker.animation = ANIMATION_LOOP;
  // The countdown starts at the full delay, so the first picture lasts as long as the later ones.
  joker.frame_delay = joker.frame_countdown = 40;
  // Whole cells are compared, so a field not set above must still have the value of its template
  // cell.
  EXPECT_EQ(board.at(3, 3), joker);
  Cell six = BLOCK_CELL;
  six.kind = six.image_frame = six.first_frame = 6;
  EXPECT_EQ(board.at(6, 2), six);
  Cell platform = PLATFORM_CELL;
  platform.kind = KIND_PLATFORM_LEFT;
  EXPECT_EQ(board.at(4, 3), platform);
  EXPECT_EQ(board.at(5, 3), LIFT_CELL);
  EXPECT_EQ(board.at(1, 1), WALL_CELL);
  EXPECT_EQ(board.at(5, 5), EMPTY_CELL);
  EXPECT_EQ(board.back(3, 3), EMPTY_CELL);
  EXPECT_TRUE(board.marked(10, 12));

  // Read again on every call: a changed file is what the next start plays.
  p.set_code(5, 5, 2, 3);
  // The list is not rebuilt: it holds paths, and `LoadLevel` opens the file itself.
  write_pack(f, "data/lev.dat", p);
  ASSERT_TRUE(LoadLevel(2, 1));
  EXPECT_EQ(board.at(5, 5).kind, 3);
}

TEST(LoadLevel, AnUnknownPackLeavesTheBoardAndTheLastListedDuplicateWins) {
  TempGameFolder f;
  write_pack(f, "data/lev.dat", make_pack(1, "Standart boards", 1));
  write_pack(f, "data/board1.dat", make_pack(6, "First six", 1, 4));
  write_pack(f, "data/board2.dat", make_pack(6, "Second six", 1, 5));
  // 264 cut to 8 bits would be 8, the id asked for below.
  write_pack(f, "data/board3.dat", make_pack(256 + 8, "Eight?", 1, 7));
  BuildPackList();
  ASSERT_TRUE(LoadLevel(1, 6));
  EXPECT_EQ(board.at(5, 5).kind, 5);
  // Building the list left "Eight?" here as the last pack read; `LoadLevel` has replaced it with
  // the pack it played.
  EXPECT_EQ(loaded_pack.name.text(), "Second six");
  const TextBoard before = TextOfBoard();
  EXPECT_FALSE(LoadLevel(1, 8));  // the 8-bit id is compared with the full stored id
  EXPECT_FALSE(LoadLevel(1, 3));
  EXPECT_EQ(TextOfBoard(), before);
}

// The standard pack is listed without being opened, so its absence shows only when a level is
// loaded from it.
TEST(LoadLevel, AMissingStandardPackIsARunTimeError) {
  TempGameFolder f;
  BuildPackList();
  EXPECT_THROW(LoadLevel(1, 1), assets::IoError);
}

TEST(LoadLevel, TestPlayTurnsTheRingToWallsAndKeepsJokersStill) {
  PackRecord p = make_pack(2, "", 1);
  auto level = ParseBoardText(
      "J3########\n#........#\n#J<......#\n#........#\n#........#\n#........#\n"
      "#........#\n#........#\n#........#\n#........#\n#........#\n########v4\n");
  ASSERT_TRUE(level);
  ASSERT_TRUE(StoreLevelText(*level, p, 1));
  BuildLevelBoard(p, 1, PlayVariant::test_play);
  // The stored platform faces left; test play builds it facing right, and the game build below
  // keeps it left.
  EXPECT_EQ(board.at(3, 3).kind, KIND_PLATFORM_RIGHT);
  EXPECT_EQ(board.at(2, 3).animation, ANIMATION_NONE);
  EXPECT_EQ(board.at(2, 3).image_frame, 13);
  for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {9, 12}, {10, 12}}) {
    EXPECT_EQ(board.at(x, y).kind, KIND_WALL);
    EXPECT_EQ(board.at(x, y).state, STATE_REST);
  }
  EXPECT_EQ(board.at(2, 1).image_frame, 3);  // still looks like a block
  // Blocks on the ring are counted by their stored kind although their cells are now walls: the
  // corner joker adds to the one inside, and the 3 and the 4 stand only on the ring.
  EXPECT_EQ(board.block_counts[KIND_JOKER], 2);
  EXPECT_EQ(board.block_counts[3], 1);
  EXPECT_EQ(board.block_counts[4], 1);
  // The same record is built again, which also shows that the test-play build changed the board
  // and not the record.
  BuildLevelBoard(p, 1, PlayVariant::game);
  EXPECT_EQ(board.at(2, 1).kind, 3);  // the game keeps the ring's blocks
  EXPECT_EQ(board.at(3, 3).kind, KIND_PLATFORM_LEFT);
}

}  // namespace
