// Demos: recording, the demo file's 6-bit text and its checks, storing the best demo, the demo
// list, and replays that reproduce the recorded game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "game/puzzle/demo.h"
#include "tests/support/samples.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace puzzle;
using testing_support::TempGameFolder;

std::unique_ptr<DemoRecord> sample_demo(std::uint32_t events, std::uint32_t seed = 1) {
  auto r = std::make_unique<DemoRecord>();
  r->player_name.assign("CLAUDIA", ' ');
  r->score = 12345;
  r->level = 17;
  r->pack_id = 1;
  samples::Rng rng(seed);
  std::uint32_t frame = 0;
  const std::uint8_t keys[] = {17, 32, 37, 38, 39, 40, 200, 204};
  for (std::uint32_t i = 0; i < events; ++i) {
    frame += rng.below(40);
    r->events[i] = DemoEvent{frame, keys[rng.below(8)], static_cast<std::uint8_t>(rng.below(2))};
  }
  r->event_count = events;
  return r;
}

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool same_game(const DemoRecord& a, const DemoRecord& b) {
  return a.player_name == b.player_name && a.score == b.score && a.level == b.level && a.pack_id == b.pack_id &&
         a.event_count == b.event_count &&
         std::equal(a.events.begin(), a.events.begin() + a.event_count, b.events.begin());
}

TEST(DemoFile, RoundTripsInAlphabetCharactersOnly) {
  for (std::uint32_t events : {0u, 1u, 2u, 3u, 250u, 3000u}) {
    SCOPED_TRACE(events);
    const auto r = sample_demo(events);
    const std::string text = EncodeDemoFile(*r);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_not_of(SIX_BIT_ALPHABET), std::string::npos);
    EXPECT_EQ((text.size() - 11 - 32 - 3) % 4, 0u);
    auto back = std::make_unique<DemoRecord>();
    std::string why;
    ASSERT_TRUE(DecodeDemoFile(bytes_of(text), *back, &why)) << why;
    EXPECT_TRUE(same_game(*r, *back));
  }
}

TEST(DemoFile, TheHeaderCarriesScoreLevelAndPackAsSixBitValues) {
  auto r = sample_demo(5);
  r->score = 300000;  // beyond 18 bits and
  r->pack_id = 70;    // beyond 6 bits: still one alphabet character each
  r->level = 200;
  const std::string text = EncodeDemoFile(*r);
  EXPECT_EQ(text.find_first_not_of(SIX_BIT_ALPHABET), std::string::npos);
  auto v = [&](std::size_t i) { return static_cast<std::uint32_t>(SIX_BIT_ALPHABET.find(text[i])); };
  EXPECT_EQ(v(0), (300000u >> 6) & 63);
  EXPECT_EQ(v(1), 300000u & 63);
  EXPECT_EQ(v(2), (300000u >> 12) & 63);
  EXPECT_EQ(v(3), (v(0) + v(1) + v(2)) % 64);
  EXPECT_EQ(v(4), 200u & 63);
  EXPECT_EQ(v(5), 3u);
  EXPECT_EQ(v(6), 70u & 63);
  auto back = std::make_unique<DemoRecord>();
  ASSERT_TRUE(DecodeDemoFile(bytes_of(text), *back));
  EXPECT_EQ(back->score, 300000u);  // the record inside is what counts
  EXPECT_EQ(back->pack_id, 70u);
  // The name travels padded to 24 characters after the data.
  std::string name;
  for (std::size_t g = 0; g < 8; ++g) {
    const std::size_t p = text.size() - 3 - 32 + 4 * g;
    const std::uint32_t a = v(p), b = v(p + 1), c = v(p + 2), d = v(p + 3);
    name += static_cast<char>(a * 4 + (b >> 4));
    name += static_cast<char>(((b & 15) << 4) + (c >> 2));
    name += static_cast<char>(((c & 3) << 6) + d);
  }
  EXPECT_EQ(name, "CLAUDIA                 ");
}

// Demo files built by hand from the layout. The packed data are short blocks of distinct letters,
// which pack into one literal run of one class; that stream is worked out from the codec's layout
// (the three letters are the codec's own example):
//   size (32 bits) | 0 (8) | 1 class (16) | 1 token (32) | class width 1 (8) | head byte = bit
//   length of the run (8) | distance byte 0 (6) | 1 code entry (32) | order 0 (1) | split count 0
//   (1) | the run's length without its top bit | the letters, 8 bits each.
// "abcd": 144 + 2 + 32 = 178 bits, byte index L = 22, so n = 23 and the block is m = n + n mod 3
// = 25 bytes, 9 groups (the 24th and 25th bytes and the 26th and 27th of the last group zero):
//   04 00 00 00 00 01 00 01 00 00 00 01 03 40 00 00 00 00 84 89 8D 91 01 00 00
// (byte 18 = 'a' << 2 = 84, byte 19 = 'a' >> 6 | 'b' << 2 = 89, and so on.) Its block sum is 630 =
// 0·4096 + 9·64 + 54. Score 100000 = 24·4096 + 26·64 + 32, level 200 = 3·64 + 8, pack 60:
//   26 32 24 18 (18 = 82 mod 64) | 8 3 60 7 (7 = 71 mod 64) | 0 9 54 |
//   groups 1 0 0 0 | 0 0 0 1 | 0 0 4 0 | 0 0 0 1 | 0 52 0 0 | 0 0 0 0 | 33 8 38 13 | 36 16 4 0 |
//   0 0 0 0 | "TUMBLIX" and 17 spaces: 21 5 21 13 | 16 36 49 9 | 22 2 0 32 | 5 × 8 2 0 32 |
//   file sum 884 = 0·4096 + 13·64 + 52: 0 13 52.
// "abc" (the codec's example, 23 bytes 03 00 00 00 00 01 00 01 00 00 00 01 02 40 00 00 00 00 C3 C4
// C6 00 00): L = 21, n = 22, m = 23, 8 groups, block sum 661 = 10·64 + 21; score 7, level 1,
// pack 1, "ANNA". "abcde": L = 23, n = 24, m = 24, 8 groups, block sum 781 = 12·64 + 13; score
// 262143 (all 18 bits: 63 63 63, check 61), level 63, pack 12 (check 11), no name.
TEST(DemoFile, FilesBuiltByHandFromTheLayout) {
  struct Golden {
    const char* data;
    std::uint32_t score, level, pack_id;
    const char* name;
    const char* text;
  };
  const Golden goldens[] = {
      {"abcd", 100000, 200, 60, "TUMBLIX",
       "qwoi83Y7" "09S" "1000" "0001" "0040" "0001" "0Q00" "0000" "x8Cd" "Ag40" "0000"
       "l5ld" "gAN9" "m20w" "820w" "820w" "820w" "820w" "820w" "0dQ"},
      {"abc", 7, 1, 1, "ANNA",
       "0707" "1012" "0al" "0M00" "0001" "0040" "0001" "0A00" "0000" "MYj6" "0000"
       "gkVe" "gi0w" "820w" "820w" "820w" "820w" "820w" "820w" "0aV"},
      {"abcde", 262143, 63, 12, "",
       ",,,Z" ",0cb" "0cd" "1g00" "0001" "0040" "0001" "0Q00" "0000" "xoCd" "Apk1"
       "820w" "820w" "820w" "820w" "820w" "820w" "820w" "820w" "0f2"},
  };
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.data);
    const std::string data = g.data;
    const std::string text =
        EncodeDemoData(bytes_of(data), g.score, g.level, g.pack_id, g.name);
    EXPECT_EQ(text, g.text);
    // Read back: the record is the letters, zero beyond them.
    auto record = std::make_unique<DemoRecord>();
    std::string why;
    ASSERT_TRUE(DecodeDemoFile(bytes_of(g.text), *record, &why)) << why;
    std::vector<std::uint8_t> expected(data.begin(), data.end());
    expected.resize(DEMO_RECORD_SIZE, 0);
    EXPECT_EQ(DemoRecordBytes(*record, DEMO_RECORD_SIZE), expected);
  }
}

TEST(DemoFile, AChangedCharacterFailsUnlessTheFileSumStillMatches) {
  const auto r = sample_demo(40);
  const std::string text = EncodeDemoFile(*r);
  auto out = std::make_unique<DemoRecord>();
  auto shifted = [](char c, int by) {
    return SIX_BIT_ALPHABET[(SIX_BIT_ALPHABET.find(c) + 64 + by) % 64];
  };
  for (std::size_t at : {std::size_t{0}, std::size_t{5}, std::size_t{20}, text.size() - 20, text.size() - 1}) {
    std::string bad = text;
    bad[at] = shifted(bad[at], 1);
    EXPECT_FALSE(DecodeDemoFile(bytes_of(bad), *out)) << at;
  }
  std::string bad = text;
  bad[30] = '!';  // outside the alphabet
  EXPECT_FALSE(DecodeDemoFile(bytes_of(bad), *out));
  // Two changes that cancel out in the sum: the header values and the name are not read back.
  std::string same_sum = text;
  const auto up_one = [&](std::size_t i) { return SIX_BIT_ALPHABET.find(same_sum[i]) < 63; };
  std::size_t a = 0, b = text.size() - 10;
  while (!up_one(a)) ++a;
  while (SIX_BIT_ALPHABET.find(same_sum[b]) == 0) ++b;
  same_sum[a] = shifted(same_sum[a], 1);
  same_sum[b] = shifted(same_sum[b], -1);
  ASSERT_TRUE(DecodeDemoFile(bytes_of(same_sum), *out));
  EXPECT_TRUE(same_game(*r, *out));
}

TEST(DemoFile, RefusesWhatNoDemoRecordCanBe) {
  auto out = std::make_unique<DemoRecord>();
  std::string why;
  const std::string text = EncodeDemoFile(*sample_demo(10));
  EXPECT_FALSE(DecodeDemoFile(bytes_of(text.substr(0, 49)), *out, &why));
  EXPECT_EQ(why, "shorter than 50 characters");
  EXPECT_FALSE(DecodeDemoFile(bytes_of(std::string(DEMO_FILE_LIMIT + 1, '0')), *out, &why));
  EXPECT_EQ(why, "longer than 102400 characters");
  // An unpacked block one byte longer than the record.
  std::vector<std::uint8_t> long_block = DemoRecordBytes(*sample_demo(3), DEMO_RECORD_SIZE);
  long_block.push_back(0);
  std::string long_text = EncodeDemoData(long_block, 1, 17, 1, "X");
  ASSERT_FALSE(long_text.empty());
  EXPECT_FALSE(DecodeDemoFile(bytes_of(long_text), *out, &why));
  EXPECT_EQ(why, "the packed record is damaged or larger than a demo record");
  // A record claiming more events than it has room for.
  auto r = sample_demo(3);
  r->event_count = DEMO_EVENTS + 1;
  std::vector<std::uint8_t> head = DemoRecordBytes(*r, 100);
  EXPECT_FALSE(DecodeDemoFile(bytes_of(EncodeDemoData(head, 1, 17, 1, "X")), *out, &why));
  EXPECT_EQ(why, "more events than a demo record holds");
  // A full record of a long game is stored too, within the reader's limits, and nothing is
  // read past the record for the bytes after its last event.
  const auto full = sample_demo(DEMO_EVENTS, 3);
  const std::string full_text = EncodeDemoFile(*full);
  ASSERT_FALSE(full_text.empty());
  EXPECT_LE(full_text.size(), DEMO_FILE_LIMIT);
  ASSERT_TRUE(DecodeDemoFile(bytes_of(full_text), *out, &why)) << why;
  EXPECT_TRUE(same_game(*full, *out));
}

TEST(Recording, KeepsRecordedKeysWithTheirFrameAndStopsWhenFull) {
  recording_demo.event_count = 0;
  frame_counter = 7;
  for (std::uint8_t key : {17, 27, 32, 36, 37, 40, 41, 77, 82, 199, 200, 204, 205}) RecordKey(key, 1);
  std::vector<std::uint8_t> kept;
  for (std::uint32_t i = 0; i < recording_demo.event_count; ++i) {
    EXPECT_EQ(recording_demo.events[i].frame, 7u);
    EXPECT_EQ(recording_demo.events[i].up, 1);
    kept.push_back(recording_demo.events[i].key);
  }
  EXPECT_EQ(kept, (std::vector<std::uint8_t>{17, 32, 37, 40, 200, 204}));
  recording_demo.event_count = 0;
  for (std::size_t i = 0; i < DEMO_EVENTS + 50; ++i) {
    frame_counter = static_cast<std::uint32_t>(i);
    RecordKey(37, 0);
  }
  EXPECT_EQ(recording_demo.event_count, DEMO_EVENTS);
  EXPECT_EQ(recording_demo.events[DEMO_EVENTS - 1].frame, DEMO_EVENTS - 1);
}

TEST(Playback, HandsOverTheEventsOfEachFrameAndNothingBeyondTheCount) {
  static std::vector<std::pair<std::uint8_t, std::uint8_t>> got;
  got.clear();
  playback_demo.event_count = 3;
  playback_demo.events[0] = {0, 37, 0};
  playback_demo.events[1] = {2, 37, 1};
  playback_demo.events[2] = {2, 32, 0};
  playback_demo.events[3] = {2, 39, 0};  // beyond the count
  StartPlayback();
  auto routine = [](std::uint8_t k, std::uint8_t u) { got.emplace_back(k, u); };
  std::vector<std::size_t> per_frame;
  for (frame_counter = 0; frame_counter < 4; ++frame_counter) {
    const std::size_t before = got.size();
    PlaybackStep(routine);
    per_frame.push_back(got.size() - before);
  }
  EXPECT_EQ(per_frame, (std::vector<std::size_t>{1, 0, 2, 0}));
  EXPECT_EQ(got.back(), (std::pair<std::uint8_t, std::uint8_t>{32, 0}));
}

class DemoFiles : public ::testing::Test {
 protected:
  TempGameFolder folder;
};

TEST_F(DemoFiles, SavedDemosLoadForTheirLevelAndPackOnly) {
  auto r = sample_demo(30);
  ASSERT_TRUE(SaveDemo(*r, "ANNA", 900, 5, 1));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "demo" / "d1_5.log"));  // the folder was made
  auto out = std::make_unique<DemoRecord>();
  ASSERT_TRUE(LoadDemo(5, 1, *out));
  EXPECT_EQ(out->player_name.text(), "ANNA");
  EXPECT_EQ(out->score, 900u);
  EXPECT_TRUE(same_game(*r, *out));
  EXPECT_FALSE(LoadDemo(6, 1, *out));
  std::filesystem::copy_file(folder.path() / "demo" / "d1_5.log", folder.path() / "demo" / "d1_6.log");
  EXPECT_FALSE(LoadDemo(6, 1, *out));  // the level inside says 5
  std::filesystem::copy_file(folder.path() / "demo" / "d1_5.log", folder.path() / "demo" / "d3_5.log");
  EXPECT_FALSE(LoadDemo(5, 3, *out));
  // Other cases of the name are the same file, as everywhere in the game folder.
  std::filesystem::rename(folder.path() / "demo", folder.path() / "DEMO");
  std::filesystem::rename(folder.path() / "DEMO" / "d1_5.log", folder.path() / "DEMO" / "D1_5.LOG");
  EXPECT_TRUE(LoadDemo(5, 1, *out));
}

TEST_F(DemoFiles, TheBestDemoStays) {
  auto first = sample_demo(20, 1);
  ASSERT_TRUE(SaveDemo(*first, "ANNA", 1000, 3, 1));
  const std::string stored = folder.read_text("demo/d1_3.log");
  auto lower = sample_demo(25, 2);
  EXPECT_FALSE(SaveDemo(*lower, "BERT", 999, 3, 1));
  EXPECT_FALSE(SaveDemo(*lower, "BERT", 1000, 3, 1));  // as high is not better
  EXPECT_EQ(folder.read_text("demo/d1_3.log"), stored);
  auto higher = sample_demo(25, 3);
  EXPECT_TRUE(SaveDemo(*higher, "BERT", 1001, 3, 1));
  auto out = std::make_unique<DemoRecord>();
  ASSERT_TRUE(LoadDemo(3, 1, *out));
  EXPECT_EQ(out->player_name.text(), "BERT");
  EXPECT_TRUE(same_game(*higher, *out));
  // A damaged stored demo is replaced by any new one.
  folder.write("demo/d1_3.log", std::string("garbage"));
  EXPECT_TRUE(SaveDemo(*lower, "BERT", 5, 3, 1));
}

TEST_F(DemoFiles, UserPackLevelsNeverWriteDemos) {
  auto r = sample_demo(20);
  EXPECT_FALSE(SaveDemo(*r, "ANNA", 5000, 1, USER_PACK_ID));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "demo"));
}

TEST_F(DemoFiles, BadFilesFailCleanly) {
  auto out = std::make_unique<DemoRecord>();
  EXPECT_FALSE(LoadDemo(1, 1, *out));  // no folder, no file
  folder.write("demo/d1_1.log", std::string(DEMO_FILE_LIMIT + 1, 'a'));
  EXPECT_FALSE(LoadDemo(1, 1, *out));
  std::filesystem::create_directories(folder.path() / "demo" / "d1_2.log");  // a folder, not a file
  EXPECT_FALSE(LoadDemo(2, 1, *out));
  folder.write("demo/d1_3.log", std::string(80, 'z'));
  EXPECT_FALSE(LoadDemo(3, 1, *out));
}

TEST_F(DemoFiles, TheDemoListHoldsTheValidDemosInPackAndLevelOrder) {
  for (auto [id, level] : {std::pair{12u, 0u}, {1u, 200u}, {0u, 7u}, {1u, 3u}, {13u, 1u}, {1u, 201u}}) {
    auto r = sample_demo(4);
    ASSERT_TRUE(SaveDemo(*r, "ANNA", 10, level, id));
  }
  folder.write("demo/d2_2.log", std::string("not a demo at all, but long enough to be read...."));
  std::filesystem::rename(folder.path() / "demo" / "d1_3.log", folder.path() / "demo" / "D1_3.LOG");
  BuildDemoList();
  EXPECT_EQ(demo_list, (std::vector<DemoListEntry>{{0, 7}, {1, 3}, {1, 200}, {12, 0}}));
}

}  // namespace
