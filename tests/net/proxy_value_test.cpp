// Proxy values: the system's own syntax, the http_proxy convention turned into it, and which one
// a connection takes.
#include "net/client/proxy_setting.h"

#include <gtest/gtest.h>

namespace {

TEST(ProxyValue, ParsesAsTheSystemDoes) {
  struct Case {
    const char* value;
    net::ProxyTarget target;
  };
  const Case cases[] = {
      {"192.168.1.5:3128", {"192.168.1.5", 3128}},
      {"http=proxy.example:8080;https=secure.example:443;ftp=f:21", {"proxy.example", 8080}},
      {"ftp=f:21;http=proxy.example:8080", {"proxy.example", 8080}},
      {"proxy.example:8080", {"", 0}},  // neither "http=" nor a leading digit: no proxy host
      {"", {"", 0}},
      {"http=proxy.example", {"proxy.example", 0}},
      {"http=proxy.example:", {"proxy.example", 0}},
      {"http=proxy.example:80x", {"proxy.example", 0}},
      {"http=proxy.example:70000", {"proxy.example", 0}},
      {"10.0.0.1:8080;http=other:1", {"other", 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(net::ParseProxyValue(c.value), c.target) << c.value;
}

TEST(ProxyValue, HttpProxyUrlsBecomeTheSystemsSyntax) {
  struct Case {
    const char* url;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"http://127.0.0.1:3128/", "http=127.0.0.1:3128"},
      {"http://proxy.example", "http=proxy.example:80"},
      {"proxy.example:8080", "http=proxy.example:8080"},
      {"HTTP://user:secret@proxy.example:8080/path", "http=proxy.example:8080"},
      {" http://proxy.example:3128 ", "http=proxy.example:3128"},
      {"https://proxy.example:443", std::nullopt},
      {"socks5://proxy.example:1080", std::nullopt},
      {"http://", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(net::ProxyValueFromUrl(c.url), c.value) << c.url;
}

TEST(ProxyValue, NoProxyExemptsNamedHostsAndTheHostsBelowThem) {
  struct Case {
    const char* no_proxy;
    const char* host;
    bool exempt;
  };
  const Case cases[] = {
      {"*", "anything.example", true},          {"localhost,127.0.0.1", "127.0.0.1", true},
      {"example.org", "tumblix.example.org", true}, {".example.org", "tumblix.example.org", true},
      {"example.org", "badexample.org", false}, {"Example.ORG", "example.org", true},
      {"", "example.org", false},              {" , ,", "example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(net::ExemptFromProxy(c.no_proxy, c.host), c.exempt) << c.no_proxy << " " << c.host;
}

TEST(ProxyValue, TheSettingsFileComesFirstThenTheEnvironment) {
  using V = std::optional<std::string>;
  EXPECT_EQ(net::ChooseProxyValue(V{"http=a:1"}, "http://b:2", nullptr, "s"), V{"http=a:1"});
  EXPECT_EQ(net::ChooseProxyValue(V{""}, "http://b:2", nullptr, "s"), std::nullopt);
  EXPECT_EQ(net::ChooseProxyValue(std::nullopt, "http://b:2", nullptr, "s"), V{"http=b:2"});
  EXPECT_EQ(net::ChooseProxyValue(std::nullopt, "http://b:2", "s", "s"), std::nullopt);
  EXPECT_EQ(net::ChooseProxyValue(std::nullopt, "", nullptr, "s"), std::nullopt);
  EXPECT_EQ(net::ChooseProxyValue(std::nullopt, nullptr, nullptr, "s"), std::nullopt);
}

}  // namespace
