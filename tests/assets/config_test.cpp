// The configuration: the record's layout field by field, the first start, damaged and short
// files, saving, and the derived tables (totals, ranking, best player) with the player rows.
#include "assets/config/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "assets/skins/skins.h"
#include "platform/system/dx_state.h"
#include "tests/support/samples.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using assets::configuration;

// Pins the configuration down at three levels: the bytes of the encoded record, the packed file
// that loading and saving exchange with it, and the tables RecomputeRanking derives from the rows.
// Byte positions are worked out here independently of the encoder, with little-endian readers, so
// a moved field fails. The configuration and the current player are globals, so each fixture puts
// both into a known state before a test runs. Rows and boards count from 1 in entry(), while
// current_player, DeletePlayer and the indexes of player_total and best_player count from 0.
std::uint16_t u16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
// The top byte is cast before its shift because a byte promotes to a signed int, and a value from
// 0x80 up moved by 24 bits would not fit there. The score 0xA0B0C0D0 used below is such a case.
std::uint32_t u32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
// Entries follow 14 bytes of settings, 832 bytes each, with all ten boards of one player before
// the next player. Both arguments start at 1. Player 8 on board 10 is entry 79, at 14 + 79 * 832 =
// 65742, and its end at 66574 is the size of the record.
std::size_t entry_at(int player, int board) { return 14 + static_cast<std::size_t>((player - 1) * 10 + (board - 1)) * 832; }

Bytes unpacked_file(std::string_view name) { return assets::UnpackBuffer(assets::read_game_file(name)); }

// The multi-byte values have different bytes, such as 0x0203 and 0x11223344, so swapped byte order
// shows up as well as a wrong offset.
TEST(ConfigurationRecord, FieldsSitAtTheirOffsets) {
  assets::ConfigurationRecord r = assets::DefaultConfiguration();
  r.windowed = 1;
  r.first_player_prompt = 1;
  r.current_skin = 0x0203;
  r.effects_volume = 42;
  r.music_volume = 17;
  r.player_count = 3;
  assets::BoardEntry& e = r.entry(2, 3);
  assets::SetPlayerName(e, "ANNA");
  e.level_reached = 0x0105;
  e.scores[0] = 0x11223344;
  // Index 199 is the last of the 200 scores. It sits at 28 + 199 * 4 = 824 within the entry, so
  // the scores end at 828, exactly where first_glyph begins.
  e.scores[199] = 0xA0B0C0D0;
  e.first_glyph = 0x1234;
  e.last_glyph = 0x5678;
  const Bytes b = assets::EncodeConfiguration(r);
  ASSERT_EQ(b.size(), 66574u);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(u16(b, 2), 1);
  EXPECT_EQ(u16(b, 4), 0x0203);
  EXPECT_EQ(u16(b, 8), 42);
  EXPECT_EQ(u16(b, 10), 17);
  EXPECT_EQ(u16(b, 12), 3);
  const std::size_t at = entry_at(2, 3);
  EXPECT_EQ(at, 14u + 12 * 832);
  // The name is stored as a length byte followed by its characters, with no terminator, so the
  // text starts one byte into the entry.
  EXPECT_EQ(b[at], 4);
  EXPECT_EQ(std::string(b.begin() + static_cast<long>(at) + 1, b.begin() + static_cast<long>(at) + 5), "ANNA");
  EXPECT_EQ(b[at + 5], ' ');  // the template's padding stays behind the name
  EXPECT_EQ(u16(b, at + 26), 0x0105);
  EXPECT_EQ(u32(b, at + 28), 0x11223344u);
  EXPECT_EQ(u32(b, at + 28 + 199 * 4), 0xA0B0C0D0u);
  EXPECT_EQ(u16(b, at + 828), 0x1234);
  EXPECT_EQ(u16(b, at + 830), 0x5678);
  EXPECT_EQ(u16(b, entry_at(8, 10) + 830), 0);  // the last field of the record
}

// Decoding and encoding again must return identical bytes, including those that belong to no field
// tested above; otherwise loading and saving alone would alter a player's file.
TEST(ConfigurationRecord, ReadsBackEveryByteOfARealRecord) {
  const Bytes sample = samples::configuration_record();
  assets::ConfigurationRecord r;
  assets::OverlayConfiguration(r, sample);
  EXPECT_EQ(assets::EncodeConfiguration(r), sample);
  EXPECT_EQ(assets::PlayerName(r.entry(3, 7)), "CLAUDIA");
  EXPECT_EQ(r.entry(1, 1).level_reached, 41);
}

TEST(ConfigurationRecord, NewBoardEntryIsTheTemplate) {
  assets::ConfigurationRecord r;
  r.entry(1, 1) = assets::NewBoardEntry();
  const Bytes b = assets::EncodeConfiguration(r);
  Bytes expected(832, 0);
  // Byte 0 stays 0 as the length of an empty name, the 24 characters behind it are spaces, and
  // byte 25 is zero. Byte 26 is the low byte of the level reached, which starts at 1.
  for (int i = 1; i <= 24; ++i) expected[static_cast<std::size_t>(i)] = ' ';
  expected[26] = 1;
  EXPECT_EQ(Bytes(b.begin() + 14, b.begin() + 14 + 832), expected);
}

TEST(ConfigurationRecord, ANameLengthBeyondTheFieldReadsAsTheField) {
  assets::BoardEntry e = assets::NewBoardEntry();
  // The length byte can claim more than the 24 characters that follow it. Reading must stop at 24,
  // or it would run on into the level and the scores; writing a name of 30 cuts it to the same
  // limit.
  e.name[0] = 200;
  EXPECT_EQ(assets::PlayerName(e), std::string(24, ' '));
  assets::SetPlayerName(e, std::string(30, 'X'));
  EXPECT_EQ(e.name[0], 24);
}

// GoogleTest builds a new fixture object for each test, so every test gets its own game folder,
// but the globals outlive the object and have to be reset in SetUp.
class ConfigurationFile : public ::testing::Test {
 protected:
  void SetUp() override {
    configuration = assets::DefaultConfiguration();
    assets::current_skin = 0;
    assets::current_player = 0;
  }
  testing_support::TempGameFolder folder;
};

// With no file present, loading has to replace the values in memory as well as write the file. The
// player count of 5 set beforehand would survive if only the file were written.
TEST_F(ConfigurationFile, FirstStartWritesTheDefaultsAtOnce) {
  configuration.player_count = 5;  // whatever was in memory
  assets::LoadConfiguration();
  ASSERT_TRUE(assets::file_exists("Data\\config.dat"));
  const Bytes b = unpacked_file("Data\\config.dat");
  EXPECT_EQ(b, assets::EncodeConfiguration(assets::DefaultConfiguration()));
  EXPECT_EQ(b[0], 0);            // full screen
  EXPECT_EQ(u16(b, 2), 0);       // the first-player prompt still to come
  EXPECT_EQ(u16(b, 4), 0);       // built-in skin
  EXPECT_EQ(u16(b, 8), 99);
  EXPECT_EQ(u16(b, 10), 99);
  EXPECT_EQ(u16(b, 12), 0);
  EXPECT_EQ(u16(b, entry_at(7, 10) + 26), 1);  // templates in players 1..7
  EXPECT_EQ(u16(b, entry_at(8, 1) + 26), 0);   // the blank row stays zero
  EXPECT_EQ(configuration, assets::DefaultConfiguration());
  EXPECT_EQ(assets::current_skin, 0);
}

TEST_F(ConfigurationFile, LoadsTheRecordAndItsSkin) {
  Bytes sample = samples::configuration_record();
  sample[4] = 2;
  // The name is written in a different letter case from the one the other tests use, so loading
  // must find the file regardless of case.
  folder.write("data/CONFIG.DAT", assets::PackBytes(sample));
  assets::LoadConfiguration();
  EXPECT_EQ(assets::EncodeConfiguration(configuration), sample);
  EXPECT_EQ(assets::current_skin, 2);
  EXPECT_FALSE(assets::file_exists("Data\\config.dat.bad"));
}

TEST_F(ConfigurationFile, AFileThatDoesNotUnpackIsKeptAndTheDefaultsUsed) {
  const std::string damaged = "\x10\x00\x00\x00 this was a configuration file";
  folder.write("Data/config.dat", damaged);
  // An older kept copy is already in the way, so keeping the new damaged file has to overwrite it
  // rather than fail or give up.
  folder.write("Data/config.dat.bad", std::string("an older damaged file"));
  configuration.player_count = 4;
  assets::LoadConfiguration();
  EXPECT_EQ(folder.read_text("Data/config.dat.bad"), damaged);
  EXPECT_EQ(configuration, assets::DefaultConfiguration());
  EXPECT_EQ(unpacked_file("Data\\config.dat"), assets::EncodeConfiguration(assets::DefaultConfiguration()));
  // The second read at start-up finds the defaults and leaves the kept file alone.
  assets::LoadConfiguration();
  EXPECT_EQ(folder.read_text("Data/config.dat.bad"), damaged);
}

TEST_F(ConfigurationFile, AShortFileFillsOnlyItsPartAndIsKept) {
  const Bytes sample = samples::configuration_record();
  // Ends inside player 1's scores on board 1, in the middle of level 3's score.
  const std::size_t cut = entry_at(1, 1) + 28 + 2 * 4 + 2;
  // The cut is at 14 + 28 + 8 + 2 = 52 bytes. The packed stream itself is intact, so unpacking
  // succeeds and only the length of the content is wrong.
  const Bytes packed = assets::PackBytes(Bytes(sample.begin(), sample.begin() + static_cast<long>(cut)));
  folder.write("Data/config.dat", packed);
  assets::LoadConfiguration();
  const Bytes now = assets::EncodeConfiguration(configuration);
  const Bytes defaults = assets::EncodeConfiguration(assets::DefaultConfiguration());
  // The split is by bytes and not by fields: the low half of level 3's score comes from the file
  // and its high half from the defaults.
  EXPECT_TRUE(std::equal(now.begin(), now.begin() + static_cast<long>(cut), sample.begin()));
  EXPECT_TRUE(std::equal(now.begin() + static_cast<long>(cut), now.end(), defaults.begin() + static_cast<long>(cut)));
  // The count lies at offset 12, before the cut, so it is the file's value and not the default 0.
  EXPECT_EQ(configuration.player_count, 3);
  EXPECT_EQ(assets::read_game_file("Data\\config.dat.bad"), packed);
}

// Each value is clamped to the nearest end of its range instead of the file being refused. The
// level reached runs from 1 to 201, because 201 means that all 200 levels are completed.
TEST_F(ConfigurationFile, OutOfRangeValuesAreBroughtIntoRange) {
  Bytes sample = samples::configuration_record();
  sample[12] = 200;  // player count
  sample[8] = 150;   // effects volume
  sample[10] = 0xFF, sample[11] = 0xFF;
  sample[entry_at(2, 4) + 26] = 0;                                          // level reached 0
  sample[entry_at(3, 5) + 26] = 0xFF, sample[entry_at(3, 5) + 27] = 0xFF;  // and 65535
  folder.write("Data/config.dat", assets::PackBytes(sample));
  assets::LoadConfiguration();
  EXPECT_EQ(configuration.player_count, 7);
  EXPECT_EQ(configuration.effects_volume, 99);
  EXPECT_EQ(configuration.music_volume, 99);
  EXPECT_EQ(configuration.entry(2, 4).level_reached, 1);
  EXPECT_EQ(configuration.entry(3, 5).level_reached, 201);
  // A level reached of 201 makes levels 1 to 200 count, so the last score read is index 199. Had
  // 65535 stayed, the sum would run far past the array.
  assets::RecomputeRanking();  // nothing reads beyond the record (the sanitizers watch)
}

TEST_F(ConfigurationFile, AFileThatCannotBeReadIsTheFileError) {
  // The inner folder keeps config.dat from being empty, so an ordinary remove cannot clear it out
  // of the way either.
  std::filesystem::create_directories(folder.path() / "Data" / "config.dat" / "inner");
  // A folder in the file's place can be neither read nor replaced: the program must stop with
  // the file error rather than run on with settings it cannot keep.
  EXPECT_THROW(assets::LoadConfiguration(), assets::IoError);
}

TEST_F(ConfigurationFile, SaveRecordsTheWindowModeOfThatMomentAndTheSkin) {
  assets::LoadConfiguration();  // full screen at start
  assets::current_skin = 3;
  // The configuration still holds the window mode from loading, so the file can only show 1 if
  // saving reads the live flag.
  dxsystem::win_fs = true;  // the player switched to a window during play
  assets::SaveConfiguration();
  Bytes b = unpacked_file("Data\\config.dat");
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(u16(b, 4), 3);
  // Saving again covers the way back to full screen, and also leaves the global flag off for the
  // tests that follow, since SetUp does not touch it.
  dxsystem::win_fs = false;
  assets::SaveConfiguration();
  b = unpacked_file("Data\\config.dat");
  EXPECT_EQ(b[0], 0);
  // The replacing write leaves nothing else in the folder.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "Data")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST_F(ConfigurationFile, SavesARecordFullOfScores) {
  // Seven players with scores on every level of every board give more tokens than the game's
  // packing limits hold; the file must still be written whole.
  samples::Rng rng(99);
  configuration.player_count = 7;
  for (int p = 1; p <= 7; ++p)
    for (int b = 1; b <= 10; ++b) {
      assets::BoardEntry& e = configuration.entry(p, b);
      e.level_reached = 201;
      // The scores vary and are multiples of 50 from 1000 up, so the packer finds far less
      // repetition than in a record of zeros.
      for (auto& s : e.scores) s = 50u * (20 + rng.below(2000));
    }
  // This proves the record really exceeds the game's limits. Without it, the save below could pass
  // merely because the data was too small to matter.
  ASSERT_THROW(assets::PackBuffer(assets::EncodeConfiguration(configuration), assets::GAME_PACK_LIMITS),
               assets::CodecError);
  assets::SaveConfiguration();
  EXPECT_EQ(unpacked_file("Data\\config.dat"), assets::EncodeConfiguration(configuration));
}

// Ranking ---------------------------------------------------------------------------------

class Ranking : public ::testing::Test {
 protected:
  // One test also calls this directly between its cases, so it must restore everything that a case
  // changes.
  void SetUp() override {
    configuration = assets::DefaultConfiguration();
    assets::current_player = 0;
  }
  // A player with a name and, per board, a level reached and scores on levels 1, 2, ...
  void player(int p, const std::string& name, int reached_board1 = 1) {
    // The name is repeated in all ten board entries. The player count only ever grows here, so
    // calling this for player 3 alone would also make rows 1 and 2 count as players.
    for (int b = 1; b <= 10; ++b) assets::SetPlayerName(configuration.entry(p, b), name);
    configuration.entry(p, 1).level_reached = static_cast<std::uint16_t>(reached_board1);
    if (configuration.player_count < p) configuration.player_count = static_cast<std::uint16_t>(p);
  }
  // Call player() first: it sets the player count, which this does not, and it would overwrite the
  // level reached on board 1. Values fill levels from 1 upwards, and at most 200 fit.
  void scores(int p, int b, int reached, std::initializer_list<std::uint32_t> s) {
    assets::BoardEntry& e = configuration.entry(p, b);
    e.level_reached = static_cast<std::uint16_t>(reached);
    std::size_t l = 0;
    for (std::uint32_t v : s) e.scores[l++] = v;
  }
  // Names are read from board 1 in row order, so the result shows how the ranking has moved the
  // rows.
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (int p = 1; p <= configuration.player_count; ++p) names.push_back(assets::PlayerName(configuration.entry(p, 1)));
    return names;
  }
};

TEST_F(Ranking, TotalsLeaveOutBoardTwoAndLevelsNotReached) {
  player(1, "A");
  scores(1, 1, 3, {100, 200, 999});   // level 3 not below level reached 3: not counted
  scores(1, 2, 4, {5000, 5000, 5000}); // the user boards never count
  scores(1, 3, 2, {7});
  scores(1, 10, 1, {123456});          // level reached 1 adds nothing, whatever is stored
  assets::RecomputeRanking();
  // Levels 1 and 2 of board 1 and level 1 of board 3 count: 100 + 200 + 7 = 307. Index 0 is row 1.
  EXPECT_EQ(assets::player_total[0], 307u);
}

TEST_F(Ranking, OrdersByTotalThenLevelReachedOnBoardOne) {
  struct Case {
    const char* what;
    std::uint32_t total_a, total_b;
    int reached_a, reached_b;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"higher total first", 100, 200, 5, 5, {"B", "A"}},
      {"already in order", 300, 200, 5, 5, {"A", "B"}},
      {"equal totals, more levels on board 1 first", 100, 100, 4, 9, {"B", "A"}},
      {"all equal: order kept", 100, 100, 5, 5, {"A", "B"}},
  };
  for (const Case& c : cases) {
    // The rows may have been swapped by the previous case, so each case starts again from the
    // defaults.
    SetUp();
    player(1, "A");
    player(2, "B");
    // The total is placed on board 3, with level 1 completed, so that the level reached on board 1
    // can vary without adding points: the scores there are all zero.
    scores(1, 3, 2, {c.total_a});
    scores(2, 3, 2, {c.total_b});
    configuration.entry(1, 1).level_reached = static_cast<std::uint16_t>(c.reached_a);
    configuration.entry(2, 1).level_reached = static_cast<std::uint16_t>(c.reached_b);
    assets::RecomputeRanking();
    EXPECT_EQ(order(), c.expected) << c.what;
  }
}

TEST_F(Ranking, BoardTwoScoresDecideItsBestPlayersButNotTheRanking) {
  player(1, "A");
  player(2, "B");
  scores(1, 1, 2, {1000});
  scores(2, 2, 3, {50, 900000});  // B is best on the user boards, yet ranks below A
  assets::RecomputeRanking();
  EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
  // The first index is the board less 1, the second the level less 1, and the value is a row
  // number starting at 1. B's total stays 0 against A's 1000, so B is row 2.
  EXPECT_EQ(assets::best_player[1][0], 2);
  EXPECT_EQ(assets::best_player[1][1], 2);
  EXPECT_EQ(assets::best_player[0][0], 1);
}

TEST_F(Ranking, BestPlayerTiesKeepTheHigherRankedAndNeedTheLevelCompleted) {
  player(1, "A");
  player(2, "B");
  player(3, "C");
  scores(1, 1, 3, {500, 100});
  scores(2, 1, 3, {500, 400});  // equal on level 1: A keeps it
  scores(3, 4, 1, {0, 0, 9999});  // level 3 stored but not completed: not best
  scores(2, 4, 4, {0, 0, 10});
  assets::RecomputeRanking();
  // B totals 500 + 400 + 10 = 910 and A 600, so B moves to row 1. Best players are therefore
  // numbered by the rows after sorting, not by the order in which they were entered.
  ASSERT_EQ(order(), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(assets::best_player[0][0], 1);  // B, now row 1, holds 500 first
  EXPECT_EQ(assets::best_player[0][1], 1);
  // C's 9999 on level 3 is ignored because C's level reached on board 4 is 1. B reached 4, so B's
  // 10 counts.
  EXPECT_EQ(assets::best_player[3][2], 1);
}

TEST_F(Ranking, TheCurrentPlayerFollowsItsRow) {
  player(1, "A");
  player(2, "B");
  player(3, "C");
  scores(3, 3, 2, {900});
  scores(2, 3, 2, {500});
  // The index starts at 0, so 2 is row 3. C's 900 lifts it to row 1, and the index must become 0
  // to keep naming the same player.
  assets::current_player = 2;  // C
  assets::RecomputeRanking();
  ASSERT_EQ(order(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(assets::current_player, 0);
  assets::current_player = 2;  // A
  assets::RecomputeRanking();
  EXPECT_EQ(assets::current_player, 2);
}

TEST_F(Ranking, DeletingTheSecondOfThreeMovesTheThirdUp) {
  assets::AddPlayer("ANNA");
  assets::AddPlayer("BERT");
  assets::AddPlayer("CARL");
  scores(1, 1, 3, {300, 300});
  scores(2, 1, 3, {200, 200});
  scores(3, 1, 2, {100});
  assets::RecomputeRanking();
  ASSERT_EQ(order(), (std::vector<std::string>{"ANNA", "BERT", "CARL"}));
  // Index 1 is row 2, BERT with a total of 400. CARL's whole row moves up, with its scores, and
  // the totals are updated without another call to RecomputeRanking.
  assets::DeletePlayer(1);
  EXPECT_EQ(order(), (std::vector<std::string>{"ANNA", "CARL"}));
  EXPECT_EQ(configuration.entry(2, 1).scores[0], 100u);
  EXPECT_EQ(assets::player_total[1], 100u);
  EXPECT_EQ(assets::player_total[2], 0u);
  for (int p = 3; p <= 7; ++p) EXPECT_EQ(assets::PlayerName(configuration.entry(p, 5)), "") << p;
  // Row 8 lies beyond the seven players. It begins with a level reached of 0 in the defaults, but
  // after a delete it holds the template.
  EXPECT_EQ(configuration.entry(8, 1), assets::NewBoardEntry());
  assets::DeletePlayer(5);  // not a player: nothing happens
  EXPECT_EQ(configuration.player_count, 2);
}

// The refused eighth call must report false and leave the count at 7. Checking board 10 of row 7
// shows that a new player is set up on the last board too.
TEST_F(Ranking, AddPlayerStopsAtSeven) {
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(assets::AddPlayer("P" + std::to_string(i)));
  EXPECT_FALSE(assets::AddPlayer("EIGHTH"));
  EXPECT_EQ(configuration.player_count, 7);
  EXPECT_EQ(configuration.entry(7, 10).level_reached, 1);
  EXPECT_EQ(assets::PlayerName(configuration.entry(7, 10)), "P6");
}

}  // namespace
