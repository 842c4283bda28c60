// The pages in a real browser: headless Chromium loads the world table and the boards page of a
// running server with data in them; the rows it finds are counted, a player name holding a script
// shows as text (the document Chromium built holds no script element), and a screenshot of each
// page is kept beside the test for people to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "server/http/http_server.h"
#include "tests/server/server_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace server_fixture;

// Chromium from the settings (TUMBLIX_CHROMIUM) or the PATH; "" when there is none.
std::string chromium() {
  if (const char* set = std::getenv("TUMBLIX_CHROMIUM")) return set;
  for (const char* name : {"chromium", "chromium-browser"}) {
    std::string found;
    if (testing_support::run_tool(std::string("command -v ") + name, &found) == 0) {
      while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
      return found;
    }
  }
  return "";
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_ = chromium();
    if (browser_.empty()) GTEST_SKIP() << "no chromium on this machine";
    server::ListenOptions options;
    options.port = 0;
    options.threads = 4;
    http_ = std::make_unique<server::HttpServer>(*f.site, options);
    port_ = http_->Bind();
    thread_ = std::thread([this] { http_->Run(); });
  }
  void TearDown() override {
    if (!http_) return;
    http_->Stop();
    thread_.join();
  }
  // Runs the browser on a page of the server with `mode` ("--dump-dom" or "--screenshot=FILE").
  std::string run(const std::string& mode, const std::string& path) {
    std::string command = browser_ +
                          " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
                          " --disable-component-update --disable-sync --hide-scrollbars --window-size=1000,760"
                          " --user-data-dir=" +
                          (f.folder.path() / "chromium").string();
    if (::geteuid() == 0) command += " --no-sandbox";  // Chromium refuses to start as root without it
    command += " " + mode + " http://127.0.0.1:" + std::to_string(port_) + path + " 2>/dev/null";
    std::string out;
    EXPECT_EQ(testing_support::run_tool(command, &out), 0) << out;
    return out;
  }
  std::filesystem::path shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TUMBLIX_BINARY_DIR) / "test-output" / "server";
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / name);
    return dir / name;
  }

  SiteFixture f;
  std::string browser_;
  std::unique_ptr<server::HttpServer> http_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(Browser, TheWorldTableShowsItsRowsAndNamesAsText) {
  const struct {
    std::uint32_t level, score;
    const char* player;
  } demos[] = {{1, 2400, "Ann"}, {1, 2560, "Bob"}, {1, 2610, "<script>document.title='owned'</script>"},
               {2, 1800, "Cid"}, {3, 2380, "Dee & \"Eve\""}};  // each level's best sent last
  int n = 0;
  for (const auto& d : demos) {
    f.now += 3600;
    ASSERT_TRUE(f.store->OfferDemo({1, d.level, d.player, d.score, 300, f.now, "file" + std::to_string(++n)}, "x"));
  }
  const std::string dom = run("--dump-dom", "/tumblix/demo.cgi");
  EXPECT_EQ(count(dom, "<tr class=\"entry\">"), 5u) << dom;
  EXPECT_EQ(count(dom, "<script"), 0u) << "the name became an element";
  EXPECT_NE(dom.find("&lt;script&gt;document.title='owned'&lt;/script&gt;"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<title>Tumblix - World table</title>"), std::string::npos);
  EXPECT_NE(dom.find("Dee &amp; \"Eve\""), std::string::npos);
  const auto png = shot("world_table.png");
  run("--screenshot=" + png.string(), "/tumblix/demo.cgi");
  EXPECT_GT(std::filesystem::file_size(png), 10000u);
}

TEST_F(Browser, TheBoardsPageListsTheSetsWithTheirDownloads) {
  for (int i = 1; i <= 3; ++i) {
    const std::string record = SendRecord(i * 5, static_cast<std::uint32_t>(i), "Sender " + std::to_string(i),
                                          i == 2 ? "<img src=x onerror=alert(1)>" : "Levels for everyone");
    f.store->AddLevelSet({0, i == 3 ? "Caves" : "", static_cast<std::uint16_t>(i * 5), "Sender " + std::to_string(i),
                          i == 2 ? "<img src=x onerror=alert(1)>" : "Levels for everyone", f.now},
                         record.substr(0, 27428));
  }
  const std::string dom = run("--dump-dom", "/tumblix/boards/");
  EXPECT_EQ(count(dom, "<tr class=\"set\">"), 3u) << dom;
  EXPECT_EQ(count(dom, "<img"), 0u);
  EXPECT_NE(dom.find("href=\"/tumblix/boards/boardset3.dat\""), std::string::npos);
  EXPECT_NE(dom.find(">Caves<"), std::string::npos);
  const auto png = shot("boards.png");
  run("--screenshot=" + png.string(), "/tumblix/boards/");
  EXPECT_GT(std::filesystem::file_size(png), 10000u);
}

}  // namespace
