// Every exchange end to end against the reference server (tumblix-server, started here on a
// free loopback port with a game folder of its own): a demo that finishes its level is accepted,
// the same score again is "too low", the stored demo comes back byte for byte and reads as the
// level's demo, a level set is stored; and, through a relay that records each request on its
// way to the server, the part sizes, progress figures and request counts of the protocol's edge
// cases, each request on a connection of its own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/pack_record.h"
#include "net/exchange/demo_exchange.h"
#include "net/exchange/level_exchange.h"
#include "net/session/transfer_protocol.h"
#include "tests/net/reference_server.h"
#include "tests/net/fake_transfer_server.h"
#include "tests/net/transfer_fixture.h"

namespace {

using net_test::Reply;
using net_test::Strings;

Strings& progress_seen() {
  static Strings p;
  return p;
}

// The server's answer to one request, as a relay passes it on.
std::string forward(std::uint16_t port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char chunk[4096];
    for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) answer.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return answer;
}

class AgainstServer : public net_test::TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    pack = net_test::finishable_pack();
    folder.write("data/lev.dat", assets::PackBytes(puzzle::WritePackRecord(pack)));
    server = std::make_unique<net_test::ReferenceServer>(TUMBLIX_SERVER, folder.path(), folder.path() / "server");
    port = server->port();
    ASSERT_NE(port, 0) << server->log();
    settings("server=127.0.0.1:" + std::to_string(port) + "\n");
  }
  void TearDown() override {
    server.reset();
    TransferTest::TearDown();
  }
  // From here on every request goes through a relay that records it on its way to the server.
  void relay() {
    recorder = std::make_unique<net_test::RecordingServer>([this](const std::string& r) { return Reply{forward(port, r)}; });
    settings("server=127.0.0.1:" + std::to_string(port) + "\nproxy=http=127.0.0.1:" + std::to_string(recorder->port()) + "\n");
  }
  Strings targets() const {
    Strings t;
    for (const std::string& r : recorder->requests()) {
      std::string target = net_test::target_of(r);
      t.push_back(target.substr(target.find('/', 7)));  // absolute form through the relay
    }
    return t;
  }
  static Strings tail(std::size_t n) {
    const Strings s = shown();
    return s.size() < n ? s : Strings(s.end() - static_cast<std::ptrdiff_t>(n), s.end());
  }

  puzzle::PackRecord pack;
  std::unique_ptr<net_test::ReferenceServer> server;
  std::uint16_t port = 0;
  std::unique_ptr<net_test::RecordingServer> recorder;
};

TEST_F(AgainstServer, ADemoIsAcceptedThenTooLowThenFetchedBackAsTheLevelsDemo) {
  const std::string demo = net_test::finishing_demo(pack, 0);
  write_demo(1, 1, demo);
  net::SendDemo(1, 1);
  EXPECT_EQ(tail(3), (Strings{"Your demo and results were", "successfully uploaded.", "press any key..."}));
  EXPECT_EQ(net::TransferPercent(), "100%");
  net::SendDemo(1, 1);
  EXPECT_EQ(tail(4), (Strings{"Your scores too low for", "Tumblix Advanced world", "wide top scores.", "press any key..."}));

  write_demo(1, 1, "not a demo");
  net::FetchDemo(1, 1);
  EXPECT_EQ(tail(2), (Strings{"All done.", "press any key..."}));
  EXPECT_EQ(folder.read_text("demo/d1_1.log"), demo);
  auto stored = std::make_unique<puzzle::DemoRecord>();
  EXPECT_TRUE(puzzle::LoadDemo(1, 1, *stored));
  key(65);
  EXPECT_EQ(net_test::end_actions, 1);
}

TEST_F(AgainstServer, ADemoOfALevelWithoutAStoredDemoIsNotReceived) {
  net::FetchDemo(1, 1);
  EXPECT_EQ(tail(2), (Strings{"Demo receive failed.", "press any key..."}));
  EXPECT_FALSE(assets::file_exists("demo/d1_1.log"));
}

TEST_F(AgainstServer, DemosThatAreNotWhatTheyClaimAreRefused) {
  for (const std::string& forged : {net_test::finishing_demo(pack, 0, 100000), std::string(3000, 'a')}) {
    write_demo(1, 1, forged);
    net::SendDemo(1, 1);
    EXPECT_EQ(tail(2), (Strings{"Demo send failed.", "press any key..."}));
  }
}

TEST_F(AgainstServer, ALevelSetIsStored) {
  net::SendLevels(pack, "Anna", "Berlin");
  EXPECT_EQ(tail(2), (Strings{"All done.", "press any key..."}));
  EXPECT_EQ(net::TransferPercent(), "100%");
}

// The protocol's edge cases, request by request, through the relay.
TEST_F(AgainstServer, UploadPartsProgressAndRequestsOfEachSize) {
  relay();
  struct Case {
    std::size_t size;
    std::vector<std::size_t> parts;
    Strings progress;
  };
  const Case cases[] = {
      {5000, {2048, 2048, 904}, {"0%", "5%", "10%", "42%", "75%", "90%"}},
      {4096, {2048, 2048, 0}, {"0%", "5%", "10%", "50%", "90%", "90%"}},
      {1000, {1000}, {"0%", "5%", "10%", "90%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    net::EnterTransfer(net::TransferKind::game);
    progress_seen().clear();
    net::ProgressSink = [](std::string_view p) { progress_seen().emplace_back(p); };
    const std::string file(c.size, 'q');
    const std::size_t before = targets().size();
    const std::string session = net::UploadFile(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), 90);
    ASSERT_NE(session, "0");
    EXPECT_EQ(progress_seen(), c.progress);
    Strings expected{"/work/putfile.cgi?ID"};
    for (std::size_t part : c.parts) expected.push_back("/work/putfile.cgi?ID=" + session + "&DATA=" + std::string(part, 'q'));
    expected.push_back("/work/putfile.cgi?ID=" + session + "&END=1");
    Strings got = targets();
    got.erase(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(got, expected);
  }
}

TEST_F(AgainstServer, ADemoOfMoreThanOnePartTravelsBothWaysInItsParts) {
  std::string demo;
  for (std::uint32_t idle = 100; demo.size() <= 2048; idle += 100) demo = net_test::finishing_demo(pack, idle);
  ASSERT_LT(demo.size(), 4096u);
  write_demo(1, 1, demo);
  relay();
  net::SendDemo(1, 1);
  EXPECT_EQ(tail(3), (Strings{"Your demo and results were", "successfully uploaded.", "press any key..."}));
  const Strings sent = targets();
  ASSERT_EQ(sent.size(), 5u);  // the opening, parts of 2,048 and the rest, the close, putdemo
  EXPECT_EQ(sent[1].size() - sent[1].find("&DATA=") - 6, 2048u);
  EXPECT_EQ(sent[2].size() - sent[2].find("&DATA=") - 6, demo.size() - 2048);

  std::filesystem::remove(folder.path() / "demo/d1_1.log");
  net::FetchDemo(1, 1);
  EXPECT_EQ(tail(2), (Strings{"All done.", "press any key..."}));
  EXPECT_EQ(folder.read_text("demo/d1_1.log"), demo);
  Strings fetched = targets();
  fetched.erase(fetched.begin(), fetched.begin() + 5);
  ASSERT_EQ(fetched.size(), 5u);  // getdemo, the opening, parts 1 and 2, the close
  const std::string id = fetched[1].substr(fetched[1].find("?ID=") + 4);
  EXPECT_EQ(fetched[0], "/tumblix/demo/getdemo.cgi?DEMO=d1_1.log");
  EXPECT_EQ(fetched[2], "/work/getfile.cgi?ID=" + id + "&PART=1");
  EXPECT_EQ(fetched[3], "/work/getfile.cgi?ID=" + id + "&PART=2");
  EXPECT_EQ(fetched[4], "/work/getfile.cgi?ID=" + id + "&TERMINATE=1");
}

}  // namespace
