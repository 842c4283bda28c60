// Fuzz target for the server's readers of requests: the request target in both forms, the raw
// query of every endpoint, the form of the message board and the names in paths, all driven
// through the whole site on a real store. The input is a script of requests, one a line:
// "POST <target> <form>" or a GET target. One upload session, "fuzz", is open at the start of
// every input so that scripts reach the appends, the close and the exchanges; the pack shelf
// holds the tests' pack, so a seed's demo goes through the check and into the table. What must hold:
// every answer has a status the site gives, every answer of the client's endpoints carries the
// markers, and no page ever holds a script element whatever text went in.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/site.h"
#include "tests/server/server_fixture.h"

namespace {

using namespace server;

struct World {
  std::filesystem::path folder;
  std::unique_ptr<Store> store;
  PackShelf packs;
  std::unique_ptr<DemoCheckQueue> checks;
  std::unique_ptr<Services> services;
  std::unique_ptr<Site> site;

  World() {
    // In memory where the system has a memory file system: the store's writes are the cost here.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    folder = base / ("tumblix-fuzz-server-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "skins");
    store = OpenSqliteStore((folder / "fuzz.db").string());
    packs[server_fixture::PACK_ID] = ShelvedPack{"data/lev.dat", server_fixture::TestPack()};
    checks = std::make_unique<DemoCheckQueue>(packs);
    services.reset(new Services{*store, *checks, packs, SiteSettings{folder / "skins", "b138"}});
    services->clock = [] { return Seconds{1'700'000'000}; };
    site = std::make_unique<Site>(*services);
  }
  ~World() { std::filesystem::remove_all(folder); }
};

bool is_protocol(std::string_view target) {
  for (std::string_view p : {"/work/putfile.cgi", "/work/getfile.cgi", "/tumblix/demo/putdemo.cgi",
                             "/tumblix/demo/getdemo.cgi", "/tumblix/levels/putlevel.cgi"})
    if (target.substr(0, p.size()) == p && (target.size() == p.size() || target[p.size()] == '?')) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  world.store->PurgeUploads(Seconds{4'000'000'000});
  world.store->OpenUpload("fuzz", 1'700'000'000, 1'700'000'900, 100);
  std::string_view script(reinterpret_cast<const char*>(data), size);
  int requests = 0;
  while (!script.empty() && requests++ < 16) {
    const std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    Request r{"GET", std::string(line), "", ""};
    if (line.substr(0, 5) == "POST ") {
      line.remove_prefix(5);
      const std::size_t space = line.find(' ');
      r = Request{"POST", std::string(line.substr(0, space)), "application/x-www-form-urlencoded",
                  space == std::string_view::npos ? "" : std::string(line.substr(space + 1))};
    }
    const Answer a = world.site->Handle(r);
    switch (a.status) {
      case 200: case 303: case 400: case 404: case 405: case 503: break;
      default: std::abort();
    }
    if (a.content_type.find("html") != std::string::npos && a.body.find("<script") != std::string::npos) std::abort();
    if (r.method == "GET" && is_protocol(r.target) && a.body.substr(0, 7) != "[[=-=]]") std::abort();
  }
  return 0;
}
