// The readers of request text (targets, forms, demo names) and the pages: escaping of every
// outside text, the message board's limits, the tables, the skins folder's downloads, updates.
#include <gtest/gtest.h>

#include <fstream>

#include "server/exchange/demo_exchange.h"
#include "server/http/request_target.h"
#include "server/pages/form.h"
#include "server/pages/html.h"
#include "server/pages/pages.h"
#include "tests/server/server_fixture.h"

namespace {

using namespace server;
using server_fixture::SiteFixture;

// Moves on one character after each hit, so overlapping matches count as well: "aa" occurs twice
// in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(RequestTarget, BothFormsAndTheRawQuery) {
  using P = std::vector<QueryParam>;
  // A parameter without "=" has no value, while "DATA=" has an empty one, hence the optional. DATA
  // takes the whole rest of the query undecoded, so its "&" does not start another parameter.
  // Elsewhere empty pieces between "&" signs are dropped.
  const struct {
    std::string target, path;
    P params;
  } cases[] = {
      {"/work/putfile.cgi?ID", "/work/putfile.cgi", P{{"ID", std::nullopt}}},
      {"/work/putfile.cgi?ID=ab&DATA=x&y=z%20+", "/work/putfile.cgi", P{{"ID", "ab"}, {"DATA", "x&y=z%20+"}}},
      {"/work/putfile.cgi?ID=ab&DATA=", "/work/putfile.cgi", P{{"ID", "ab"}, {"DATA", ""}}},
      {"http://host/work/getfile.cgi?ID=f&PART=2", "/work/getfile.cgi", P{{"ID", "f"}, {"PART", "2"}}},
      {"Http://host:8040?x=1", "/", P{{"x", "1"}}},
      {"http://host", "/", P{}},
      {"/a?&&b=&=c", "/a", P{{"b", ""}, {"", "c"}}},
      {"/tumblix/boards/", "/tumblix/boards/", P{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const auto t = ParseRequestTarget(c.target);
    // Stops the test here when parsing fails, because the lines below dereference the result.
    ASSERT_TRUE(t);
    EXPECT_EQ(t->path, c.path);
    EXPECT_EQ(t->params, c.params);
  }
  // The explicit length keeps the zero byte in the last target; built from the literal alone, the
  // string would end at "/a" and be a valid path.
  for (const std::string& bad : std::vector<std::string>{"", "*", "work/putfile.cgi", "ftp://host/x", std::string("/a\0b", 4)})
    EXPECT_EQ(ParseRequestTarget(bad), std::nullopt) << bad;
}

TEST(Forms, PlusAndPercentDecoding) {
  // One input for several rules: the first of two equal names wins, "%zz" and the cut-off "%4"
  // stay as they are, and a name without "=" gets an empty value.
  const auto f = ParseForm("name=A+B%3Cc%3E&text=100%25+%zz%4&name=second&empty");
  EXPECT_EQ(f.at("name"), "A B<c>");
  EXPECT_EQ(f.at("text"), "100% %zz%4");
  EXPECT_EQ(f.at("empty"), "");
}

TEST(DemoNames, OnlyTheGamesOwnNames) {
  EXPECT_EQ(ParseDemoName("d1_5.log"), (std::pair<std::uint32_t, std::uint32_t>{1, 5}));
  EXPECT_EQ(ParseDemoName("d12_200.log"), (std::pair<std::uint32_t, std::uint32_t>{12, 200}));
  EXPECT_EQ(ParseDemoName("d0_0.log"), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  // Case, leading zeros and anything before or after the name are refused. The ten-digit number is
  // refused too, although 1234567890 would fit into 32 bits.
  for (const char* bad : {"d1_5.LOG", "D1_5.log", "d01_5.log", "d1-5.log", "d_5.log", "d1_.log", "d1_5.log.log",
                          "d1_5", "d-1_5.log", "d1_5x.log", "d1234567890_1.log", "../d1_5.log"})
    EXPECT_EQ(ParseDemoName(bad), std::nullopt) << bad;
}

TEST(Escaping, EveryOutsideTextShowsAsText) {
  // With breaks set, a CR LF pair becomes one <br>; without it a line feed is replaced like any
  // other control character. The "\x01" literal is split because the hex escape would otherwise
  // take in the following "b".
  const struct {
    std::string in, out;
    bool breaks;
  } cases[] = {
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;", false},
      {"a & \"b\"", "a &amp; &quot;b&quot;", false},
      {"caf\xc3\xa9", "caf\xc3\xa9", false},             // UTF-8 stays
      {"caf\xe9", "caf&#233;", false},                   // a single-byte name from the game
      {"\xc0\xaf", "&#192;&#175;", false},               // an overlong sequence is not UTF-8
      {"\xed\xa0\x80", "&#237;&#160;&#128;", false},     // nor a surrogate
      {"a\x01" "b\x7f", "a&#65533;b&#65533;", false},
      {"one\r\ntwo", "one<br>two", true},
      {"one\ntwo", "one&#65533;two", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Escape(c.in, c.breaks), c.out) << c.in;
}

class Pages : public ::testing::Test {
 protected:
  // GoogleTest makes a new object for each test, so messages, demos or settings changed in one
  // test do not carry over into this member in the next.
  SiteFixture f;
};

TEST_F(Pages, TheMessageBoardTakesShortMessagesAndShowsThemEscaped) {
  const Answer posted = f.Post("/tumblix/index.shtml", "name=%3Cb%3EAnn&text=Hello+%3Cscript%3Ex%3C%2Fscript%3E");
  EXPECT_EQ(posted.status, 303);
  // Moves the fixture's clock on, so that the second message is clearly the newer one and the
  // order on the page is determined.
  f.now += 60;
  f.Post("/tumblix/index.shtml", "name=&text=second");
  const Answer page = f.Get("/tumblix/index.shtml");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<b>&lt;b&gt;Ann</b>"), std::string::npos);
  EXPECT_NE(page.body.find("Hello &lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(page.body.find("<script>"), std::string::npos);
  // The second message had an empty name and is shown as Anonymous, so it has to come before
  // Ann's.
  EXPECT_LT(page.body.find("Anonymous"), page.body.find("Ann")) << "newest first";
  EXPECT_NE(page.body.find("id=\"mboard\""), std::string::npos);

  // The three plus signs decode to spaces, and a blank message is refused. The next lines test the
  // limits from both sides: 501 characters of text fail and 500 pass, and a name of 25 fails.
  EXPECT_EQ(f.Post("/tumblix/index.shtml", "name=x&text=+++").status, 400);
  EXPECT_EQ(f.Post("/tumblix/index.shtml", "name=x&text=" + std::string(501, 'a')).status, 400);
  EXPECT_EQ(f.Post("/tumblix/index.shtml", "name=" + std::string(25, 'a') + "&text=x").status, 400);
  EXPECT_EQ(f.Post("/tumblix/index.shtml", "name=x&text=" + std::string(500, 'a')).status, 303);
  EXPECT_EQ(f.Post("/tumblix/demo.cgi", "x=1").status, 405);
  // The two messages at the top and the one of exactly 500 characters; none of the refused posts
  // was stored.
  EXPECT_EQ(f.store->Messages(10).size(), 3u);
}

TEST_F(Pages, TheWorldTableRanksEachLevel) {
  const struct {
    std::uint32_t level, score;
    std::string player;
  } demos[] = {{1, 500, "Ann"}, {1, 900, "<script>alert(1)</script>"}, {2, 40, "Cid"}};
  // Numbers the files from 1 in the order of the list, so the demo with 900 points is file2, the
  // one fetched below.
  int n = 0;
  for (const auto& d : demos)
    ASSERT_TRUE(f.store->OfferDemo({1, d.level, d.player, d.score, 100, f.now, "file" + std::to_string(++n)}, "x"));
  const Answer page = f.Get("/tumblix/demo.cgi");
  ASSERT_EQ(page.status, 200);
  EXPECT_EQ(count(page.body, "<tr class=\"entry\">"), 3u);
  EXPECT_NE(page.body.find("Test boards (pack 1)"), std::string::npos);
  EXPECT_NE(page.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(page.body.find("<script>"), std::string::npos);
  // Level 1: the 900 first, ranked 1, then Ann; every row links its demo file.
  EXPECT_LT(page.body.find(">900<"), page.body.find(">500<"));
  EXPECT_NE(page.body.find("href=\"/tumblix/demo/file/file2/d1_1.log\""), std::string::npos);
  const Answer file = f.Get("/tumblix/demo/file/file2/d1_1.log");
  EXPECT_EQ(file.body, "x");
  // The rest of the path must not lead out of the demo's file, even when the file id exists.
  EXPECT_EQ(f.Get("/tumblix/demo/file/file2/../../x").status, 404);
  EXPECT_EQ(f.Get("/tumblix/demo/file/nofile/d1_1.log").status, 404);
  // A pack without demos still gives a page, only without rows, whereas a PACK that is no number
  // is answered with 404.
  EXPECT_EQ(count(f.Get("/tumblix/demo.cgi?PACK=2").body, "<tr"), 0u);
  EXPECT_EQ(f.Get("/tumblix/demo.cgi?PACK=x").status, 404);
}

TEST_F(Pages, TheBoardsPageListsEveryLevelSet) {
  // This set has no name, so the page shows it by its number as "Board set 1"; the second has one
  // and serves to check the link.
  f.store->AddLevelSet({0, "", 12, "Ann <ann@example.org>", "Hard ones", f.now}, std::string(27428, '\x0c'));
  f.store->AddLevelSet({0, "Caves", 3, "Bob", "", f.now}, std::string(27428, '\x0c'));
  const Answer page = f.Get("/tumblix/boards/");
  EXPECT_EQ(count(page.body, "<tr class=\"set\">"), 2u);
  EXPECT_NE(page.body.find("Ann &lt;ann@example.org&gt;"), std::string::npos);
  EXPECT_NE(page.body.find("Board set 1"), std::string::npos);
  EXPECT_NE(page.body.find("href=\"/tumblix/boards/boardset2.dat\""), std::string::npos);
  EXPECT_EQ(f.Get("/tumblix/boards").status, 303);
  // Set numbers map onto the 156 ids from 100 to 255 and then start over: 1 gives 100, 156 gives
  // 255, and 157 gives 100 again.
  EXPECT_EQ(BoardPackId(1), 100u);
  EXPECT_EQ(BoardPackId(156), 255u);
  EXPECT_EQ(BoardPackId(157), 100u);
}

TEST_F(Pages, TheSkinsPageOffersTheFolderAndNothingElse) {
  const auto skins = f.folder.path() / "data" / "skins";
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the page is requested.
  std::ofstream(skins / "woodland.skn") << "skin bytes";
  std::ofstream(skins / ".hidden") << "no";
  std::ofstream(f.folder.path() / "data" / "secret.txt") << "no";
  // A folder whose name ends like a skin's, to show that the name alone does not get an entry
  // listed or served.
  std::filesystem::create_directories(skins / "folder.skn");
  const Answer page = f.Get("/tumblix/skins/");
  EXPECT_EQ(count(page.body, "<tr class=\"skin\">"), 1u);
  EXPECT_NE(page.body.find("href=\"/tumblix/skins/woodland.skn\""), std::string::npos);
  EXPECT_EQ(f.Get("/tumblix/skins/woodland.skn").body, "skin bytes");
  // The escape from the folder is tried both plainly and with an encoded slash, and the last name
  // differs from an existing skin only in case.
  for (const char* name : {".hidden", "../secret.txt", "..%2fsecret.txt", "folder.skn", "WOODLAND.SKN"})
    EXPECT_EQ(f.Get(std::string("/tumblix/skins/") + name).status, 404) << name;
}

TEST_F(Pages, TheUpdatesPageComparesBuilds) {
  EXPECT_NE(f.Get("/updates/updates.cgi?TUMBLIX=b138").body.find("is the newest"), std::string::npos);
  // Changed after the first request, so this also shows that the setting is read on each request.
  f.services->settings.latest_build = "b140";
  EXPECT_NE(f.Get("/updates/updates.cgi?TUMBLIX=b138").body.find("A newer build of Tumblix is available: b140"),
            std::string::npos);
  // A build newer than the latest known one counts as the newest, not as unknown. The next request
  // names no readable build and is just told the latest, without its text being echoed in that
  // sentence.
  EXPECT_NE(f.Get("/updates/updates.cgi?TUMBLIX=b141").body.find("is the newest"), std::string::npos);
  EXPECT_NE(f.Get("/updates/updates.cgi?TUMBLIX=%3Cx%3E").body.find("The newest build of Tumblix is b140"),
            std::string::npos);
}

TEST_F(Pages, UnknownPathsAnswerInTheirKind) {
  EXPECT_EQ(f.Get("/nothing").status, 404);
  EXPECT_NE(f.Get("/nothing").body.find("<html"), std::string::npos);
  // Below the levels path the caller is the game, so an unknown name gets a status in the
  // exchange's form instead of an HTML page.
  EXPECT_EQ(SiteFixture::StatusOf(f.Get("/tumblix/levels/nothing.cgi")), "#!notfound");
  // The path exists, so a wrong method gives 405 rather than 404.
  EXPECT_EQ(f.site->Handle({"PUT", "/tumblix/demo.cgi", "", ""}).status, 405);
}

}  // namespace
