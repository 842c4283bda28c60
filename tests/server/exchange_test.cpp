// The site as the game's client meets it, without sockets: the session transfer with its part
// sizes and status strings, the demo check on real recorded demos and on forged ones, the level
// upload, and the answers a failing store gives.
#include <gtest/gtest.h>


#include "assets/codec/codec.h"
#include "assets/codec/six_bit.h"
#include "server/exchange/level_text.h"
#include "server/verify/demo_check.h"
#include "tests/server/server_fixture.h"

namespace {

using namespace server_fixture;
using server::Answer;

std::string status(const Answer& a) { return SiteFixture::StatusOf(a); }

// A demo file with value `pos` moved by `delta` and the file sum made to match again: a change
// only the checks the file's reader skips can see.
std::string forged(std::string text, std::size_t pos, int delta) {
  // A character outside the alphabet gives npos, which becomes -1 here, so the sums below are
  // meaningful only for text made of alphabet characters.
  const auto value = [](char c) { return static_cast<int>(assets::SIX_BIT_ALPHABET.find(c)); };
  // The added 64 keeps the left side of % from going negative for a small negative delta, and the
  // remainder wraps at the top: value 63 moved by 1 gives 128 % 64 = 0.
  text[pos] = assets::SIX_BIT_ALPHABET[static_cast<std::size_t>((value(text[pos]) + delta + 64) % 64)];
  std::uint32_t sum = 0;
  // The last three characters hold the sum itself and stay out of it. Writing i + 3 on the left,
  // instead of subtracting 3 from the size, keeps a text shorter than three characters from
  // wrapping the unsigned size.
  for (std::size_t i = 0; i + 3 < text.size(); ++i) sum += static_cast<std::uint32_t>(value(text[i]));
  // Three characters of six bits each can carry 18 bits, so the sum is kept modulo 2^18.
  sum &= (1u << 18) - 1;
  // The highest six bits go first, with shifts of 12, 6 and 0. A sum of 5000 is written as the
  // values 1, 14 and 8, since 1 * 4096 + 14 * 64 + 8 = 5000.
  for (int k = 0; k < 3; ++k) text[text.size() - 3 + k] = assets::SIX_BIT_ALPHABET[sum >> (12 - 6 * k) & 63];
  return text;
}

// Each test gets a new fixture, and with it a store without sessions or demos from other tests.
// The helpers open a session through the site itself, but put download files straight into the
// store, so that download tests do not depend on uploads.
class Exchange : public ::testing::Test {
 protected:
  SiteFixture f;
  // The answer to a bare ID is "###" followed by the new session's ID, so dropping three
  // characters leaves the ID alone.
  std::string session() { return status(f.Get("/work/putfile.cgi?ID")).substr(3); }
  // A file stored in the table, as a download source.
  std::string stored_file(const std::string& bytes) {
    ++files_;  // each one better than the last, so that each is kept
    // The counter serves both as the score and as the end of the file ID, so the second file has
    // score 2 and the ID "file2". Neither can collide with an earlier file of the same test.
    server::DemoEntry e{1, 1, "p", static_cast<std::uint32_t>(files_), 1, f.now, "file" + std::to_string(files_)};
    EXPECT_TRUE(f.store->OfferDemo(e, bytes));
    return e.file_id;
  }
  int files_ = 0;
};

TEST_F(Exchange, AnUploadSessionOpensWithAFreshUnguessableId) {
  const Answer a = f.Get("/work/putfile.cgi?ID");
  EXPECT_EQ(a.status, 200);
  EXPECT_TRUE(IsSessionAnswer(a.body)) << a.body;
  // Two openings in a row must not share an ID, or two clients would write into one upload.
  EXPECT_NE(status(a), status(f.Get("/work/putfile.cgi?ID")));
}

TEST_F(Exchange, AFileTravelsUpInPartsAndEachPartIsConfirmed) {
  const std::string id = session();
  // The 5000 bytes make two full parts and a last one of 904. A different letter in each part
  // makes a swapped, lost or doubled part show in the final comparison.
  const std::string file = std::string(2048, 'a') + std::string(2048, 'b') + std::string(904, 'c');
  for (std::size_t at = 0; at < file.size(); at += 2048)
    EXPECT_EQ(f.Get("/work/putfile.cgi?ID=" + id + "&DATA=" + file.substr(at, 2048)).body, "[[=-=]]####0[[-=-]]");
  EXPECT_EQ(f.Get("/work/putfile.cgi?ID=" + id + "&END=1").body, "[[=-=]]####0[[-=-]]");
  // Reading the store directly shows that the parts were joined in the order they came. The
  // session has to be closed by END first, because an upload still open is not handed out.
  EXPECT_EQ(f.store->TakeUpload(id, f.now), file);
}

TEST_F(Exchange, UploadFailuresAnswerWithFailureStatuses) {
  const std::string id = session();
  // The cases share one open session, and the valid ID must outlive its refusals: a part one byte
  // above 2048 and a request with neither DATA nor END leave it usable, as the END after the loop
  // shows.
  const struct {
    std::string query, status;
  } cases[] = {
      {"ID=" + id + "&DATA=" + std::string(2049, 'x'), "#!toolarge"},
      {"ID=unknownsession&DATA=abc", "#!nosession"},
      {"ID=../../etc&DATA=abc", "#!nosession"},
      {"ID=" + id + "&NOTHING=1", "#!badrequest"},
      {"ID", "###"},  // still opens
      {"", "#!badrequest"},
      {"ID=unknownsession&END=1", "#!nosession"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    // Only the expected length is compared, because the successful opening continues with an ID
    // that differs on each run. The failure statuses are checked by the same prefix rule.
    EXPECT_EQ(status(f.Get("/work/putfile.cgi?" + c.query)).substr(0, c.status.size()), c.status);
  }
  ASSERT_EQ(status(f.Get("/work/putfile.cgi?ID=" + id + "&END=1")), "####0");
  // A closed session is still known, so a late part gets "#!closed" and not the "#!nosession" of
  // an ID that was never opened.
  EXPECT_EQ(status(f.Get("/work/putfile.cgi?ID=" + id + "&DATA=late")), "#!closed");
}

TEST_F(Exchange, ASessionExpiresFifteenMinutesAfterItsLastRequest) {
  const std::string id = session();
  // The limit is 900 seconds and excludes its last second: a request after 899 seconds passes, one
  // after exactly 900 finds no session. The time is the fixture's own counter, so nothing really
  // waits.
  f.now += 899;
  EXPECT_EQ(status(f.Get("/work/putfile.cgi?ID=" + id + "&DATA=abc")), "####0");
  f.now += 900;
  EXPECT_EQ(status(f.Get("/work/putfile.cgi?ID=" + id + "&DATA=abc")), "#!nosession");
}

TEST_F(Exchange, AnUploadHoldsAtMostTheLargestLevelText) {
  const std::string id = session();
  const std::string part(2048, 'x');
  // The loop stores the last status and counts a part only after it was accepted, so the refused
  // part that ends it is not in the total.
  std::string last;
  std::size_t sent = 0;
  while ((last = status(f.Get("/work/putfile.cgi?ID=" + id + "&DATA=" + part))) == "####0") sent += part.size();
  EXPECT_EQ(last, "#!toolarge");
  // The division rounds down to whole parts. With a limit of 5000, for example, two parts fit and
  // the total would be 4096, because a third would pass the limit. A part that does not fit is
  // refused whole, not cut.
  EXPECT_EQ(sent, server::LEVEL_TEXT_LIMIT / 2048 * 2048);
}

TEST_F(Exchange, ADownloadAnnouncesItsSizeAndHandsOutItsParts) {
  // A file has size / 2048 + 1 parts, so its last part is shorter than 2048 and may be empty: 2500
  // bytes give 2048 and 452, while 4096 bytes give two full parts and an empty third. An empty
  // file still has one part.
  const struct {
    std::size_t size;
    std::vector<std::size_t> parts;
  } cases[] = {{2500, {2048, 452}}, {4096, {2048, 2048, 0}}, {100, {100}}, {0, {0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::string bytes;
    // The letters repeat every 26 bytes, which does not divide 2048: the second part starts at 'u'
    // (2048 % 26 = 20), not at 'a', so a part read from the wrong offset is noticed.
    for (std::size_t i = 0; i < c.size; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
    const std::string id = stored_file(bytes);
    EXPECT_EQ(status(f.Get("/work/getfile.cgi?ID=" + id)), "####" + std::to_string(c.size));
    std::size_t at = 0;
    for (std::size_t k = 0; k < c.parts.size(); ++k) {
      const Answer a = f.Get("/work/getfile.cgi?ID=" + id + "&PART=" + std::to_string(k + 1));
      EXPECT_EQ(a.body, "[[=-=]]" + bytes.substr(at, c.parts[k]) + "[[-=-]]");
      at += c.parts[k];
    }
    // Parts are numbered from 1. Both neighbours of the valid range are refused, the number after
    // the last part here and 0 below, while the file itself is known.
    EXPECT_EQ(status(f.Get("/work/getfile.cgi?ID=" + id + "&PART=" + std::to_string(c.parts.size() + 1))),
              "#!badpart");
    EXPECT_EQ(status(f.Get("/work/getfile.cgi?ID=" + id + "&PART=0")), "#!badpart");
    EXPECT_EQ(status(f.Get("/work/getfile.cgi?ID=" + id + "&TERMINATE=1")), "####0");
  }
  // An unknown file is reported before the part number matters, with the same status for the size
  // request and for a part.
  EXPECT_EQ(status(f.Get("/work/getfile.cgi?ID=nosuchfile")), "#!nofile");
  EXPECT_EQ(status(f.Get("/work/getfile.cgi?ID=nosuchfile&PART=1")), "#!nofile");
}

TEST_F(Exchange, AbsoluteFormReachesTheSameRoutes) {
  // The scheme and host are taken off before the route is chosen. The scheme may be in capitals
  // and the host may carry a port, and the query must survive, as the answers for ID show.
  EXPECT_EQ(status(f.Get("http://tumblix.example/work/putfile.cgi?ID")).substr(0, 3), "###");
  EXPECT_EQ(status(f.Get("HTTP://tumblix.example:8040/work/getfile.cgi?ID=x")), "#!nofile");
  EXPECT_EQ(f.Get("http://tumblix.example").status, 200) << "the host alone is the root page";
  EXPECT_EQ(status(f.Get("/work/nothing.cgi")), "#!notfound");
  EXPECT_EQ(f.Get("*").status, 400);
}

// The demo check, on demos recorded through the game's own key routine and demo writer.
class DemoCheck : public Exchange {
 protected:
  // Recorded anew for each test, with the score the game itself reached, so a test may change its
  // copy freely.
  Recorded honest = RecordDemo(TestPack(), 1, Level1Keys(), "Ann");
};

TEST_F(DemoCheck, TheRecordedGameIsWhatTheReplayFinds) {
  // The comparisons below mean something only if the recorded game really finished, so a failure
  // here stops the test.
  ASSERT_TRUE(honest.done);
  EXPECT_EQ(honest.removal_points, 200u);
  const server::DemoVerdict v = server::CheckDemo(honest.file, f.packs);
  EXPECT_TRUE(v.valid) << v.reason;
  EXPECT_EQ(v.removal_points, 200u);
  EXPECT_EQ(v.frames, honest.frames);
  // The game runs at 200 frames a second, and the bonus depends on whole seconds played. One full
  // second has passed, which leaves 119 - 1 = 118 seconds at 20 points: a limit of 200 + 2360 =
  // 2560.
  ASSERT_EQ(v.frames / 200, 1u) << "the level is done in its second second";
  EXPECT_EQ(v.score_limit, 200u + 118u * 20u);
  EXPECT_EQ(v.player, "Ann");
}

TEST_F(DemoCheck, ForgedAndBrokenDemosAreRefused) {
  const puzzle::PackRecord pack = TestPack();
  // Changes one field of the decoded record and writes the file again with the game's encoder, so
  // the demo is refused for what it says and not for damage to its text.
  auto reencoded = [&](auto change) {
    puzzle::DemoRecord r = DemoOf(honest.file);
    change(r);
    return puzzle::EncodeDemoFile(r);
  };
  std::string flipped = honest.file;
  // The replacement depends on what is there, so the character really changes. Unlike in forged(),
  // the file sum is left as it was.
  flipped[20] = flipped[20] == 'a' ? 'b' : 'a';
  // The file ends with a 32-character copy of the name and then the three characters of the file
  // sum, so the copy starts 35 characters before the end.
  const std::size_t name_at = honest.file.size() - 3 - 32;
  // Several cases come in pairs. Moving the header's score value and its sum value together, at
  // positions 1 and 3, keeps the header consistent and leaves only the disagreement with the
  // record, while moving position 3 alone breaks the header sum. Positions 4 and 7 do the same for
  // the level.
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"a raised score", RecordDemo(pack, 1, Level1Keys(), "Ann", honest.honest_score + 1).file},
      {"a demo of level 1 under level 2's name", reencoded([](puzzle::DemoRecord& r) { r.level = 2; })},
      {"a level the pack does not have", reencoded([](puzzle::DemoRecord& r) { r.level = 4; })},
      {"a pack the server does not have", reencoded([](puzzle::DemoRecord& r) { r.pack_id = 7; })},
      {"a game that never finishes", RecordDemo(pack, 2, Level1Keys(), "Ann", 10).file},
      {"a truncated file", honest.file.substr(0, honest.file.size() - 9)},
      {"a changed character", flipped},
      {"a header score that disagrees with the record", forged(forged(honest.file, 1, 1), 3, 1)},
      {"a header sum that does not match", forged(honest.file, 3, 1)},
      {"a level value that disagrees with the record", forged(forged(honest.file, 4, 1), 7, 1)},
      {"a block sum that does not match", forged(honest.file, 10, 1)},
      {"a name copy that differs from the record's name", forged(honest.file, name_at + 1, 1)},
      {"garbage", std::string(300, '#')},
      {"nothing", ""},
      {"a file above 50,001 bytes", std::string(50002, '0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const server::DemoVerdict v = server::CheckDemo(c.file, f.packs);
    EXPECT_FALSE(v.valid);
    // The empty file and the oversized one are given to the check only directly. The others also
    // go through the site, where different reasons for refusal end in the same status.
    if (!c.file.empty() && c.file.size() <= 50001) {
      EXPECT_EQ(f.SendDemo(c.file), "#!baddemo");
    }
  }
  // A refusal must leave no trace: neither of the two levels the demos were recorded on may have
  // got an entry.
  EXPECT_EQ(f.store->BestDemo(1, 1), std::nullopt);
  EXPECT_EQ(f.store->BestDemo(1, 2), std::nullopt);
}

TEST_F(DemoCheck, TheScoreBoundFollowsTheGamesLength) {
  // Waiting 29 seconds before the first key: done in the 31st second, at most 89 seconds of bonus.
  const Recorded slow = RecordDemo(TestPack(), 1, Level1Keys(5800), "Bob");
  ASSERT_TRUE(slow.done);
  ASSERT_EQ(slow.frames / 200, 30u);
  // 30 full seconds leave 89 for the bonus, so the limit is 200 + 1780 = 1980. That score passes
  // and 1981 fails.
  const std::uint32_t limit = 200 + (119 - 30) * 20;
  EXPECT_TRUE(server::CheckDemo(RecordDemo(TestPack(), 1, Level1Keys(5800), "Bob", limit).file, f.packs).valid);
  EXPECT_FALSE(server::CheckDemo(RecordDemo(TestPack(), 1, Level1Keys(5800), "Bob", limit + 1).file, f.packs).valid);
  // A game of two minutes or more earns no bonus at all.
  const Recorded late = RecordDemo(TestPack(), 1, Level1Keys(24000), "Bob", 200);
  EXPECT_TRUE(server::CheckDemo(late.file, f.packs).valid);
  EXPECT_FALSE(server::CheckDemo(RecordDemo(TestPack(), 1, Level1Keys(24000), "Bob", 201).file, f.packs).valid);
  // The edges of the bonus: frame 23799 still lies in second 118 and earns 20 points, frame 23800
  // starts second 119 and earns none. At 24000 the plain formula would go below zero, so the
  // result has to stop at 0.
  EXPECT_EQ(server::LargestTimeBonus(0), 2380u);
  EXPECT_EQ(server::LargestTimeBonus(23799), 20u);
  EXPECT_EQ(server::LargestTimeBonus(23800), 0u);
  EXPECT_EQ(server::LargestTimeBonus(24000), 0u);
}

TEST_F(DemoCheck, ABetterDemoReplacesTheBestAndAWorseOneIsTooLow) {
  const puzzle::PackRecord pack = TestPack();
  const std::string first = RecordDemo(pack, 1, Level1Keys(), "Ann", 1000).file;
  const std::string worse = RecordDemo(pack, 1, Level1Keys(), "Bob", 900).file;
  const std::string equal = RecordDemo(pack, 1, Level1Keys(), "Cid", 1000).file;
  const std::string better = RecordDemo(pack, 1, Level1Keys(), "Dee", 1100).file;
  const std::string no_keys = RecordDemo(pack, 3, {}, "Eve").file;
  // The order of sending matters, since each demo is measured against the best so far. An equal
  // score does not replace it, so the first player to reach a score keeps the place.
  EXPECT_EQ(f.SendDemo(first), "####0");
  EXPECT_EQ(f.SendDemo(worse), "###2");
  EXPECT_EQ(f.SendDemo(equal), "###2");
  EXPECT_EQ(f.SendDemo(better), "####0");
  EXPECT_EQ(f.SendDemo(no_keys), "####0") << "a level that finishes by itself, another level's table";

  // getdemo names the best, and the download brings exactly its bytes back.
  const std::string named = status(f.Get("/tumblix/demo/getdemo.cgi?DEMO=d1_1.log"));
  ASSERT_EQ(named.substr(0, 3), "###");
  EXPECT_EQ(f.Download(named.substr(3)), better);
  EXPECT_EQ(f.store->BestDemo(1, 1)->player, "Dee");
  // The table keeps the beaten demo beside the one that replaced it: two entries for level 1 and
  // one for level 3. The two demos answered with "###2" are not in it.
  EXPECT_EQ(f.store->DemoTable(1, 10).size(), 3u);
  // A well-formed name without a demo, a number with a leading zero, another extension, a path and
  // an empty name get the same answer.
  for (const char* name : {"d1_2.log", "d9_1.log", "d01_1.log", "d1_1.txt", "../d1_1.log", ""})
    EXPECT_EQ(status(f.Get(std::string("/tumblix/demo/getdemo.cgi?DEMO=") + name)), "#!nodemo") << name;
}

TEST_F(DemoCheck, ASessionIsUsedOnceAndOnlyWhenComplete) {
  const std::string id = f.Upload(honest.file);
  EXPECT_EQ(status(f.Get("/tumblix/demo/putdemo.cgi?DEMO=" + id)), "####0");
  EXPECT_EQ(status(f.Get("/tumblix/demo/putdemo.cgi?DEMO=" + id)), "#!nosession") << "sent again";
  // This session receives data but no END. Handing in its ID must not enter a partial file.
  const std::string open = session();
  EXPECT_EQ(status(f.Get("/work/putfile.cgi?ID=" + open + "&DATA=" + honest.file.substr(0, 100))), "####0");
  EXPECT_EQ(status(f.Get("/tumblix/demo/putdemo.cgi?DEMO=" + open)), "#!nosession") << "never closed";
  EXPECT_EQ(status(f.Get("/tumblix/demo/putdemo.cgi?DEMO=")), "#!nosession");
}

TEST_F(Exchange, ALevelSetIsDecodedAndStoredWithItsSenderLines) {
  const std::string record = SendRecord(12, 7, "Ann from the editor", "My first levels");
  const std::string text = server::EncodeLevelText(record);
  ASSERT_EQ(text.front(), '$');
  const std::string id = f.Upload(text);
  EXPECT_EQ(status(f.Get("/tumblix/levels/putlevel.cgi?ID=" + id)), "####0");
  EXPECT_EQ(status(f.Get("/tumblix/levels/putlevel.cgi?ID=" + id)), "#!nosession");
  const auto sets = f.store->LevelSets(10);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].sender1, "Ann from the editor");
  EXPECT_EQ(sets[0].sender2, "My first levels");
  EXPECT_EQ(sets[0].level_count, 12);
  // The first 27428 bytes of the record are the pack and are stored unchanged. The two sender
  // lines after them are kept as fields of the set.
  EXPECT_EQ(f.store->LevelSetRecord(sets[0].number), record.substr(0, 27428));

  // The boards page's download is a pack the game reads, with a pack id of its own, under a name
  // no shipped pack has ("data\board1.dat" is the bonus boards).
  const Answer pack_file = f.Get("/tumblix/boards/boardset" + std::to_string(sets[0].number) + ".dat");
  ASSERT_EQ(pack_file.status, 200);
  const auto bytes = assets::UnpackBuffer(std::span(reinterpret_cast<const std::uint8_t*>(pack_file.body.data()),
                                                    pack_file.body.size()));
  const puzzle::PackRecord pack = puzzle::ReadPackRecord(bytes);
  EXPECT_EQ(pack.pack_id, 100u);
  EXPECT_EQ(pack.name.text(), "Board set 1");
  // Only the cells are compared, because the download carries an ID and a name of its own and so
  // cannot equal the sent pack byte for byte.
  EXPECT_EQ(pack.cells, puzzle::ReadPackRecord(std::span(reinterpret_cast<const std::uint8_t*>(record.data()),
                                                         27428)).cells);
  for (const char* name :
       {"board1.dat", "boardset2.dat", "boardset01.dat", "boardset.dat", "boardset1.txt", "..%2fboardset1.dat"})
    EXPECT_EQ(f.Get(std::string("/tumblix/boards/") + name).status, 404) << name;
}

TEST_F(Exchange, BrokenLevelTextsAreRefused) {
  const std::string good = server::EncodeLevelText(SendRecord(3, 1, "a", "b"));
  std::string long_line = SendRecord(3, 1, "a", "b");
  // The byte right after the pack is the length of the first sender line. 111 is one more than the
  // line may hold.
  long_line[27428] = static_cast<char>(111);
  // Each text breaks one rule and keeps the rest: the shortened one still ends in '$', and the one
  // with '#' replaces a single character, so its length is unchanged.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"no frame", good.substr(1, good.size() - 2)},
      {"cut short", good.substr(0, good.size() / 2) + "$"},
      {"a character outside the alphabet", "$" + good.substr(1, 10) + "#" + good.substr(12)},
      {"a record of another size", server::EncodeLevelText(std::string(1000, 'x'))},
      {"a sender line longer than 110", server::EncodeLevelText(long_line)},
      {"empty", "$$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = f.Upload(c.text);
    // The transfer does not look at the content, so the upload must succeed and the refusal has to
    // come from putlevel.
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(status(f.Get("/tumblix/levels/putlevel.cgi?ID=" + id)), "#!badlevels");
  }
  EXPECT_TRUE(f.store->LevelSets(10).empty());
}

// A store whose every call fails, as a lost database does.
struct FailingStore final : server::Store {
  // Marked as not returning, so the overrides below need no return value although most of them
  // promise one.
  [[noreturn]] static void fail() { throw server::StoreError("connection lost"); }
  bool OpenUpload(std::string_view, server::Seconds, server::Seconds, std::size_t) override { fail(); }
  server::AppendResult AppendUpload(std::string_view, std::string_view, std::size_t, server::Seconds,
                                    server::Seconds) override { fail(); }
  bool CloseUpload(std::string_view, server::Seconds, server::Seconds) override { fail(); }
  std::optional<std::string> TakeUpload(std::string_view, server::Seconds) override { fail(); }
  std::size_t PurgeUploads(server::Seconds) override { fail(); }
  std::optional<server::FileSlice> ReadFile(std::string_view, std::uint64_t, std::uint32_t) override { fail(); }
  bool OfferDemo(const server::DemoEntry&, std::string_view) override { fail(); }
  std::optional<server::DemoEntry> BestDemo(std::uint32_t, std::uint32_t) override { fail(); }
  std::vector<server::DemoEntry> DemoTable(std::uint32_t, std::size_t) override { fail(); }
  std::int64_t AddLevelSet(const server::LevelSetInfo&, std::string_view) override { fail(); }
  std::vector<server::LevelSetInfo> LevelSets(std::size_t) override { fail(); }
  std::optional<std::string> LevelSetRecord(std::int64_t) override { fail(); }
  std::int64_t AddMessage(std::string_view, std::string_view, server::Seconds) override { fail(); }
  std::vector<server::Message> Messages(std::size_t) override { fail(); }
};

TEST_F(Exchange, ALostStoreAnswersWithAFailureNeverASuccess) {
  FailingStore failing;
  // The checks and packs are the fixture's working ones, so the store is the only thing that can
  // fail.
  server::Services services{failing, *f.checks, f.packs, {}};
  server::Site site(services);
  for (const char* target : {"/work/putfile.cgi?ID", "/work/putfile.cgi?ID=abc&DATA=x", "/work/getfile.cgi?ID=abc",
                             "/tumblix/demo/putdemo.cgi?DEMO=abc", "/tumblix/demo/getdemo.cgi?DEMO=d1_1.log",
                             "/tumblix/levels/putlevel.cgi?ID=abc"}) {
    const Answer a = site.Handle({"GET", target, "", ""});
    EXPECT_EQ(a.status, 503) << target;
    EXPECT_EQ(status(a), "#!store") << target;
  }
  // The page is meant for a reader, so it tells of the failure in a sentence where the client's
  // routes use a status string.
  const Answer page = site.Handle({"GET", "/tumblix/demo.cgi", "", ""});
  EXPECT_EQ(page.status, 503);
  EXPECT_NE(page.body.find("cannot reach its store"), std::string::npos);
}

// A checker that gives no verdict: turned away, or lost in the middle of the check.
struct NoVerdict : server::DemoChecker {
  // Empty means that the demo was turned away. A verdict marked unchecked means that the checker
  // was lost.
  std::optional<server::DemoVerdict> answer;
  std::optional<server::DemoVerdict> Check(std::string) override { return answer; }
};

TEST_F(DemoCheck, ADemoWithoutAVerdictIsAnsweredWithAFailureAndNeverEntered) {
  server::DemoVerdict lost;
  lost.unchecked = true;
  lost.reason = "the checker ended during the check";
  const struct {
    const char* what;
    std::optional<server::DemoVerdict> answer;
    int http_status;
    const char* status;
  } cases[] = {
      {"no room to wait", std::nullopt, 200, "#!busy"},
      {"the checker lost", lost, 503, "#!checkfailed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NoVerdict checker;
    checker.answer = c.answer;
    server::Services services{*f.store, checker, f.packs, {}};
    // The upload is made through the fixture and handed in through this second site. They share
    // the store, so they must share the clock too, or the session's age would be measured against
    // another time.
    services.clock = [&] { return f.now; };
    server::Site site(services);
    // An upload of its own for each case keeps it independent of what the previous one did to its
    // session.
    const std::string id = f.Upload(honest.file);
    const Answer a = site.Handle({"GET", "/tumblix/demo/putdemo.cgi?DEMO=" + id, "", ""});
    EXPECT_EQ(a.status, c.http_status);
    EXPECT_EQ(status(a), c.status);
  }
  EXPECT_EQ(f.store->BestDemo(1, 1), std::nullopt);
}

}  // namespace
