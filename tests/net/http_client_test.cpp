// The HTTP client against a loopback server that records every request's bytes: the request in
// direct and in proxy mode, a fresh connection per request, the answer handed over raw, the lines
// the user sees on success, failure and cancel, the buffers' bounds, and the boot log traces.
#include "net/client/http_client.h"
#include "net/client/trace_redaction.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>

#include "platform/bootlog/boot_log.h"
#include "tests/net/net_fixture.h"
#include "tests/net/recording_server.h"

namespace {

using net_test::answered_lines;
using net_test::RecordingServer;
using net_test::Reply;
using net_test::transcript;

// The length is passed along, so zero bytes in an answer stay in the string and take part in the
// comparison.
std::string text_of(std::span<const std::uint8_t> bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::vector<std::string> failure_lines(const std::string& host) {
  return {"Can not connect to", host, "Please, check your Internet", "settings and try again."};
}

// Takes the first list by value and extends that copy; the tests use it to put the failure block
// after the lines of the step that failed.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Client : public net_test::NetTest {};

TEST_F(Client, DirectRequestIsExactlyTheGetLineAndTheHostHeader) {
  RecordingServer server([](const std::string&) { return Reply{net_test::http_answer("hello")}; });
  EXPECT_EQ(request_once(server.address(), "/work/putfile.cgi", "?ID"), 0);
  ASSERT_EQ(server.requests().size(), 1u);
  // Path and query are joined with nothing between them, so the "?" has to come from the query.
  // Comparing the whole string also rules out any additional header.
  EXPECT_EQ(server.requests()[0], "GET /work/putfile.cgi?ID HTTP/1.1\r\nHost: " + server.address() + "\r\n\r\n");
  // The expected text is the complete HTTP answer, status line and headers included, because the
  // client hands the bytes over without parsing them.
  EXPECT_EQ(text_of(net::AnswerBytes()), net_test::http_answer("hello"));
  EXPECT_EQ(net::AnswerLength(), net_test::http_answer("hello").size());
  EXPECT_EQ(net::TransferStatus(), net::NET_ANSWERED);
  EXPECT_EQ(transcript().lines, answered_lines());
  EXPECT_FALSE(net::ProxyInUse());
}

TEST_F(Client, ProxyRequestNamesTheServerInTheUrlAndInTheHostHeader) {
  RecordingServer proxy([](const std::string&) { return Reply{net_test::http_answer("via proxy")}; });
  // The proxy value is a list by scheme, and the "http" entry has to be picked from it. The
  // server's name is in the reserved "example" domain, so an answer can only have come through the
  // proxy.
  settings("server=tumblix.example:8040\nproxy=http=127.0.0.1:" + std::to_string(proxy.port()) + ";https=other:1\n");
  EXPECT_EQ(request_once("tumblix.example:8040", "/work/putfile.cgi", "?ID"), 0);
  EXPECT_TRUE(net::ProxyInUse());
  EXPECT_EQ(net::ProxyHost(), "127.0.0.1");
  EXPECT_EQ(net::ProxyPort(), proxy.port());
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests()[0],
            "GET http://tumblix.example:8040/work/putfile.cgi?ID HTTP/1.1\r\nHost: tumblix.example:8040\r\n\r\n");
  EXPECT_EQ(text_of(net::AnswerBytes()), net_test::http_answer("via proxy"));
}

// Both servers run throughout, and their request counts show which way each of the three requests
// went: the first raises the proxy's count to 1, the other two raise only the server's, to 2.
TEST_F(Client, TheUsersHttpProxySettingIsUsedUnlessNoProxyExemptsTheServer) {
  RecordingServer proxy([](const std::string&) { return Reply{net_test::http_answer("p")}; });
  RecordingServer server([](const std::string&) { return Reply{net_test::http_answer("s")}; });
  const std::string url = "http://127.0.0.1:" + std::to_string(proxy.port()) + "/";
  ::setenv("http_proxy", url.c_str(), 1);
  EXPECT_EQ(request_once(server.address(), "/a", "?x"), 0);
  EXPECT_EQ(proxy.requests().size(), 1u);
  ::setenv("no_proxy", "localhost,127.0.0.1", 1);
  EXPECT_EQ(request_once(server.address(), "/b", "?y"), 0);
  EXPECT_EQ(server.requests().size(), 1u);
  // "proxy=" alone in the settings means no proxy, whatever the environment says.
  ::unsetenv("no_proxy");
  // http_proxy is still set and no_proxy is gone by now, so this empty setting is the only thing
  // that can keep the third request away from the proxy.
  settings("proxy=\n");
  EXPECT_EQ(request_once(server.address(), "/c", "?z"), 0);
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(proxy.requests().size(), 1u);
}

TEST_F(Client, EveryRequestAfterTheFirstGoesOutOnAFreshConnectionWithItsQueryBytesRaw) {
  // Characters 4 and 5 of "GET /1..." are the path, so each answer names its request and a stale
  // answer from the previous round would not match.
  RecordingServer server([](const std::string& r) { return Reply{net_test::http_answer(r.substr(4, 2))}; });
  // Opened once for all three rounds; ExecuteRequest has to make the later connections itself.
  net::OpenConnection(server.address());
  // Bytes that a URL encoder would escape or that have a meaning of their own in a URL; they must
  // arrive unchanged.
  const std::uint8_t raw[] = {'&', '%', '+', 0x7F, '#'};
  for (const char* path : {"/1", "/2", "/3"}) {
    net::SetRequestPath(path);
    net::AppendQueryText("?D=");
    net::AppendQueryBytes(raw, sizeof raw);
    ASSERT_EQ(net::ExecuteRequest(), 0);
    EXPECT_EQ(text_of(net::AnswerBytes()), net_test::http_answer(path));
  }
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);  // one connection each: the server reads one request per connection
  // The third request holds a single "?D=" and its bytes, which shows that setting a path discards
  // the query of the request before. In the literal, "#" ends the \x7F escape; a hex digit in its
  // place would be read as part of it.
  EXPECT_EQ(requests[2], "GET /3?D=&%+\x7F# HTTP/1.1\r\nHost: " + server.address() + "\r\n\r\n");
}

// Answers at and just past the answer buffer's size, and none at all.
TEST_F(Client, AnswerSizesAtTheBufferBound) {
  struct Case {
    std::size_t size;
    std::int32_t result, status;
  };
  // 4097 bytes is the longest answer accepted and 4098 the shortest refused. An empty answer still
  // counts as answered, with length 0.
  for (const Case c : {Case{0, 0, net::NET_ANSWERED}, Case{4097, 0, net::NET_ANSWERED}, Case{4098, 1, net::NET_NO_ANSWER},
                       Case{20000, 1, net::NET_NO_ANSWER}}) {
    SCOPED_TRACE(c.size);
    transcript().lines.clear();
    RecordingServer server([&](const std::string&) { return Reply{std::string(c.size, 'a')}; });
    EXPECT_EQ(request_once(server.address(), "/p", "?q"), c.result);
    EXPECT_EQ(net::TransferStatus(), c.status);
    if (c.result == 0) {
      EXPECT_EQ(net::AnswerLength(), c.size);
      EXPECT_EQ(transcript().lines, answered_lines());
    } else {
      // Connecting and sending went well, so their lines come first; the oversized answer shows up
      // only as the script error, followed by the general failure block.
      EXPECT_EQ(transcript().lines,
                joined({"connetcting to server...", "...done", "send data packet...", "waiting for answer...",
                        "internal script error"},
                       failure_lines(server.address())));
    }
  }
}

TEST_F(Client, AServerThatIsDownGivesTheConnectLineThenTheFourFailureLines) {
  const std::string address = "127.0.0.1:" + std::to_string(net_test::unused_port());
  EXPECT_EQ(request_once(address, "/work/putfile.cgi", "?ID"), 1);
  EXPECT_EQ(net::TransferStatus(), net::NET_NOT_SENT);
  // A failed connect does not end the sequence: the send step is still announced and fails in its
  // turn, which is why the status is NET_NOT_SENT.
  EXPECT_EQ(transcript().lines, joined({"connetcting to server...", "cannot connect to server", "send data packet...",
                                        "send data error"},
                                       failure_lines(address)));
}

// Servers the client must never reach: names that are not a server address, and proxy values
// that name no proxy host. Each fails at the connect and sends nothing anywhere.
TEST_F(Client, UnusableServerNamesAndProxyValuesConnectNowhere) {
  RecordingServer server([](const std::string&) { return Reply{net_test::http_answer("x")}; });
  const std::string port = std::to_string(server.port());
  struct Case {
    const char* settings;
    std::string server;
  };
  // The first three cases spoil the server name: a line break that would start another header, a
  // space, and port 0. The last two name the running server correctly and spoil only the proxy
  // value, so they also show that the client does not fall back to a direct connection.
  for (const Case& c : {Case{"", "127.0.0.1:" + port + "\r\nX: y"}, Case{"", "bad host:" + port},
                        Case{"", "127.0.0.1:0"},
                        Case{"proxy=localhost:3128\n", "127.0.0.1:" + port},
                        Case{"proxy=http=127.0.0.1\n", "127.0.0.1:" + port}}) {
    SCOPED_TRACE(c.server);
    settings(c.settings);
    transcript().lines.clear();
    EXPECT_EQ(request_once(c.server, "/p", "?q"), 1);
    ASSERT_GE(transcript().lines.size(), 2u);
    EXPECT_EQ(transcript().lines[1], "cannot connect to server");
  }
  // Checked once after the loop, so a request that slipped through in any of the cases would be
  // found here.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Client, RequestsTooLongForTheSendBufferAreNotSent) {
  RecordingServer server([](const std::string&) { return Reply{net_test::http_answer("x")}; });
  // The request as it looks with an empty query, so head.size() plus the query's length is the
  // size of the whole request.
  const std::string head = "GET /p HTTP/1.1\r\nHost: " + server.address() + "\r\n\r\n";
  // The longest request that fits is sent; one byte more is not, nor a query past its buffer.
  for (const std::size_t query : {net::SEND_BUFFER_SIZE - head.size(), net::SEND_BUFFER_SIZE - head.size() + 1,
                                  net::QUERY_CAPACITY + 1}) {
    SCOPED_TRACE(query);
    transcript().lines.clear();
    // True for the first length only. The third relies on QUERY_CAPACITY + 1 plus the head being
    // larger than the send buffer; if the constants change so that it fits, the expectations below
    // no longer hold.
    const bool fits = head.size() + query <= net::SEND_BUFFER_SIZE;
    EXPECT_EQ(request_once(server.address(), "/p", std::string(query, 'q')), fits ? 0 : 1);
    if (!fits) {
      // The connection itself succeeds, as "...done" shows; the length is found to be too great
      // only at the send step.
      EXPECT_EQ(transcript().lines, joined({"connetcting to server...", "...done", "send data packet...", "send data error"},
                                           failure_lines(server.address())));
    }
  }
  // Only the request that exactly fills the buffer arrived; nothing of the longer ones was
  // recorded, not even a shortened form.
  EXPECT_EQ(server.requests().size(), 1u);
}

// A server that never closes (having said something, or nothing): only Esc ends the wait.
TEST_F(Client, EscWhileWaitingEndsTheRequestWithUserTerminatedAndTheClientRecovers) {
  for (const char* said : {"", "HTTP/1.1 200 OK\r\n"}) {
    SCOPED_TRACE(said);
    net_test::reset_transcript();
    // The cancel is tied to this line being shown, so it comes after the request is sent and while
    // the answer is still awaited.
    transcript().cancel_after = "waiting for answer...";
    // Declared before the server, whose handler refers to it, so it outlives the server at the end
    // of each round.
    std::atomic<bool> hold{true};
    RecordingServer server([&](const std::string&) {
      return hold ? Reply{said, Reply::After::hold_open} : Reply{net_test::http_answer("later")};
    });
    EXPECT_EQ(request_once(server.address(), "/p", "?q"), 1);
    EXPECT_EQ(net::TransferStatus(), net::NET_STOPPED);
    // A cancel ends with its own line and without the four failure lines, though the result is 1
    // as for a failure.
    EXPECT_EQ(transcript().lines, (std::vector<std::string>{"connetcting to server...", "...done", "send data packet...",
                                                            "waiting for answer...", "User terminated."}));
    hold = false;
    // Must be cleared before the second request, which shows the same waiting line and would
    // otherwise be cancelled too.
    transcript().cancel_after.clear();
    EXPECT_EQ(request_once(server.address(), "/p", "?q"), 0);
    EXPECT_EQ(text_of(net::AnswerBytes()), net_test::http_answer("later"));
  }
}

TEST_F(Client, StopTransferWithNothingInFlightOnlySetsTheStatus) {
  RecordingServer server([](const std::string&) { return Reply{net_test::http_answer("x")}; });
  ASSERT_EQ(request_once(server.address(), "/p", "?q"), 0);
  net::StopTransfer();
  EXPECT_EQ(net::TransferStatus(), net::NET_STOPPED);
  // Stopping after the answer is complete leaves the answer buffer as it was.
  EXPECT_EQ(text_of(net::AnswerBytes()), net_test::http_answer("x"));
  // The next request of the same connection sets its own status and reconnects.
  net::SetRequestPath("/again");
  // No OpenConnection comes before this call, so the second recorded request proves that the
  // client reconnected by itself, even after a stop.
  EXPECT_EQ(net::ExecuteRequest(), 0);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(Client, SocketsThatCannotBeMadeGiveTheSocketCreationLine) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // No descriptor may be made at all.
  rlimit low = saved;
  // Only the soft limit is lowered, so the process may raise it again without privileges.
  // Descriptors already open keep working; just new ones are refused. The limit is put back before
  // the check, so that whatever runs next can open files again.
  low.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  net::OpenConnection("127.0.0.1:1");
  ::setrlimit(RLIMIT_NOFILE, &saved);
  // The failure block is absent because only the connection was opened; no request was executed.
  EXPECT_EQ(transcript().lines, (std::vector<std::string>{"connetcting to server...", "socket creation error"}));
}

TEST_F(Client, TheBootLogTracesEachQueryAndTheStartOfEachAnswer) {
  RecordingServer server([](const std::string&) { return Reply{"ANSWER"}; });
  dxsystem::open_boot_log();
  // The session ID is the single character 7, which appears in the trace as a single "*".
  const std::uint8_t bytes[] = {'?', 'I', 'D', '=', '7', '&', 'D', 'A', 'T', 'A', '=', 'z', 'z'};
  net::OpenConnection(server.address());
  net::SetRequestPath("/work/putfile.cgi");
  net::AppendQueryBytes(bytes, sizeof bytes);
  ASSERT_EQ(net::ExecuteRequest(), 0);
  dxsystem::close_boot_log();
  const std::string log = folder.read_text("Data/bootlog.txt").substr(dxsystem::boot_log_banner().size());
  // The upload session's ID is masked; everything else is traced as sent and received.
  const std::string expected = "exec_ss:?ID=*&DATA=zz\r\nBegin neshtayk:ANSWER" + std::string(net::ANSWER_TRACE_SIZE - 6, '\0') +
                               "END neshtayk:\r\n";
  EXPECT_EQ(log, expected);
}

}  // namespace

// The path decides whether anything is masked, and the same function handles queries and answers.
// Each character of an ID becomes one "*", so ab12 turns into **** and the text keeps its length.
// A fourth "#" marks a result instead of an ID, so "####0" stays readable.
TEST(TraceRedaction, OnlyUploadSessionIdsAreMasked) {
  struct Case {
    std::string_view path, text, traced;
  };
  const Case cases[] = {
      {"/work/putfile.cgi", "?ID", "?ID"},                                     // the opening request has none yet
      {"/work/putfile.cgi", "?ID=ab12&DATA=x", "?ID=****&DATA=x"},
      {"/work/putfile.cgi", "?ID=ab12&END=1", "?ID=****&END=1"},
      {"/work/putfile.cgi", "###ab12", "###****"},                             // the opening status
      {"/work/putfile.cgi", "X\r\n[[=-=]]###ab12[[-=-]]\r\n", "X\r\n[[=-=]]###****[[-=-]]\r\n"},
      {"/work/putfile.cgi", "####0", "####0"},                                 // results stay
      {"/work/getfile.cgi", "?ID=d1_5.log&PART=2", "?ID=d1_5.log&PART=2"},     // file IDs are public
      {"/tumblix/demo/getdemo.cgi", "###42", "###42"},
  };
  for (const Case& c : cases) EXPECT_EQ(net::RedactSessionIds(c.path, c.text), c.traced) << c.text;
}
