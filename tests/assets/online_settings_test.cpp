// The online settings file: what each kind of line gives, the defaults, and the files that
// cannot be settings.
#include "assets/config/online_settings.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

TEST(OnlineSettings, LinesGiveTheServerAndTheProxy) {
  struct Case {
    const char* text;
    const char* server;
    std::optional<std::string> proxy;
    std::size_t problems;
  };
  // Without a server line the default applies, but a bad one leaves the server empty instead of
  // falling back. A later good line still sets it, and the problem stays counted. Ports run from 1
  // to 65535.
  const Case cases[] = {
      {"", "127.0.0.1:8040", std::nullopt, 0},
      {"server=127.0.0.1:8040\n", "127.0.0.1:8040", std::nullopt, 0},
      {"server=tumblix.example\r\nproxy=http=10.0.0.1:3128\r\n", "tumblix.example", "http=10.0.0.1:3128", 0},
      {"  SERVER = host-1.example:65535  \n", "host-1.example:65535", std::nullopt, 0},
      {"# comment\n; comment\n\nproxy=\n", "127.0.0.1:8040", "", 0},
      {"server=host:0\n", "", std::nullopt, 1},
      {"server=host:65536\n", "", std::nullopt, 1},
      {"server=host:\n", "", std::nullopt, 1},
      {"server=\n", "", std::nullopt, 1},
      {"server=ho st:80\n", "", std::nullopt, 1},
      {"server=host/path\n", "", std::nullopt, 1},
      {"server=[::1]:80\n", "", std::nullopt, 1},
      {"server=bad:x\nserver=good:81\n", "good:81", std::nullopt, 1},
      {"colour=blue\nno equals sign\n", "127.0.0.1:8040", std::nullopt, 2},
  };
  for (const Case& c : cases) {
    const auto s = assets::ParseOnlineSettings(c.text);
    EXPECT_EQ(s.server, c.server) << c.text;
    EXPECT_EQ(s.proxy, c.proxy) << c.text;
    EXPECT_EQ(s.problems.size(), c.problems) << c.text;
  }
}

TEST(OnlineSettings, LongProxyValuesAreCutAsTheSystemsOwnSettingIs) {
  // The value is "http=" plus 300 letters, 305 characters in all, and is shortened, not dropped.
  const auto s = assets::ParseOnlineSettings("proxy=http=" + std::string(300, 'p') + "\n");
  ASSERT_TRUE(s.proxy);
  EXPECT_EQ(s.proxy->size(), assets::PROXY_VALUE_LIMIT);
}

TEST(OnlineSettings, ServerAddressesSplitIntoHostAndPort) {
  const auto a = assets::SplitServerAddress("127.0.0.1:8040");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->host, "127.0.0.1");
  EXPECT_EQ(a->port, 8040);
  const auto b = assets::SplitServerAddress("tumblix.example");
  ASSERT_TRUE(b);
  // An address without a port gets 80.
  EXPECT_EQ(b->port, 80);
  EXPECT_FALSE(assets::SplitServerAddress(":80"));
  EXPECT_FALSE(assets::SplitServerAddress("h:123456"));
}

TEST(OnlineSettings, TheFileIsReadFromTheGameFolderAndNeverEndsTheProgram) {
  testing_support::TempGameFolder folder;
  EXPECT_EQ(assets::ReadOnlineSettings().server, assets::DEFAULT_SERVER);  // no file
  folder.write("data/Online.CFG", "server=example.org:81\n");
  EXPECT_EQ(assets::ReadOnlineSettings().server, "example.org:81");
  // One byte over the limit. Parsed, this text would be a single comment line without a problem,
  // so the one problem reported must come from the size.
  folder.write("data/Online.CFG", std::string(assets::ONLINE_SETTINGS_LIMIT + 1, '#'));
  const auto big = assets::ReadOnlineSettings();
  EXPECT_EQ(big.server, assets::DEFAULT_SERVER);
  EXPECT_EQ(big.problems.size(), 1u);
}

}  // namespace
