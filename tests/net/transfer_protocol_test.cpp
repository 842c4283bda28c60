// The session file-transfer protocol against a loopback stand-in of the server: the parts each
// size of file travels in, the progress the user sees, the requests of each session (one
// connection each), and every way a session fails — wrong status strings, missing markers, sizes
// past the destination, IDs that could change a request.
#include "net/session/transfer_protocol.h"

#include <gtest/gtest.h>

#include "net/client/http_client.h"
#include "net/session/answer_text.h"
#include "platform/bootlog/boot_log.h"
#include "tests/net/fake_transfer_server.h"
#include "tests/net/net_fixture.h"

namespace {

using net_test::FakeTransferServer;
using net_test::Reply;
using net_test::transcript;
using Strings = std::vector<std::string>;

// Text of `size` bytes from the demo files' alphabet, different at every position of a part.
std::string file_of(std::size_t size) {
  static const std::string alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.,";
  std::string s(size, '0');
  for (std::size_t i = 0; i < size; ++i) s[i] = alphabet[(i * 7 + i / 64) % 64];
  return s;
}

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class Transfer : public net_test::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    settings("server=" + server.address() + "\n");
  }
  FakeTransferServer server;
};

TEST_F(Transfer, UploadsTravelInPartsOf2048BytesWithTheirProgress) {
  struct Case {
    std::size_t size;
    std::vector<std::size_t> parts;
    Strings progress;
  };
  const Case cases[] = {
      {5000, {2048, 2048, 904}, {"0%", "5%", "10%", "42%", "75%", "90%"}},
      {4096, {2048, 2048, 0}, {"0%", "5%", "10%", "50%", "90%", "90%"}},
      {2048, {2048, 0}, {"0%", "5%", "10%", "90%", "90%"}},
      {2047, {2047}, {"0%", "5%", "10%", "90%"}},
      {0, {0}, {"0%", "5%", "10%", "90%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    FakeTransferServer fresh;
    settings("server=" + fresh.address() + "\n");
    transcript().progress.clear();
    const std::string file = file_of(c.size);
    EXPECT_EQ(net::UploadFile(bytes_of(file), 90), "S1");
    EXPECT_EQ(fresh.uploaded(), file);
    EXPECT_EQ(transcript().progress, c.progress);
    Strings expected{"/work/putfile.cgi?ID"};
    std::size_t offset = 0;
    for (std::size_t part : c.parts) {
      expected.push_back("/work/putfile.cgi?ID=S1&DATA=" + file.substr(offset, part));
      offset += part;
    }
    expected.push_back("/work/putfile.cgi?ID=S1&END=1");
    EXPECT_EQ(fresh.targets(), expected);
  }
}

TEST_F(Transfer, DownloadsFetchEveryPartThenTerminate) {
  struct Case {
    std::size_t size;
    int parts;
    Strings progress;
  };
  const Case cases[] = {
      {2500, 2, {"0%", "5%", "10%", "75%", "90%"}},
      {4096, 3, {"0%", "5%", "10%", "50%", "90%", "90%"}},
      {100, 1, {"0%", "5%", "10%", "90%"}},
      {0, 1, {"0%", "5%", "10%", "90%"}},
      {50001, 25, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    transcript().progress.clear();
    const std::string file = file_of(c.size);
    const std::string id = "f" + std::to_string(c.size);
    server.store(id, file);
    const std::size_t before = server.targets().size();
    std::vector<std::uint8_t> destination(50001, '7');
    std::uint32_t size = 12345;
    EXPECT_EQ(net::DownloadFile(id, destination, 90, size), id);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(std::string(destination.begin(), destination.begin() + static_cast<std::ptrdiff_t>(c.size)), file);
    if (c.size < destination.size()) {
      EXPECT_EQ(destination[c.size], '7');  // nothing past the file
    }
    if (!c.progress.empty()) {
      EXPECT_EQ(transcript().progress, c.progress);
    }
    Strings targets = server.targets();
    targets.erase(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(before));
    Strings expected{"/work/getfile.cgi?ID=" + id};
    for (int k = 1; k <= c.parts; ++k) expected.push_back("/work/getfile.cgi?ID=" + id + "&PART=" + std::to_string(k));
    expected.push_back("/work/getfile.cgi?ID=" + id + "&TERMINATE=1");
    EXPECT_EQ(targets, expected);
  }
}

// Answers that end an upload: the session is abandoned at once ("0"), no further request goes out.
TEST_F(Transfer, UploadsFailOnTheFirstAnswerThatIsNotWhatTheyExpect) {
  struct Case {
    const char* name;
    std::string target_text;
    Reply reply;
    std::size_t requests;
  };
  const Case cases[] = {
      {"opening without markers", "?ID", {net_test::http_answer("###S1")}, 1},
      {"opening without end marker", "?ID", {net_test::http_answer("[[=-=]]###S1")}, 1},
      {"opening of another kind", "?ID", {net_test::status_answer("##S1")}, 1},
      {"an ID with a space", "?ID", {net_test::status_answer("###S 1")}, 1},
      {"an ID with an ampersand", "?ID", {net_test::status_answer("###S1&END=1")}, 1},
      {"an ID with a line end", "?ID", {net_test::status_answer("###S1\r\nX: y")}, 1},
      {"an empty ID", "?ID", {net_test::status_answer("###")}, 1},
      {"a part refused", "&DATA=", {net_test::status_answer("####1")}, 2},
      {"the close refused", "&END=1", {net_test::status_answer("###0")}, 4},
      {"nothing answered", "&DATA=", {""}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTransferServer fresh;
    fresh.answer(c.target_text, c.reply);
    settings("server=" + fresh.address() + "\n");
    const std::string file = file_of(3000);
    EXPECT_EQ(net::UploadFile(bytes_of(file), 90), "0");
    EXPECT_EQ(fresh.targets().size(), c.requests);
  }
}

TEST_F(Transfer, DownloadsFailWhenAPartCannotBeTrusted) {
  struct Case {
    const char* name;
    std::string file_id;
    std::string target_text;
    Reply reply;
    std::size_t requests;
  };
  const std::string file = file_of(3000);
  const Case cases[] = {
      {"size beyond the destination", "f", "?ID=f", {net_test::status_answer("####50002")}, 1},
      {"opening refused", "f", "?ID=f", {net_test::status_answer("###1")}, 1},
      {"a part without the start marker", "f", "&PART=2", {net_test::http_answer(file.substr(2048))}, 3},
      {"a part shorter than its bytes", "f", "&PART=1", {net_test::http_answer("[[=-=]]" + file.substr(0, 2047))}, 2},
      {"a part not answered", "f", "&PART=1", {""}, 2},
      {"the close refused", "f", "&TERMINATE=1", {net_test::status_answer("####1")}, 4},
      {"a file ID with a space", "f 1", "", {}, 0},
      {"a file ID with a query of its own", "f&PART=9", "", {}, 0},
      {"an empty file ID", "", "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTransferServer fresh;
    fresh.store("f", file);
    if (!c.target_text.empty()) fresh.answer(c.target_text, c.reply);
    settings("server=" + fresh.address() + "\n");
    std::vector<std::uint8_t> destination(50001, '7');
    std::uint32_t size = 0;
    EXPECT_EQ(net::DownloadFile(c.file_id, destination, 90, size), "0");
    EXPECT_EQ(fresh.targets().size(), c.requests);
  }
}

TEST_F(Transfer, ASizeThatIsNotANumberFetchesOnlyTheFirstPart) {
  server.store("n", "whatever");
  server.answer_exactly("/work/getfile.cgi?ID=n", {net_test::status_answer("####25x0")});
  std::vector<std::uint8_t> destination(10, '7');
  std::uint32_t size = 99;
  EXPECT_EQ(net::DownloadFile("n", destination, 90, size), "n");
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(server.targets(), (Strings{"/work/getfile.cgi?ID=n", "/work/getfile.cgi?ID=n&PART=1",
                                       "/work/getfile.cgi?ID=n&TERMINATE=1"}));
  EXPECT_EQ(destination, std::vector<std::uint8_t>(10, '7'));
}

TEST_F(Transfer, AServerThatIsDownEndsTheSessionAfterTheClientsLines) {
  settings("server=127.0.0.1:" + std::to_string(net_test::unused_port()) + "\n");
  EXPECT_EQ(net::UploadFile(bytes_of(file_of(10)), 90), "0");
  EXPECT_EQ(transcript().progress, (Strings{"0%", "5%"}));
  ASSERT_EQ(transcript().lines.size(), 8u);
  EXPECT_EQ(transcript().lines[1], "cannot connect to server");
  EXPECT_EQ(transcript().lines[4], "Can not connect to");
}

TEST_F(Transfer, EscDuringAnUploadEndsItWithUserTerminated) {
  server.answer("&DATA=", {"", Reply::After::hold_open});
  transcript().cancel_after = "waiting for answer...";
  // The opening request is answered before the idle procedure first sees its waiting line only
  // when the answer is quick; either way the first held request is the one cancelled.
  EXPECT_EQ(net::UploadFile(bytes_of(file_of(3000)), 90), "0");
  EXPECT_EQ(transcript().lines.back(), "User terminated.");
}

TEST_F(Transfer, EveryStatusStringReadIsTracedInTheBootLog) {
  dxsystem::open_boot_log();
  EXPECT_EQ(net::UploadFile(bytes_of(file_of(10)), 90), "S1");
  dxsystem::close_boot_log();
  const std::string log = folder.read_text("Data/bootlog.txt");
  std::vector<std::string> traced;
  for (std::size_t at = 0; (at = log.find("ss_string:", at)) != std::string::npos; at += 10)
    traced.push_back(log.substr(at + 10, log.find("\r\n", at) - at - 10));
  EXPECT_EQ(traced, (Strings{"###**", "####0", "####0"}));  // the session ID never reaches the log
}

TEST(AnswerText, TheStatusStringLiesBetweenTheFirstMarkers) {
  struct Case {
    std::string answer;
    std::string status;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nX: y\r\n\r\n[[=-=]]####0[[-=-]]\r\n", "####0"},
      {"[[=-=]]####0[[-=-]]", "####0"},
      {"[[=-=]][[-=-]]", ""},
      {"[[=-=]]####0", ""},                   // no end marker
      {"####0[[-=-]]", ""},                   // no start marker
      {"[[-=-]]x[[=-=]]####0[[-=-]]", ""},    // the first end marker comes first
      {"[[=-=]]a[[=-=]]b[[-=-]]", "a[[=-=]]b"},
      {"[[=-=", ""},
      {"", ""},
      {"[[=-=]]" + std::string(300, 's') + "[[-=-]]", std::string(255, 's')},
      {std::string("[[=-=]]a\0b[[-=-]]", 17), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(net::StatusStringOf(std::span(reinterpret_cast<const std::uint8_t*>(c.answer.data()), c.answer.size())), c.status) << c.answer;
}

TEST(AnswerText, SizesAndIds) {
  EXPECT_EQ(net::AnnouncedSize("####2500"), 2500u);
  EXPECT_EQ(net::AnnouncedSize("####"), 0u);
  EXPECT_EQ(net::AnnouncedSize("####-1"), 0u);
  EXPECT_EQ(net::AnnouncedSize("####4294967295"), 4294967295u);
  EXPECT_EQ(net::AnnouncedSize("####4294967296"), 0u);
  EXPECT_EQ(net::AnnouncedSize("####99999999999"), 0u);
  for (const char* id : {"S1", "a.b,c_d-E9", "0"}) EXPECT_TRUE(net::UrlSafeId(id)) << id;
  for (const char* id : {"", "a b", "a&b", "a=b", "a%20", "a/b", "a?b", "a#b", "a\r\n", "a+b"})
    EXPECT_FALSE(net::UrlSafeId(id)) << id;
}

}  // namespace
