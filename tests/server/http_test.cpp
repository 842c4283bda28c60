// The server on a real socket: the client's exact request bytes in both forms, answers read
// until the server closes, their framing byte for byte, what the library itself refuses; curl as
// a second, independent client; and the program as an operator runs it (its log lines, SIGTERM).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "server/http/http_server.h"
#include "tests/server/server_fixture.h"
#include "tests/server/server_process.h"
#include "tests/server/wire_client.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace server_fixture;
using wire_client::Exchange;
using wire_client::RequestBytes;

// The body of a raw answer, after the blank line.
std::string body_of(const std::string& answer) {
  // The first blank line ends the head, so blank lines inside the body stay in the body. An answer
  // without one, such as "<no answer>", gives an empty text.
  const std::size_t blank = answer.find("\r\n\r\n");
  return blank == std::string::npos ? "" : answer.substr(blank + 4);
}

// Runs a real server on its own thread for each test. The site fixture is declared first and
// therefore destroyed last, after the server built on its site.
class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    server::ListenOptions options;
    // Port 0 lets the system pick a free port, which Bind returns. It has to be known before the
    // tests build their requests, so Bind comes before the thread.
    options.port = 0;
    options.threads = 4;
    http_ = std::make_unique<server::HttpServer>(*f.site, options);
    to_.port = http_->Bind();
    thread_ = std::thread([this] { http_->Run(); });
  }
  void TearDown() override {
    // Run ends only after Stop, so the order matters: joining first would wait forever, and
    // destroying a thread that was not joined ends the program.
    http_->Stop();
    thread_.join();
  }
  // A failed exchange becomes a text that matches no expectation, so the test reports it instead
  // of reading an empty optional.
  std::string get(const std::string& request) { return Exchange(to_, request).value_or("<no answer>"); }

  SiteFixture f;
  wire_client::Endpoint to_;
  std::unique_ptr<server::HttpServer> http_;
  std::thread thread_;
};

TEST_F(Http, TheClientsRequestBytesInBothFormsGetTheSameAnswer) {
  for (const bool proxy : {false, true}) {
    SCOPED_TRACE(proxy ? "absolute form, no Host header" : "origin form");
    const std::string answer = get(RequestBytes("tumblix.example", "/work/putfile.cgi?ID", proxy));
    // The head is compared as a whole, order of the lines included. The 39 bytes are two marks of
    // 7, "###" and an ID of 22 characters.
    const std::string head =
        "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 39\r\nContent-Type: text/plain\r\n\r\n";
    EXPECT_EQ(answer.substr(0, head.size()), head);
    // The smaller of the two sizes keeps substr from throwing when the answer is shorter than the
    // expected head.
    EXPECT_TRUE(IsSessionAnswer(answer.substr(std::min(head.size(), answer.size())))) << answer;
  }
}

TEST_F(Http, AFetchedPartFitsTheClientsAnswerBuffer) {
  const std::string file = std::string(2048, 'a') + std::string(952, 'b');
  ASSERT_TRUE(f.store->OfferDemo({1, 1, "p", 1, 1, f.now, "stored"}, file));
  const std::string part1 = get(RequestBytes("h", "/work/getfile.cgi?ID=stored&PART=1"));
  // The body takes 2048 + 14 = 2062 bytes, which leaves 2035 for the head. A longer head could
  // push a full part out of the buffer.
  EXPECT_LE(part1.size(), 4097u) << "the client's answer buffer";
  EXPECT_EQ(body_of(part1), "[[=-=]]" + std::string(2048, 'a') + "[[-=-]]");
  EXPECT_EQ(body_of(get(RequestBytes("h", "/work/getfile.cgi?ID=stored&PART=2"))),
            "[[=-=]]" + std::string(952, 'b') + "[[-=-]]");
  wire_client::Client client(to_);
  EXPECT_EQ(client.Download("stored"), file) << client.error;
  // The second argument makes this client send the absolute form, so the whole download is
  // repeated as through a proxy.
  wire_client::Client proxied(to_, true);
  EXPECT_EQ(proxied.Download("stored"), file) << proxied.error;
}

TEST_F(Http, AWholeUploadOverTheWire) {
  const Recorded demo = RecordDemo(TestPack(), 1, Level1Keys(), "Wire");
  wire_client::Client client(to_);
  const std::string id = client.Upload(demo.file);
  ASSERT_FALSE(id.empty()) << client.error;
  EXPECT_EQ(body_of(get(RequestBytes("h", "/tumblix/demo/putdemo.cgi?DEMO=" + id))), "[[=-=]]####0[[-=-]]");
  // The file ID is made by the server and cannot be written into the test, so the expected answer
  // takes it from the store.
  EXPECT_EQ(body_of(get(RequestBytes("h", "/tumblix/demo/getdemo.cgi?DEMO=d1_1.log"))),
            "[[=-=]]###" + f.store->BestDemo(1, 1)->file_id + "[[-=-]]");
}

TEST_F(Http, TheConnectionClosesAfterEveryAnswer) {
  // A client asking to keep the connection still gets "Connection: close" and an end of stream.
  const std::string answer =
      get("GET /updates/updates.cgi?TUMBLIX=b138 HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
  EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos);
  EXPECT_NE(answer.find("</html>"), std::string::npos);
}

TEST_F(Http, WhatTheLibraryRefusesStillCarriesAStatusString) {
  const struct {
    const char* what;
    std::string request;
    const char* code;
  } cases[] = {
      {"a malformed request line", "NONSENSE\r\n\r\n", "HTTP/1.1 400"},
      {"an unknown method", "BREW /work/putfile.cgi?ID HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 400"},
      {"a target longer than any request of the client", RequestBytes("h", "/work/putfile.cgi?ID=x&DATA=" + std::string(9000, 'a')),
       "HTTP/1.1 414"},
      {"an asterisk target", "GET * HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 400"},
  };
  // These requests fail before or outside the client's routes, yet each body must hold a status
  // starting with "#!", since a client reading only the status would otherwise find none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string answer = get(c.request);
    // Twelve characters cover the version and the code, and leave the reason phrase out of the
    // comparison.
    EXPECT_EQ(answer.substr(0, 12), c.code) << answer;
    EXPECT_EQ(wire_client::StatusOf(answer).substr(0, 2), "#!");
  }
}

TEST_F(Http, CurlSpeaksToItDirectlyAndAsAProxy) {
  // The -i option puts the head into the output, which body_of and the header checks need, and the
  // time limit turns a connection that never closes into a failure.
  const std::string base = "curl -s -i --max-time 10 ";
  const std::string url = "http://127.0.0.1:" + std::to_string(to_.port);
  std::string out;
  ASSERT_EQ(testing_support::run_tool(base + url + "/work/putfile.cgi?ID", &out), 0) << out;
  EXPECT_TRUE(IsSessionAnswer(body_of(out))) << out;
  EXPECT_NE(out.find("Connection: close"), std::string::npos);
  // Through "a proxy" that is the server itself: curl then sends the absolute form.
  ASSERT_EQ(testing_support::run_tool(base + "-x " + url + " http://tumblix.example/work/getfile.cgi?ID=none", &out), 0);
  EXPECT_NE(out.find("[[=-=]]#!nofile[[-=-]]"), std::string::npos) << out;
  // With -d curl sends a POST. The quotes keep the shell from taking '&' as its own, and the '+'
  // must come back as a space on the page read next.
  ASSERT_EQ(testing_support::run_tool(base + "-d 'name=Curl&text=hi+there' " + url + "/tumblix/index.shtml", &out), 0);
  EXPECT_NE(out.find("HTTP/1.1 303"), std::string::npos) << out;
  ASSERT_EQ(testing_support::run_tool(base + url + "/tumblix/index.shtml", &out), 0);
  EXPECT_NE(out.find("hi there"), std::string::npos);
}

TEST(ServerProgram, LogsEveryRequestAndStopsOnSigterm) {
  TempFolder work;
  WriteTestGameFolder(work.path() / "game");
  server_process::ServerProcess p(std::string(TUMBLIX_TOOLS_DIR) + "/tumblix-server",
                                  {"--data", (work.path() / "data").string(), "--packs", (work.path() / "game").string()},
                                  work.path());
  // The program picks its port itself, so the address is known only once the process is up.
  wire_client::Endpoint to{"127.0.0.1", p.port()};
  const std::string id = wire_client::StatusOf(Exchange(to, RequestBytes("h", "/work/putfile.cgi?ID")).value_or(""));
  ASSERT_EQ(id.substr(0, 3), "###");
  Exchange(to, RequestBytes("h", "/work/putfile.cgi?ID=" + id.substr(3) + "&DATA=secret"));
  Exchange(to, RequestBytes("h", "/nothing", true));
  // The log is read after the program has ended, so the lines of the last request and of the stop
  // are in it.
  EXPECT_EQ(p.Stop(), 0);
  const std::string log = p.Log();
  bool logged = false;
  std::istringstream lines(log);
  // Other lines stand around the request's, so one matching line is enough. The path is logged
  // without its query, which is where the session ID and the data travel.
  for (std::string line; std::getline(lines, line);)
    logged = logged || HasShape(line, "9999-99-99T99:99:99Z 127.0.0.1 GET /work/putfile.cgi 200 39 9+.99ms");
  EXPECT_TRUE(logged) << log;
  EXPECT_NE(log.find(" GET http://h/nothing 404 "), std::string::npos) << log;
  EXPECT_NE(log.find("1 level packs"), std::string::npos);
  EXPECT_NE(log.find("stopping on SIGTERM"), std::string::npos);
  EXPECT_EQ(log.find(id.substr(3)), std::string::npos) << "session IDs stay out of the log";
  EXPECT_EQ(log.find("secret"), std::string::npos) << "so does the data";
  EXPECT_TRUE(std::filesystem::exists(work.path() / "data" / "tumblix.db"));
}

TEST(ServerProgram, RefusesToStartWithoutItsFolders) {
  std::string out;
  const std::string binary = std::string(TUMBLIX_TOOLS_DIR) + "/tumblix-server";
  // Wrong arguments end with 64, here a missing --packs and below a port above 65535. Arguments
  // that are right but name an unusable pack end with 1.
  EXPECT_EQ(testing_support::run_tool(binary + " --data /tmp/x", &out), 64);
  EXPECT_NE(out.find("usage:"), std::string::npos);
  EXPECT_EQ(testing_support::run_tool(binary + " --port 70000 --data /tmp/x --packs /tmp/y", &out), 64);
  TempFolder work;
  std::filesystem::create_directories(work.path() / "game" / "data");
  // The folder has the right layout and only the content is wrong, so the program gets as far as
  // reading the pack and has to name the file it could not use.
  std::ofstream(work.path() / "game" / "data" / "lev.dat") << "not a pack";
  EXPECT_EQ(testing_support::run_tool(binary + " --port 0 --data " + (work.path() / "d").string() + " --packs " +
                                          (work.path() / "game").string(),
                                      &out),
            1);
  EXPECT_NE(out.find("data/lev.dat"), std::string::npos) << out;
}

}  // namespace
