// The store back ends the storage tests run on, each opened fresh in a test's folder. A back end
// whose server cannot be had on this machine opens as nullptr and its tests are skipped.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/store/store.h"
#include "tests/server/server_fixture.h"

namespace store_backends {

struct BackEnd {
  std::string name;
  std::function<std::unique_ptr<server::Store>(const std::filesystem::path& folder)> open;
};

inline std::vector<BackEnd> All() {
  return {
      {"sqlite", [](const std::filesystem::path& f) { return server::OpenSqliteStore((f / "store.db").string()); }},
  };
}

}  // namespace store_backends
