// What every handler of the site reaches: the store, the demo checker, the pack shelf, the
// operator's settings and the clock (a procedure, so that tests can move time on).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "server/store/store.h"
#include "server/verify/demo_check.h"
#include "server/verify/pack_shelf.h"

namespace server {

struct SiteSettings {
  std::filesystem::path skins_folder;  // the files the skins page offers
  std::string latest_build = "b138";   // what the updates page compares the client's build with
};

Seconds SystemSeconds();

struct Services {
  Store& store;
  DemoChecker& checks;
  const PackShelf& packs;
  SiteSettings settings;
  std::function<Seconds()> clock = SystemSeconds;
  std::atomic<Seconds> last_purge{0};  // when this process last removed expired sessions
};

}  // namespace server
