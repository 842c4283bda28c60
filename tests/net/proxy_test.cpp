// Whole sessions through a real forward proxy (Debian's tinyproxy, started here on loopback): the
// client's absolute-form requests, with their Host header, are what a real proxy accepts and
// passes on, and the answers come back through it whole.
#include <gtest/gtest.h>

#include <fstream>

#include "net/client/http_client.h"
#include "net/session/transfer_protocol.h"
#include "tests/net/child_process.h"
#include "tests/net/fake_transfer_server.h"
#include "tests/net/net_fixture.h"

namespace {

using net_test::transcript;

class ThroughProxy : public net_test::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    const std::string program = net_test::find_program("tinyproxy");
    if (program.empty()) GTEST_SKIP() << "tinyproxy is not installed (scripts/deps.sh installs it)";
    proxy_port = net_test::unused_port();
    const auto conf = folder.path() / "tinyproxy.conf";
    std::ofstream(conf) << "Port " << proxy_port << "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 60\nMaxClients 8\n";
    proxy = std::make_unique<net_test::ChildProcess>(program, std::vector<std::string>{"-d", "-c", conf.string()},
                                                     (folder.path() / "tinyproxy.log").string());
    ASSERT_TRUE(proxy->wait_for_port(proxy_port)) << folder.read_text("tinyproxy.log");
    settings("server=" + origin.address() + "\nproxy=http=127.0.0.1:" + std::to_string(proxy_port) + "\n");
  }
  net_test::FakeTransferServer origin;
  std::uint16_t proxy_port = 0;
  std::unique_ptr<net_test::ChildProcess> proxy;
};

TEST_F(ThroughProxy, UploadAndDownloadSessionsPassThroughWhole) {
  std::string file(5000, 'a');
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.,"[i % 64];
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  EXPECT_EQ(net::UploadFile(bytes, 90), "S1");
  EXPECT_TRUE(net::ProxyInUse());
  EXPECT_EQ(origin.uploaded(), file);
  EXPECT_EQ(transcript().progress, (std::vector<std::string>{"0%", "5%", "10%", "42%", "75%", "90%"}));
  const auto requests = origin.requests();
  ASSERT_EQ(requests.size(), 5u);
  // The proxy passed each one on as its own request, saying so.
  for (const std::string& r : requests) EXPECT_NE(r.find("tinyproxy"), std::string::npos) << r.substr(0, 200);

  std::vector<std::uint8_t> destination(50001, '7');
  std::uint32_t size = 0;
  EXPECT_EQ(net::DownloadFile("S1", destination, 90, size), "S1");
  EXPECT_EQ(size, file.size());
  EXPECT_EQ(std::string(destination.begin(), destination.begin() + 5000), file);
}

}  // namespace
